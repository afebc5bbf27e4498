#include "lease/deadlines.h"

#include "lease/contractcode.h"
#include "lease/leasefacts.h"
#include "lease/leasenotice.h"
#include "lease/registrationtax.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <exception>
#include <limits>
#include <thread>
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

QString Joined(const QString& surname, const QString& name) {
    return (surname.trimmed() + u' ' + name.trimmed()).trimmed();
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

struct CardScan {
    const DeadlinePeriod& period;
    const QSet<QString>& paid;
    QList<DeadlineItem>& items;

    void scan(QByteArrayView card, qint64 position) {
        const RecordLayout& layout = PropertyLayout();
        const LeaseFacts facts = ReadLease(card);
        DeadlineItem base;
        base.property = layout.decode(card, PropertyField("txtImmobile").index()).simplified();
        base.tenant = Joined(layout.decode(card, PropertyField("txtCognomeCon01").index()),
                             layout.decode(card, PropertyField("txtNomeCon01").index()));
        base.position = position;
        // A card with no lease on it (no dates, no rent, no tenant) owes nothing.
        if (facts.start.kind == DateReading::Kind::Empty &&
            facts.end.kind == DateReading::Kind::Empty && !facts.yearlyRent &&
            facts.rentText.isEmpty() && base.tenant.isEmpty())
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
            addTax(base, facts, tax, card);

        // The notice and the end of the lease, for each expiry whose days fall in the period.
        QDate onOrAfter = period.from;
        for (int guard = 0; guard < 4; ++guard) {
            const NoticeDeadline notice = NextNoticeDeadline(facts, onOrAfter);
            note(notice.outcome);
            if (!notice.outcome.computed() || !notice.expiry.isValid())
                break;
            if (InPeriod(notice.expiry, period)) {
                DeadlineItem end = base;
                end.kind = DeadlineKind::LeaseEnd;
                end.date = notice.expiry;
                end.title = notice.renewsWithoutNotice ? u"fine locazione (rinnovo)"_s
                                                       : u"fine locazione"_s;
                end.detail = notice.rule;
                end.uid = Uid(u"fine", position, notice.expiry.year());
                items << end;
            }
            if (notice.lastNoticeDay && InPeriod(*notice.lastNoticeDay, period)) {
                DeadlineItem last = base;
                last.kind = DeadlineKind::NoticeDeadline;
                last.date = *notice.lastNoticeDay;
                last.title = u"termine disdetta (scadenza %1)"_s.arg(DayText(notice.expiry));
                last.detail = notice.rule;
                last.uid = Uid(u"disdetta", position, notice.expiry.year());
                items << last;
            }
            if (notice.expiry > period.to)
                break;
            onOrAfter = notice.expiry.addDays(1);
        }

        if (facts.start.exact() && !facts.flatRateTax)
            addIstat(base, facts);

        if (!missing.isEmpty()) {
            DeadlineItem gap = base;
            gap.kind = DeadlineKind::MissingData;
            gap.title = u"dati mancanti"_s;
            gap.detail = missing.join(u", "_s);
            gap.uid = Uid(u"dati", position, 0);
            items << gap;
        }
    }

    void addTax(const DeadlineItem& base, const LeaseFacts& facts,
                const RegistrationTaxSchedule& tax, QByteArrayView card) {
        // Worked out once a card, and only for what is listed: at 100,000 cards every text made
        // per row counts.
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
                    code = ContractCodeForF24(facts).code;
                paidAlready = paid.contains(PaymentKey(*code, F24CodeText(payment.code),
                                                       QString::number(payment.referenceYear)));
            }
            if (paidAlready)
                continue;
            DeadlineItem& item = items.emplace_back(base);
            item.kind = DeadlineKind::RegistrationTax;
            item.date = payment.dueDate;
            item.annuality = payment.annuality;
            item.title = kTaxTitle + QString::number(payment.annuality);
            item.amount = payment.amount;
            item.amountMissing = !payment.amount;
            item.detail = payment.amount ? kTaxDetail + F24CodeText(payment.code) + kTaxDetailYear +
                                               QString::number(payment.referenceYear)
                                         : payment.reason;
            item.overdue = past;
            item.uid = Uid(u"registro", base.position, payment.annuality);
        }
    }

    void addIstat(const DeadlineItem& base, const LeaseFacts& facts) {
        const QDate start = facts.start.date;
        const QDate last = facts.end.exact() ? facts.end.date : QDate();
        for (int year = std::max(1, period.from.year() - start.year());
             year <= period.to.year() - start.year() + 1; ++year) {
            const QDate day = start.addYears(year);
            if (!InPeriod(day, period) || (last.isValid() && day > last))
                continue;
            DeadlineItem item = base;
            item.kind = DeadlineKind::IstatUpdate;
            item.date = day;
            item.title = u"aggiornamento ISTAT (%1° anno)"_s.arg(year + 1);
            item.amount = facts.yearlyRent;
            item.amountMissing = !facts.yearlyRent;
            item.detail = u"canone annuo attuale"_s;
            item.uid = Uid(u"istat", base.position, day.year());
            items << item;
        }
    }
};

