#include "lease/deadlines.h"

#include "common/helpers.h"
#include "lease/contractcode.h"
#include "lease/leasefacts.h"
#include "lease/leasenotice.h"
#include "lease/registrationtax.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>
#include <limits>
#include <thread>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace tavoredo::lease {

namespace {

QString Decoded(const RecordLayout& layout, QByteArrayView image, int index) {
    return layout.decode(image, index).trimmed();
}

// A year's payment found on an F24 ELIDE card: the contract code (upper-case, no blanks), the
// tax code and the reference year.
QString PaymentKey(const QString& contractCode, const QString& code, const QString& year) {
    QString key = contractCode.toUpper();
    key.remove(u' ');
    return key + u'|' + code.trimmed() + u'|' + year.trimmed();
}

bool ArchiveExists(const QString& folder, const QString& fileName) {
    return QFileInfo::exists(folder + u'/' + fileName);
}

// The keys of every tax line on the F24 ELIDE cards.
QSet<QString> PaidLines(const QString& folder) {
    QSet<QString> paid;
    const RecordLayout& layout = F24Layout();
    if (!ArchiveExists(folder, layout.fileName()))
        return paid;
    static const int lines[2][3] = {
        {F24Field("txtElementi01").index(), F24Field("txtCodice01").index(),
         F24Field("txtAnnoRif01").index()},
        {F24Field("txtElementi02").index(), F24Field("txtCodice02").index(),
         F24Field("txtAnnoRif02").index()},
    };
    RecordFile file(folder, layout.fileName(), layout.size());
    file.scan([&](QByteArrayView image, qint64) {
        for (const auto& line : lines) {
            const QString code = Decoded(layout, image, line[1]);
            if (!code.isEmpty())
                paid.insert(PaymentKey(Decoded(layout, image, line[0]), code,
                                       Decoded(layout, image, line[2])));
        }
        return true;
    });
    return paid;
}

bool InPeriod(QDate day, const DeadlinePeriod& period) {
    return day >= period.from && day <= period.to;
}

QString Uid(QStringView kind, qint64 position, qint64 ordinal) {
    QString uid = u"tavoredo-"_s;
    uid.append(kind)
        .append(u'-')
        .append(QString::number(position))
        .append(u'-')
        .append(QString::number(ordinal))
        .append(u"@scadenzario");
    return uid;
}

const QString kTaxTitle = u"imposta di registro annualità "_s;
const QString kTaxDetail = u"F24 ELIDE: codice tributo "_s;
const QString kTaxDetailYear = u", anno di riferimento "_s;

// Where a scan puts what it finds: with Texts, whole items; otherwise only the rows, each with the
// place of its item among its card's, so that the item can be made again when it is shown.
template <bool Texts> struct Found {
    QList<DeadlineItem>* items = nullptr;
    std::vector<DeadlineRow>* rows = nullptr;
    DeadlineItem base; // the card's texts (Texts only)
    quint16 ordinal = 0;
    bool receipt = false;

    // One item: its figures, and its texts from texts(item) when they are kept.
    template <typename MakeTexts>
    void add(DeadlineKind kind, QDate date, std::optional<Cents> amount, bool amountMissing,
             bool overdue, int annuality, MakeTexts&& texts) {
        if constexpr (Texts) {
            DeadlineItem& item = items->emplace_back(base);
            item.kind = kind;
            item.date = date;
            item.amount = amount;
            item.amountMissing = amountMissing;
            item.overdue = overdue;
            item.annuality = annuality;
            texts(item);
        }
        if (rows)
            rows->push_back({date.isValid() ? date.toJulianDay() : DeadlineRow::kNoDay,
                             base.position, amount.value_or(0), annuality, ordinal, kind, receipt,
                             overdue, amount.has_value(), amountMissing});
        ++ordinal;
    }
};

template <bool Texts> struct CardScan {
    const DeadlinePeriod& period;
    const QSet<QString>& paid;
    Found<Texts> found;

    void scan(QByteArrayView card, qint64 position) {
        const RecordLayout& layout = PropertyLayout();
        // The registration's details only when a year's payment is looked for.
        const LeaseFacts facts = ReadLease(card, LeaseParts::Duties);
        found.ordinal = 0;
        found.base.position = position;
        const auto tenantOf = [&] {
            return JoinedWords(layout.decode(card, PropertyField("txtCognomeCon01").index()),
                               layout.decode(card, PropertyField("txtNomeCon01").index()));
        };
        if constexpr (Texts) {
            found.base.property =
                layout.decode(card, PropertyField("txtImmobile").index()).simplified();
            found.base.tenant = tenantOf();
        }
        // A card with no lease on it (no dates, no rent, no tenant) owes nothing.
        if (facts.start.kind == DateReading::Kind::Empty &&
            facts.end.kind == DateReading::Kind::Empty && !facts.yearlyRent &&
            facts.rentText.isEmpty() && (Texts ? found.base.tenant : tenantOf()).isEmpty())
            return;

        QStringList missing;
        const auto note = [&missing](const Outcome& outcome) {
            if (outcome.status == Status::MissingData)
                for (const QString& m : outcome.missing)
                    if (!missing.contains(m))
                        missing << m;
        };

        const RegistrationTaxSchedule tax = RegistrationTax(facts);
        note(tax.outcome);
        if (tax.outcome.computed())
            addTax(tax, card);

        // The notice and the end of the lease, for each expiry whose days fall in the period.
        QDate onOrAfter = period.from;
        for (int guard = 0; guard < 4; ++guard) {
            const NoticeDeadline notice = NextNoticeDeadline(facts, onOrAfter);
            note(notice.outcome);
            if (!notice.outcome.computed() || !notice.expiry.isValid())
                break;
            if (InPeriod(notice.expiry, period))
                found.add(DeadlineKind::LeaseEnd, notice.expiry, std::nullopt, false, false, 0,
                          [&](DeadlineItem& end) {
                              end.title = notice.renewsWithoutNotice ? u"fine locazione (rinnovo)"_s
                                                                     : u"fine locazione"_s;
                              end.detail = notice.rule;
                              end.uid = Uid(u"fine", position, notice.expiry.year());
                          });
            if (notice.lastNoticeDay && InPeriod(*notice.lastNoticeDay, period))
                found.add(DeadlineKind::NoticeDeadline, *notice.lastNoticeDay, std::nullopt, false,
                          false, 0, [&](DeadlineItem& last) {
                              last.title =
                                  u"termine disdetta (scadenza %1)"_s.arg(DayText(notice.expiry));
                              last.detail = notice.rule;
                              last.uid = Uid(u"disdetta", position, notice.expiry.year());
                          });
            if (notice.expiry > period.to)
                break;
            onOrAfter = notice.expiry.addDays(1);
        }

        if (facts.start.exact() && !facts.flatRateTax)
            addIstat(facts);

        if (!missing.isEmpty())
            found.add(DeadlineKind::MissingData, QDate(), std::nullopt, false, false, 0,
                      [&](DeadlineItem& gap) {
                          gap.title = u"dati mancanti"_s;
                          gap.detail = missing.join(u", "_s);
                          gap.uid = Uid(u"dati", position, 0);
                      });
    }

    void addTax(const RegistrationTaxSchedule& tax, QByteArrayView card) {
        // Worked out once a card, and only for what is listed.
        std::optional<QString> code;
        std::optional<bool> registered;
        for (const TaxPayment& payment : tax.payments) {
            if (!payment.dueDate.isValid())
                continue;
            const bool past = payment.dueDate < period.today;
            const bool listed = InPeriod(payment.dueDate, period) ||
                                (period.overdue && past && payment.dueDate < period.from);
            if (!listed)
                continue;
            // The first year is paid at registration; a later year when an F24 ELIDE card holds
            // its line. Only a day gone by asks.
            bool paidAlready = false;
            if (past && payment.annuality == 1) {
                if (!registered)
                    registered = !PropertyLayout()
                                      .decode(card, PropertyField("txtDataReg").index())
                                      .trimmed()
                                      .isEmpty();
                paidAlready = *registered;
            } else if (past && !paid.isEmpty()) {
                if (!code)
                    code = ContractCodeForF24(ReadLease(card)).code;
                paidAlready = paid.contains(PaymentKey(*code, F24CodeText(payment.code),
                                                       QString::number(payment.referenceYear)));
            }
            if (paidAlready)
                continue;
            found.add(DeadlineKind::RegistrationTax, payment.dueDate, payment.amount,
                      !payment.amount, past, payment.annuality, [&](DeadlineItem& item) {
                          item.title = kTaxTitle + QString::number(payment.annuality);
                          item.detail = payment.amount ? kTaxDetail + F24CodeText(payment.code) +
                                                             kTaxDetailYear +
                                                             QString::number(payment.referenceYear)
                                                       : payment.reason;
                          item.uid = Uid(u"registro", item.position, payment.annuality);
                      });
        }
    }

    void addIstat(const LeaseFacts& facts) {
        const QDate start = facts.start.date;
        const QDate last = facts.end.exact() ? facts.end.date : QDate();
        for (int year = std::max(1, period.from.year() - start.year());
             year <= period.to.year() - start.year() + 1; ++year) {
            const QDate day = start.addYears(year);
            if (!InPeriod(day, period) || (last.isValid() && day > last))
                continue;
            found.add(DeadlineKind::IstatUpdate, day, facts.yearlyRent, !facts.yearlyRent, false, 0,
                      [&](DeadlineItem& item) {
                          item.title = u"aggiornamento ISTAT (%1° anno)"_s.arg(year + 1);
                          item.detail = u"canone annuo attuale"_s;
                          item.uid = Uid(u"istat", item.position, day.year());
                      });
        }
    }
};

QString ReceiptsFileName(const DeadlinePeriod& period) {
    return u"%1.ric"_s.arg(period.today.year());
}

// The receipt at index of the year's file, when it is unpaid.
template <bool Texts>
void ScanReceipt(QByteArrayView image, qint64 index, const DeadlinePeriod& period,
                 Found<Texts>& found) {
    const RecordLayout& layout = ReceiptLayout();
    static const int paidFlag = ReceiptField("chkSaldata").index();
    static const int number = ReceiptField("txtNumRic").index();
    static const int date = ReceiptField("txtData").index();
    static const int property = ReceiptField("txtImmobile").index();
    static const int surname = ReceiptField("txtCognomeCon01").index();
    static const int name = ReceiptField("txtNomeCon01").index();
    static const int total = ReceiptField("txtTotRicevuta").index();
    if (Decoded(layout, image, paidFlag) != u"No")
        return;
    found.ordinal = 0;
    found.receipt = true;
    found.base.position = index + 1;
    const std::optional<Cents> amount = AmountTextCents(Decoded(layout, image, total));
    const auto texts = [&](DeadlineItem& item) {
        item.property = Decoded(layout, image, property).simplified();
        item.tenant = JoinedWords(Decoded(layout, image, surname), Decoded(layout, image, name));
        const QString numberText = Decoded(layout, image, number);
        item.title = numberText.isEmpty() ? u"ricevuta non pagata"_s
                                          : u"ricevuta n. %1 non pagata"_s.arg(numberText);
        item.uid = Uid(u"ricevuta", period.today.year(), index + 1);
    };
    const DateReading day = ReadDate(Decoded(layout, image, date));
    if (!day.exact()) {
        found.add(DeadlineKind::MissingData, QDate(), amount, !amount, false, 0,
                  [&](DeadlineItem& item) {
                      texts(item);
                      item.title = item.title + u": dati mancanti"_s;
                      item.detail = MissingDay(day, u"emissione"_s);
                  });
        return;
    }
    const bool overdue = day.date < period.today;
    if (InPeriod(day.date, period) || (period.overdue && overdue))
        found.add(DeadlineKind::UnpaidReceipt, day.date, amount, !amount, overdue, 0, texts);
}

template <bool Texts>
void ScanReceipts(const QString& folder, const DeadlinePeriod& period, Found<Texts> found) {
    const QString fileName = ReceiptsFileName(period);
    if (!ArchiveExists(folder, fileName))
        return;
    RecordFile file(folder, fileName, ReceiptLayout().size());
    file.scan([&](QByteArrayView image, qint64 index) {
        ScanReceipt(image, index, period, found);
        return true;
    });
}

// What one run of the cards finds: the items (with texts), the rows, or both.
struct RunFound {
    QList<DeadlineItem> items;
    std::vector<DeadlineRow> rows;
};

// The cards in as many runs of the archive as there are cores (up to 8), each run read a block at
// a time by a thread of its own with its own handle; each run's findings in out[run], the rows
// as well as the texts' items when keepRows.
template <bool Texts>
void ScanCards(const QString& folder, const DeadlinePeriod& period, const QSet<QString>& paid,
               bool keepRows, std::vector<RunFound>& out) {
    const RecordLayout& layout = PropertyLayout();
    if (!ArchiveExists(folder, layout.fileName()))
        return;
    const qint64 count = RecordFile(folder, layout.fileName(), layout.size()).count();
    const qint64 cores = std::clamp<qint64>(std::thread::hardware_concurrency(), 1, 8);
    const qint64 runs = std::clamp<qint64>(count / 4096, 1, cores);
    out.resize(static_cast<std::size_t>(runs));
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(runs));
    const auto scanRun = [&](qint64 run) {
        try {
            CardScan<Texts> cards{period, paid, {}};
            if constexpr (Texts)
                cards.found.items = &out[std::size_t(run)].items;
            if (!Texts || keepRows)
                cards.found.rows = &out[std::size_t(run)].rows;
            RecordFile file(folder, layout.fileName(), layout.size());
            constexpr qint64 kBlock = 64;
            std::vector<char> buffer(std::size_t(kBlock * layout.size()));
            const qint64 last = count * (run + 1) / runs;
            for (qint64 first = count * run / runs; first < last; first += kBlock) {
                const qint64 n = std::min(kBlock, last - first);
                file.readRecords(first, n, buffer.data());
                for (qint64 i = 0; i < n; ++i)
                    cards.scan(QByteArrayView(buffer.data() + i * layout.size(), layout.size()),
                               first + i + 1);
            }
        } catch (...) {
            failures[std::size_t(run)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (qint64 run = 1; run < runs; ++run)
        threads.emplace_back(scanRun, run);
    scanRun(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

DeadlineItem FiguresOnly(const DeadlineRow& row) {
    DeadlineItem item;
    item.kind = row.kind;
    if (row.day != DeadlineRow::kNoDay)
        item.date = QDate::fromJulianDay(row.day);
    if (row.hasAmount)
        item.amount = row.amount;
    item.amountMissing = row.amountMissing;
    item.overdue = row.overdue;
    item.position = row.position;
    item.annuality = row.annuality;
    return item;
}

} // namespace

QString DeadlineKindName(DeadlineKind kind) {
    switch (kind) {
    case DeadlineKind::RegistrationTax:
        return u"Imposta di registro"_s;
    case DeadlineKind::IstatUpdate:
        return u"Aggiornamento ISTAT"_s;
    case DeadlineKind::LeaseEnd:
        return u"Fine locazione"_s;
    case DeadlineKind::NoticeDeadline:
        return u"Termine disdetta"_s;
    case DeadlineKind::UnpaidReceipt:
        return u"Ricevute non pagate"_s;
    case DeadlineKind::MissingData:
        return u"Dati mancanti"_s;
    }
    return {};
}

std::optional<Cents> AmountTextCents(const QString& written) {
    QString text = written.trimmed();
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text = text.mid(1);
    }
    const qsizetype comma = text.indexOf(u',');
    QString whole = comma < 0 ? text : text.left(comma);
    const QString decimals = comma < 0 ? QString() : text.mid(comma + 1);
    // Thousands separators only in their places ("1.234").
    if (whole.contains(u'.')) {
        const QStringList groups = whole.split(u'.');
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return std::nullopt;
        whole = groups.join(QString());
    }
    const auto digits = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if ((whole.isEmpty() && decimals.isEmpty()) || whole.size() > 13 || decimals.size() > 2 ||
        !digits(whole) || !digits(decimals) || (comma >= 0 && decimals.isEmpty()))
        return std::nullopt;
    Cents cents = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    if (!decimals.isEmpty())
        cents += decimals.size() == 1 ? decimals.toInt() * 10 : decimals.toInt();
    return negative ? -cents : cents;
}

QList<DeadlineItem> ScanDeadlines(const QString& folder, const DeadlinePeriod& period) {
    QList<DeadlineItem> items;
    const QSet<QString> paid = PaidLines(folder);
    std::vector<RunFound> found;
    ScanCards<true>(folder, period, paid, false, found);
    qsizetype total = 0;
    for (const RunFound& part : found)
        total += part.items.size();
    items.reserve(total);
    for (RunFound& part : found)
        for (DeadlineItem& item : part.items)
            items.append(std::move(item));
    Found<true> receipts;
    receipts.items = &items;
    ScanReceipts(folder, period, receipts);
    // By date, the items without one ("dati mancanti") last; ties keep the archive's order. The
    // keys are sorted, and each item moved once.
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.emplace_back(items[i].date.isValid() ? items[i].date.toJulianDay()
                                                  : std::numeric_limits<qint64>::max(),
                          i);
    std::sort(keys.begin(), keys.end());
    QList<DeadlineItem> sorted;
    sorted.reserve(items.size());
    for (const auto& key : keys)
        sorted.append(std::move(items[key.second]));
    return sorted;
}

struct DeadlineList::Private {
    QString folder;
    DeadlinePeriod period;
    QSet<QString> paid;
    std::vector<DeadlineRow> rows;
    // The items of the cards and receipts last asked for, by position (receipts negative).
    mutable QHash<qint64, QList<DeadlineItem>> recent;
    mutable std::unique_ptr<RecordFile> cards;
    mutable std::unique_ptr<RecordFile> receipts;
    mutable std::optional<QList<DeadlineItem>> all;

    // The items of the row's card or receipt, read again from its file.
    QList<DeadlineItem> itemsOf(const DeadlineRow& row) const {
        QList<DeadlineItem> items;
        std::unique_ptr<RecordFile>& file = row.receipt ? receipts : cards;
        if (!file) {
            const QString name =
                row.receipt ? ReceiptsFileName(period) : PropertyLayout().fileName();
            if (!ArchiveExists(folder, name))
                return items;
            file = std::make_unique<RecordFile>(
                folder, name, row.receipt ? ReceiptLayout().size() : PropertyLayout().size());
        }
        if (row.position < 1 || row.position > file->count())
            return items;
        const QByteArray image = file->read(row.position - 1);
        if (row.receipt) {
            Found<true> found;
            found.items = &items;
            ScanReceipt(image, row.position - 1, period, found);
        } else {
            CardScan<true> card{period, paid, {}};
            card.found.items = &items;
            card.scan(image, row.position);
        }
        return items;
    }

    // Whether the item is the row's: the card gives the same figures it gave the scan.
    static bool matches(const DeadlineItem& item, const DeadlineRow& row) {
        const qint64 day = item.date.isValid() ? item.date.toJulianDay() : DeadlineRow::kNoDay;
        return item.kind == row.kind && day == row.day && item.annuality == row.annuality;
    }

    // The row's own item among its card's; its figures alone when the file no longer gives it.
    static DeadlineItem pick(const QList<DeadlineItem>& items, const DeadlineRow& row) {
        if (row.ordinal < items.size() && matches(items[row.ordinal], row))
            return items[row.ordinal];
        return FiguresOnly(row);
    }
};

DeadlineList::DeadlineList() : d(std::make_unique<Private>()) {}
DeadlineList::~DeadlineList() = default;
DeadlineList::DeadlineList(DeadlineList&&) noexcept = default;
DeadlineList& DeadlineList::operator=(DeadlineList&&) noexcept = default;

DeadlineList DeadlineList::scan(const QString& folder, const DeadlinePeriod& period) {
    DeadlineList list;
    Private& p = *list.d;
    p.folder = folder;
    p.period = period;
    p.paid = PaidLines(folder);
    std::vector<RunFound> found;
    ScanCards<false>(folder, period, p.paid, true, found);
    std::size_t total = 0;
    for (const RunFound& part : found)
        total += part.rows.size();
    p.rows.reserve(total + 64);
    for (const RunFound& part : found)
        p.rows.insert(p.rows.end(), part.rows.begin(), part.rows.end());
    found.clear();
    Found<false> receipts;
    receipts.rows = &p.rows;
    ScanReceipts(folder, period, receipts);
    // By date, the rows without one last; ties keep the archive's order.
    std::stable_sort(p.rows.begin(), p.rows.end(),
                     [](const DeadlineRow& a, const DeadlineRow& b) { return a.day < b.day; });
    return list;
}

const std::vector<DeadlineRow>& DeadlineList::rows() const {
    return d->rows;
}

qsizetype DeadlineList::size() const {
    return qsizetype(d->rows.size());
}

DeadlineItem DeadlineList::item(qsizetype index) const {
    const DeadlineRow& row = d->rows[std::size_t(index)];
    if (d->all)
        return (*d->all)[index];
    const qint64 key = row.receipt ? -row.position : row.position;
    auto found = d->recent.constFind(key);
    if (found == d->recent.constEnd()) {
        // A screenful of rows and more; the whole set goes when it is full.
        if (d->recent.size() >= 1024)
            d->recent.clear();
        QList<DeadlineItem> items;
        try {
            items = d->itemsOf(row);
        } catch (const ArchiveAccessError&) {
            return FiguresOnly(row); // painted again, it is read again
        }
        found = d->recent.insert(key, std::move(items));
    }
    return Private::pick(*found, row);
}

const QList<DeadlineItem>& DeadlineList::items() const {
    if (!d->all) {
        // The archives read again as the whole scan reads them, on every core, each item with
        // its row; the rows in the archive's order then go to the list's rows in the same order.
        std::vector<RunFound> found;
        ScanCards<true>(d->folder, d->period, d->paid, true, found);
        RunFound& receipts = found.emplace_back();
        Found<true> receiptsFound;
        receiptsFound.items = &receipts.items;
        receiptsFound.rows = &receipts.rows;
        ScanReceipts(d->folder, d->period, receiptsFound);

        const auto key = [](const DeadlineRow& row) {
            return std::tuple(row.receipt, row.position, row.ordinal);
        };
        std::vector<std::size_t> order(d->rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return key(d->rows[a]) < key(d->rows[b]); });
        QList<DeadlineItem> all(qsizetype(d->rows.size()));
        std::size_t part = 0;
        std::size_t at = 0;
        for (std::size_t i : order) {
            const DeadlineRow& row = d->rows[i];
            // The archive's items come by card, cards by position, receipts last.
            while (part < found.size() &&
                   (at >= found[part].rows.size() || key(found[part].rows[at]) < key(row))) {
                if (at >= found[part].rows.size()) {
                    ++part;
                    at = 0;
                } else {
                    ++at;
                }
            }
            if (part < found.size() && key(found[part].rows[at]) == key(row)) {
                // Each of the archive's items is the item of one row at most: moved to it.
                DeadlineItem& item = found[part].items[qsizetype(at)];
                all[qsizetype(i)] =
                    Private::matches(item, row) ? std::move(item) : FiguresOnly(row);
            } else {
                all[qsizetype(i)] = FiguresOnly(row);
            }
        }
        d->recent.clear();
        d->all = std::move(all);
    }
    return *d->all;
}

} // namespace tavoredo::lease