void ScanReceipts(const QString& folder, const DeadlinePeriod& period, QList<DeadlineItem>& items) {
    const QString fileName = u"%1.ric"_s.arg(period.today.year());
    if (!ArchiveExists(folder, fileName))
        return;
    const RecordLayout& layout = ReceiptLayout();
    const int paidFlag = ReceiptField("chkSaldata").index();
    const int number = ReceiptField("txtNumRic").index();
    const int date = ReceiptField("txtData").index();
    const int property = ReceiptField("txtImmobile").index();
    const int surname = ReceiptField("txtCognomeCon01").index();
    const int name = ReceiptField("txtNomeCon01").index();
    const int total = ReceiptField("txtTotRicevuta").index();
    RecordFile file(folder, fileName, layout.size());
    file.scan([&](QByteArrayView image, qint64 index) {
        if (Decoded(layout, image, paidFlag) != u"No")
            return true;
        DeadlineItem item;
        item.kind = DeadlineKind::UnpaidReceipt;
        item.position = index + 1;
        item.property = Decoded(layout, image, property).simplified();
        item.tenant = Joined(Decoded(layout, image, surname), Decoded(layout, image, name));
        const QString numberText = Decoded(layout, image, number);
        item.title = numberText.isEmpty() ? u"ricevuta non pagata"_s
                                          : u"ricevuta n. %1 non pagata"_s.arg(numberText);
        item.amount = AmountTextCents(Decoded(layout, image, total));
        item.amountMissing = !item.amount;
        item.uid = Uid(u"ricevuta", period.today.year(), index + 1);
        const DateReading day = ReadDate(Decoded(layout, image, date));
        if (!day.exact()) {
            item.kind = DeadlineKind::MissingData;
            item.title = item.title + u": dati mancanti"_s;
            item.detail = MissingDay(day, u"emissione"_s);
            items << item;
            return true;
        }
        item.date = day.date;
        item.overdue = day.date < period.today;
        if (InPeriod(day.date, period) || (period.overdue && item.overdue))
            items << item;
        return true;
    });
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
    const RecordLayout& layout = PropertyLayout();
    if (ArchiveExists(folder, layout.fileName())) {
        // The cards in as many runs of the archive as there are cores (up to 8), each run read a
        // block at a time by a thread of its own with its own handle; the runs' items join in
        // archive order.
        const qint64 count = RecordFile(folder, layout.fileName(), layout.size()).count();
        const qint64 cores = std::clamp<qint64>(std::thread::hardware_concurrency(), 1, 8);
        const qint64 runs = std::clamp<qint64>(count / 4096, 1, cores);
        std::vector<QList<DeadlineItem>> found(static_cast<std::size_t>(runs));
        std::vector<std::exception_ptr> failures(static_cast<std::size_t>(runs));
        const auto scanRun = [&](qint64 run) {
            try {
                CardScan cards{period, paid, found[std::size_t(run)]};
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
        qsizetype total = 0;
        for (const QList<DeadlineItem>& part : found)
            total += part.size();
        items.reserve(total);
        for (QList<DeadlineItem>& part : found)
            for (DeadlineItem& item : part)
                items.append(std::move(item));
    }
    ScanReceipts(folder, period, items);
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

} // namespace tavoredo::lease
