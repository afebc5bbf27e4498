#include "receipts/accountantpack.h"

#include "common/clock.h"
#include "common/filereplace.h"
#include "receipts/logo.h"
#include "receipts/receiptpdf.h"
#include "receipts/receiptrows.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace tavoredo {

using namespace Qt::StringLiterals;
using pack::SheetCell;
using Kind = pack::SheetCell::Kind;

namespace {

double euros(qint64 cents) {
    return static_cast<double>(cents) / 100.0;
}

SheetCell text(const QString& value) {
    return {Kind::Text, value, 0};
}
SheetCell heading(const QString& value) {
    return {Kind::Heading, value, 0};
}
SheetCell amount(qint64 cents) {
    return {Kind::Amount, {}, euros(cents)};
}
SheetCell formula(const QString& f, qint64 cents, bool total = false) {
    return {total ? Kind::TotalFormula : Kind::AmountFormula, f, euros(cents)};
}
SheetCell count(qint64 n) {
    return {Kind::Count, {}, static_cast<double>(n)};
}

// The spreadsheet's column letter of a column from 0 (A to Z, then AA...).
QString column(int c) {
    QString name;
    for (++c; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString yesNo(bool yes) {
    return yes ? u"Sì"_s : u"No"_s;
}

// A name for a folder or file inside the ZIP: what a file name cannot hold on the systems the
// pack may travel to becomes "_", blanks run together, and it is cut to a length every one takes.
QString cleanName(QString name, qsizetype longest) {
    static const QRegularExpression blanks(u"\\s+"_s);
    static const QRegularExpression forbidden(uR"([/\\:*?"<>|\x00-\x1f\x7f])"_s);
    name.replace(blanks, u" "_s);
    name.replace(forbidden, u"_"_s);
    name = name.left(longest).trimmed();
    while (name.endsWith(u'.'))
        name.chop(1);
    return name;
}

QString propertyFolder(const PackProperty& property) {
    const QString description = cleanName(property.description, 70);
    const QString number = u"Immobile %1"_s.arg(property.position, 3, 10, QChar(u'0'));
    return description.isEmpty() ? number : number + u" - "_s + description;
}

const QString kToCheckFolder = u"Da verificare"_s;

QString receiptLabel(const PackReceipt& r) {
    return u"Ric. n. %1 del %2"_s.arg(r.number, r.date);
}

// The receipts in the order of the ZIP: each property's, then those to check.
class PackOrder {
public:
    explicit PackOrder(const AccountantFigures& figures) : figures_(figures) {
        qsizetype at = 0;
        for (const PackProperty& p : figures.properties) {
            starts_.push_back(at);
            at += p.receipts.size();
        }
        starts_.push_back(at);
    }
    qsizetype size() const { return starts_.back() + figures_.toCheck.size(); }
    // The place in figures.properties of the k-th receipt's property, -1 for one to check.
    qsizetype list(qsizetype k) const {
        if (k >= starts_.back())
            return -1;
        return std::upper_bound(starts_.begin(), starts_.end(), k) - starts_.begin() - 1;
    }
    // The k-th receipt's index in the archive.
    qint64 index(qsizetype k) const {
        const qsizetype p = list(k);
        return p < 0 ? figures_.toCheck[k - starts_.back()].receipt
                     : figures_.properties[p].receipts[k - starts_[std::size_t(p)]];
    }

private:
    const AccountantFigures& figures_;
    std::vector<qsizetype> starts_; // of each property's receipts, and the end of them all
};

// Where each receipt of the archive went, asked in archive order: the lists of the properties
// and of the receipts to check are each in archive order, so the next one is always at the head
// of one of them.
class ArchiveWalk {
public:
    explicit ArchiveWalk(const AccountantFigures& figures)
        : figures_(figures), next_(std::size_t(figures.properties.size()) + 1, 0) {
        for (qsizetype l = 0; l <= figures.properties.size(); ++l)
            push(l);
    }
    // For the receipt at index of the archive, asked for in increasing order: the place of its
    // property in figures.properties, or -1 - i for the i-th receipt to check; kNone for a
    // receipt that is in no list (one the archive gained since the figures were read).
    static constexpr qsizetype kNone = std::numeric_limits<qsizetype>::min();
    qsizetype owner(qint64 index) {
        while (!heads_.empty() && heads_.top().first < index) {
            const qsizetype l = heads_.top().second;
            heads_.pop();
            ++next_[std::size_t(l)];
            push(l);
        }
        if (heads_.empty() || heads_.top().first != index)
            return kNone;
        const qsizetype l = heads_.top().second;
        const qsizetype at = next_[std::size_t(l)];
        heads_.pop();
        ++next_[std::size_t(l)];
        push(l);
        return l < figures_.properties.size() ? l : -1 - at;
    }

private:
    qint64 head(qsizetype l, qsizetype at) const {
        if (l < figures_.properties.size()) {
            const QList<qint32>& r = figures_.properties[l].receipts;
            return at < r.size() ? r[at] : -1;
        }
        return at < figures_.toCheck.size() ? figures_.toCheck[at].receipt : -1;
    }
    void push(qsizetype l) {
        const qint64 h = head(l, next_[std::size_t(l)]);
        if (h >= 0)
            heads_.emplace(h, l);
    }

    const AccountantFigures& figures_;
    std::vector<qsizetype> next_;
    std::priority_queue<std::pair<qint64, qsizetype>, std::vector<std::pair<qint64, qsizetype>>,
                        std::greater<>>
        heads_;
};

// Makes the PDFs of the receipts at the given archive indexes, in that order, on worker threads
// ahead of the one taken: the ZIP takes them one after the other while the next ones are drawn.
// Each worker draws a run of kBatch receipts in one pass of the PDF writer, which subsets the
// fonts and encodes the logo once for the run instead of once per receipt. There is a worker
// for each core but the one the ZIP is written on, and at most two runs a worker wait at a
// time, so the memory stays the same for any number of receipts.
class ReceiptPdfPipeline {
public:
    ReceiptPdfPipeline(QString programFolder, QString year, QImage logo, const PackOrder& order)
        : folder_(std::move(programFolder)), year_(std::move(year)), logo_(std::move(logo)),
          order_(order), workers_(std::clamp(QThread::idealThreadCount() - 1, 1, kMostWorkers)),
          ahead_(kBatch * (workers_ + 2)), slots_(static_cast<std::size_t>(ahead_)) {
        for (int w = 0; w < workers_ && qsizetype(w) * kBatch < order_.size(); ++w)
            threads_.emplace_back([this] { work(); });
    }
    ~ReceiptPdfPipeline() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    ReceiptPdfPipeline(const ReceiptPdfPipeline&) = delete;
    ReceiptPdfPipeline& operator=(const ReceiptPdfPipeline&) = delete;

    // The PDF of the k-th receipt; the ZIP takes them in order (one taken again is drawn again).
    QByteArray take(qsizetype k) {
        if (k < taken_)
            return draw({order_.index(k)}).value(0);
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[static_cast<std::size_t>(k % ahead_)];
        changed_.wait(lock, [&] { return slot.ready && slot.k == k; });
        QByteArray bytes = std::move(slot.bytes);
        const std::exception_ptr failure = slot.failure;
        slot = Slot{};
        taken_ = k + 1;
        lock.unlock();
        changed_.notify_all();
        if (failure)
            std::rethrow_exception(failure);
        return bytes;
    }

private:
    static constexpr qsizetype kBatch = 48;
    // A bound for the memory of the runs waiting on a machine of very many cores.
    static constexpr int kMostWorkers = 64;

    struct Slot {
        qsizetype k = -1;
        bool ready = false;
        QByteArray bytes;
        std::exception_ptr failure;
    };

    QList<QByteArray> draw(const QList<qint64>& indexes) {
        QList<ReceiptCardTexts> cards;
        const RecordLayout& layout = ReceiptLayout();
        QList<QByteArray> images;
        {
            const std::lock_guard lock(fileMutex_);
            if (!file_)
                file_ = std::make_unique<RecordFile>(folder_, ReceiptArchiveName(year_),
                                                     ReceiptRecord::kSize);
            for (const qint64 index : indexes)
                images.append(file_->read(index));
        }
        for (const QByteArray& image : images) {
            ReceiptCardTexts card;
            for (int f = 0; f < layout.fieldCount(); ++f)
                card.insert(layout.fieldName(f), layout.decode(image, f));
            cards.append(std::move(card));
        }
        if (cards.size() == 1)
            return {ReceiptPdfData(cards.front(), ReceiptFormat::Large, logo_)};
        return ReceiptPdfBatch(cards, ReceiptFormat::Large, logo_);
    }

    void work() {
        for (;;) {
            qsizetype first;
            qsizetype end;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    return stopping_ || next_ >= order_.size() || next_ + kBatch <= taken_ + ahead_;
                });
                if (stopping_ || next_ >= order_.size())
                    return;
                first = next_;
                end = std::min(first + kBatch, order_.size());
                next_ = end;
            }
            std::vector<Slot> done(static_cast<std::size_t>(end - first));
            try {
                QList<qint64> indexes;
                for (qsizetype k = first; k < end; ++k)
                    indexes.append(order_.index(k));
                QList<QByteArray> pdfs = draw(indexes);
                for (qsizetype k = first; k < end; ++k)
                    done[std::size_t(k - first)].bytes = std::move(pdfs[k - first]);
            } catch (...) {
                for (Slot& slot : done)
                    slot.failure = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex_);
                for (qsizetype k = first; k < end; ++k) {
                    Slot& slot = done[std::size_t(k - first)];
                    slot.k = k;
                    slot.ready = true;
                    slots_[static_cast<std::size_t>(k % ahead_)] = std::move(slot);
                }
            }
            changed_.notify_all();
        }
    }

    const QString folder_;
    const QString year_;
    const QImage logo_;
    const PackOrder& order_;
    const int workers_;
    const qsizetype ahead_;
    std::mutex fileMutex_;
    std::unique_ptr<RecordFile> file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;
    qsizetype next_ = 0;
    std::atomic<qsizetype> taken_{0};
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

QString AccountantPackFileName(const QString& year) {
    return u"Pacchetto commercialista %1.zip"_s.arg(year);
}

QList<pack::SheetDescription> AccountantSheets(const AccountantFigures& figures,
                                               const QString& programFolder) {
    QList<pack::SheetDescription> sheets;

    // Per property and tenant: the figures, their sums as formulas, and a totals row.
    {
        pack::SheetDescription sheet;
        sheet.name = u"Riepilogo"_s;
        sheet.widths = {8, 40, 30, 18, 10, 10, 14, 14, 14, 14, 14, 14, 18, 14, 14};
        const qsizetype n = figures.properties.size();
        sheet.rows = n + 2;
        sheet.row = [&figures, n](qsizetype r, QList<SheetCell>& cells) {
            if (r == 0) {
                for (const char16_t* h :
                     {u"Scheda", u"Immobile", u"Conduttore", u"Codice fiscale", u"Cedolare secca",
                      u"Ricevute", u"Affitto saldato", u"Affitto non saldato", u"ISTAT saldato",
                      u"ISTAT non saldato", u"Altre voci saldate", u"Altre voci non saldate",
                      u"Canone incassato (affitto + ISTAT)", u"Totale saldato",
                      u"Totale non saldato"})
                    cells.append(heading(QString::fromUtf16(h)));
                return;
            }
            const int line = static_cast<int>(r) + 1; // the spreadsheet's row number
            if (r <= n) {
                const PackProperty& p = figures.properties[r - 1];
                const PackAmounts& a = p.amounts;
                cells = {count(p.position),
                         text(p.description),
                         text(p.tenant),
                         text(p.taxCode),
                         text(yesNo(p.flatRate)),
                         count(p.receipts.size()),
                         amount(a.rentPaid),
                         amount(a.rentUnpaid),
                         amount(a.istatPaid),
                         amount(a.istatUnpaid),
                         amount(a.otherPaid),
                         amount(a.otherUnpaid),
                         formula(u"=G%1+I%1"_s.arg(line), a.leaseRentPaid()),
                         formula(u"=G%1+I%1+K%1"_s.arg(line), a.paid()),
                         formula(u"=H%1+J%1+L%1"_s.arg(line), a.unpaid())};
                return;
            }
            // Totals under the properties.
            const PackAmounts& t = figures.total;
            const qint64 sums[] = {t.rentPaid,        t.rentUnpaid, t.istatPaid,
                                   t.istatUnpaid,     t.otherPaid,  t.otherUnpaid,
                                   t.leaseRentPaid(), t.paid(),     t.unpaid()};
            qint64 receipts = 0;
            for (const PackProperty& p : figures.properties)
                receipts += p.receipts.size();
            cells = {heading(u"Totale"_s), {}, {}, {}, {}};
            cells.append({Kind::Count, u""_s, static_cast<double>(receipts)});
            for (int c = 6; c <= 14; ++c)
                cells.append(formula(u"=SUM(%1%2:%1%3)"_s.arg(column(c)).arg(2).arg(line - 1),
                                     sums[c - 6], true));
            // With no property the sum has no rows: the formula still reads 0.
            if (n == 0)
                for (qsizetype c = 6; c < cells.size(); ++c)
                    cells[c] = formula(u"=0"_s, 0, true);
        };
        sheets.append(sheet);
    }

    // Every receipt of the archive, with its card (none for the ones to check), read back from
    // the archive as its row is written; the totals are summed on the way.
    {
        struct Walk {
            Walk(const AccountantFigures& figures, const QString& folder)
                : reader(folder, figures.year), cards(figures) {}
            PackReceiptReader reader;
            ArchiveWalk cards;
            PackAmounts all;
        };
        auto walk = std::make_shared<std::unique_ptr<Walk>>();
        pack::SheetDescription sheet;
        sheet.name = u"Ricevute"_s;
        sheet.widths = {8, 14, 12, 30, 18, 40, 12, 12, 12, 14, 8};
        const qsizetype n = figures.receiptCount;
        sheet.rows = n + 2;
        sheet.row = [&figures, programFolder, walk, n](qsizetype r, QList<SheetCell>& cells) {
            if (r == 0) {
                for (const char16_t* h :
                     {u"Scheda", u"Ricevuta n.", u"Data", u"Conduttore", u"Codice fiscale",
                      u"Immobile", u"Affitto", u"ISTAT", u"Altre voci", u"Totale", u"Saldata"})
                    cells.append(heading(QString::fromUtf16(h)));
                *walk = std::make_unique<Walk>(figures, programFolder);
                return;
            }
            const int line = static_cast<int>(r) + 1;
            Walk& w = **walk;
            if (r <= n) {
                const PackReceipt rc = w.reader.read(r - 1);
                const PackAmounts& a = rc.amounts;
                w.all.add(a);
                const qsizetype card = w.cards.owner(r - 1);
                const QString& property =
                    card >= 0 ? figures.properties[card].description : rc.property;
                cells = {card >= 0 ? count(figures.properties[card].position)
                                   : text(u"da verificare"_s),
                         text(rc.number),
                         text(rc.date),
                         text(rc.tenant),
                         text(rc.taxCode),
                         text(property),
                         amount(a.rentPaid + a.rentUnpaid),
                         amount(a.istatPaid + a.istatUnpaid),
                         amount(a.otherPaid + a.otherUnpaid),
                         formula(u"=G%1+H%1+I%1"_s.arg(line), a.paid() + a.unpaid()),
                         text(yesNo(rc.paid))};
                return;
            }
            const PackAmounts& all = w.all;
            cells = {heading(u"Totale"_s), {}, {}, {}, {}, {}};
            const qint64 sums[] = {all.rentPaid + all.rentUnpaid, all.istatPaid + all.istatUnpaid,
                                   all.otherPaid + all.otherUnpaid, all.paid() + all.unpaid()};
            for (int c = 6; c <= 9; ++c)
                cells.append(n == 0
                                 ? formula(u"=0"_s, 0, true)
                                 : formula(u"=SUM(%1%2:%1%3)"_s.arg(column(c)).arg(2).arg(line - 1),
                                           sums[c - 6], true));
            walk->reset(); // the archive closes with the last row
        };
        sheets.append(sheet);
    }

    // The receipts under no card, with the reason.
    {
        auto reader = std::make_shared<std::unique_ptr<PackReceiptReader>>();
        pack::SheetDescription sheet;
        sheet.name = u"Da verificare"_s;
        sheet.widths = {14, 12, 30, 18, 40, 14, 50};
        sheet.rows = figures.toCheck.size() + 1;
        sheet.row = [&figures, programFolder, reader](qsizetype r, QList<SheetCell>& cells) {
            if (r == 0) {
                for (const char16_t* h : {u"Ricevuta n.", u"Data", u"Conduttore", u"Codice fiscale",
                                          u"Immobile", u"Totale", u"Motivo"})
                    cells.append(heading(QString::fromUtf16(h)));
                if (!figures.toCheck.isEmpty())
                    *reader = std::make_unique<PackReceiptReader>(programFolder, figures.year);
                return;
            }
            const PackToCheck& c = figures.toCheck[r - 1];
            const PackReceipt rc = (*reader)->read(c.receipt);
            cells = {text(rc.number),   text(rc.date),
                     text(rc.tenant),   text(rc.taxCode),
                     text(rc.property), amount(rc.amounts.paid() + rc.amounts.unpaid()),
                     text(c.reason)};
            if (r == figures.toCheck.size())
                reader->reset();
        };
        sheets.append(sheet);
    }
    return sheets;
}

QByteArray AccountantSummaryPdf(const AccountantFigures& figures, const QString& programFolder) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(u"Pacchetto per il commercialista %1"_s.arg(figures.year));
    writer.setCreator(u"Tavoredo 5.0"_s);
    QPainter painter(&writer);
    const QRect page = painter.viewport();
    const double mm = writer.resolution() / 25.4;
    const auto font = [](double points, bool bold = false) {
        QFont f(u"Liberation Sans"_s);
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    };
    int y = 0;
    const auto line = [&](const QString& s, const QFont& f, int x = 0, int width = -1,
                          int flags = Qt::AlignLeft) {
        painter.setFont(f);
        const int h = QFontMetrics(f, &writer).height();
        painter.drawText(QRect(x, y, width < 0 ? page.width() - x : width, h),
                         flags | Qt::AlignVCenter | Qt::TextSingleLine, s);
        return h;
    };
    const auto wrapped = [&](const QString& s, const QFont& f) {
        painter.setFont(f);
        const QRect r =
            painter.boundingRect(QRect(0, y, page.width(), page.height()), Qt::TextWordWrap, s);
        painter.drawText(r, Qt::TextWordWrap, s);
        y += r.height();
    };

    y += line(u"Pacchetto per il commercialista - anno %1"_s.arg(figures.year), font(16, true));
    y += int(2 * mm);
    wrapped(u"Redditi dei fabbricati (quadro RB del modello Redditi PF, quadro B del modello "
            u"730): per ogni immobile il canone dell'anno, cioè l'affitto con l'aggiornamento "
            u"ISTAT, incassato e non incassato, e se è stata scelta la cedolare secca. Importi "
            u"in euro."_s,
            font(9));
    y += int(3 * mm);

    // The table: the widths in parts of the page.
    const double parts[] = {0.07, 0.33, 0.09, 0.13, 0.13, 0.125, 0.125};
    const QStringList headers = {u"Scheda"_s,
                                 u"Immobile e conduttore"_s,
                                 u"Cedolare secca"_s,
                                 u"Canone incassato"_s,
                                 u"Canone non incassato"_s,
                                 u"Altre voci incassate"_s,
                                 u"Altre voci non incassate"_s};
    QList<int> xs;
    {
        double x = 0;
        for (const double p : parts) {
            xs.append(int(x));
            x += p * page.width();
        }
        xs.append(page.width());
    }
    const auto cell = [&](int c, const QString& s, const QFont& f, bool right) {
        painter.setFont(f);
        painter.drawText(QRect(xs[c] + int(mm), y, xs[c + 1] - xs[c] - int(2 * mm),
                               QFontMetrics(f, &writer).height()),
                         (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
                             Qt::TextSingleLine,
                         QFontMetrics(f, &writer)
                             .elidedText(s, Qt::ElideRight, xs[c + 1] - xs[c] - int(2 * mm)));
    };
    const QFont headFont = font(8, true);
    const QFont bodyFont = font(8.5);
    const int rowHeight = QFontMetrics(bodyFont, &writer).height();
    {
        const int h = QFontMetrics(headFont, &writer).height();
        painter.fillRect(QRect(0, y, page.width(), 2 * h + int(mm)), QColor(0xE8, 0xEC, 0xF2));
        for (int c = 0; c < headers.size(); ++c) {
            painter.setFont(headFont);
            painter.drawText(QRect(xs[c] + int(mm), y, xs[c + 1] - xs[c] - int(2 * mm), 2 * h),
                             Qt::TextWordWrap | Qt::AlignVCenter |
                                 (c >= 3 ? Qt::AlignRight : Qt::AlignLeft),
                             headers[c]);
        }
        y += 2 * h + int(mm);
    }
    // Room for the totals, the note and the receipts to check below the rows.
    const int reserve = int(62 * mm);
    const int lastRowY = page.height() - reserve;
    qsizetype shown = 0;
    for (const PackProperty& p : figures.properties) {
        if (y + 2 * rowHeight > lastRowY)
            break;
        const PackAmounts& a = p.amounts;
        cell(0, QString::number(p.position), bodyFont, false);
        cell(1, p.description, bodyFont, false);
        cell(2, yesNo(p.flatRate), bodyFont, false);
        cell(3, ItalianAmount(a.leaseRentPaid()), bodyFont, true);
        cell(4, ItalianAmount(a.leaseRentUnpaid()), bodyFont, true);
        cell(5, ItalianAmount(a.otherPaid), bodyFont, true);
        cell(6, ItalianAmount(a.otherUnpaid), bodyFont, true);
        y += rowHeight;
        cell(1, p.tenant + (p.taxCode.isEmpty() ? QString() : u" - "_s + p.taxCode), font(7.5),
             false);
        y += rowHeight;
        painter.setPen(QColor(0xC8, 0xCE, 0xD8));
        painter.drawLine(0, y, page.width(), y);
        painter.setPen(Qt::black);
        ++shown;
    }
    if (shown < figures.properties.size()) {
        y += line(
            u"... e altri %1 immobili: vedere il foglio «Riepilogo» del foglio di calcolo."_s.arg(
                figures.properties.size() - shown),
            font(8, false));
    }
    painter.drawLine(0, y, page.width(), y);
    {
        const PackAmounts& t = figures.total;
        const QFont totalFont = font(8.5, true);
        cell(1, u"Totale (%1 immobili)"_s.arg(figures.properties.size()), totalFont, false);
        cell(3, ItalianAmount(t.leaseRentPaid()), totalFont, true);
        cell(4, ItalianAmount(t.leaseRentUnpaid()), totalFont, true);
        cell(5, ItalianAmount(t.otherPaid), totalFont, true);
        cell(6, ItalianAmount(t.otherUnpaid), totalFont, true);
        y += rowHeight;
        qint64 flat = 0;
        qint64 ordinary = 0;
        for (const PackProperty& p : figures.properties)
            (p.flatRate ? flat : ordinary) += p.amounts.leaseRentPaid();
        cell(1, u"di cui con cedolare secca"_s, bodyFont, false);
        cell(3, ItalianAmount(flat), bodyFont, true);
        y += rowHeight;
        cell(1, u"di cui a tassazione ordinaria"_s, bodyFont, false);
        cell(3, ItalianAmount(ordinary), bodyFont, true);
        y += rowHeight + int(3 * mm);
    }
    wrapped(u"Il quadro chiede il canone annuo del contratto: i canoni non incassati vi "
            u"concorrono comunque, salvo per le abitazioni quando la mancata percezione è "
            u"comprovata dall'intimazione di sfratto per morosità o dall'ingiunzione di "
            u"pagamento (art. 26 del TUIR, contratti dal 2020); la scelta spetta al "
            u"commercialista. Le altre voci (spese, conguagli) non fanno parte del canone."_s,
            font(8));
    y += int(3 * mm);

    y += line(u"Da verificare: %1 %2"_s.arg(figures.toCheck.size())
                  .arg(figures.toCheck.size() == 1 ? u"ricevuta"_s : u"ricevute"_s),
              font(10, true));
    const QFont smallFont = font(7.5);
    const int smallHeight = QFontMetrics(smallFont, &writer).height();
    const int footerY = page.height() - 2 * smallHeight;
    if (figures.toCheck.isEmpty()) {
        y += line(u"Ogni ricevuta dell'anno corrisponde a una sola scheda immobile."_s, smallFont);
    } else {
        qsizetype listed = 0;
        PackReceiptReader reader(programFolder, figures.year);
        for (const PackToCheck& c : figures.toCheck) {
            if (y + 2 * smallHeight > footerY)
                break;
            const PackReceipt r = reader.read(c.receipt);
            y += line(u"%1 - %2%3: %4"_s.arg(receiptLabel(r), r.tenant,
                                             r.taxCode.isEmpty() ? QString() : u" "_s + r.taxCode,
                                             c.reason),
                      smallFont);
            ++listed;
        }
        if (listed < figures.toCheck.size())
            y += line(u"... e altre %1: vedere il foglio «Da verificare»."_s.arg(
                          figures.toCheck.size() - listed),
                      smallFont);
    }
    y = footerY;
    line(u"Creato da Tavoredo 5.0 il %1 - %2 ricevute nell'archivio %3; manifest.sha256 elenca "
         u"l'impronta SHA-256 di ogni file del pacchetto."_s
             .arg(Clock::today().toString(u"dd/MM/yyyy"_s))
             .arg(figures.receiptCount)
             .arg(ReceiptArchiveName(figures.year)),
         font(7));
    painter.end();
    return bytes;
}

void WriteAccountantPack(const AccountantFigures& figures, const QString& programFolder,
                         const QString& zipPath, const pack::Operations& operations,
                         const backup::Progress& progress) {
    const auto fail = [](const QString& reason) {
        return backup::BackupError(u"Impossibile creare il pacchetto per il commercialista: "
                                   u"%1.\n\r\n\rNessun file è stato scritto."_s.arg(reason));
    };
    const QFileInfo target(zipPath);
    if (!target.absoluteDir().exists())
        throw fail(u"la cartella scelta non esiste"_s);
    if (target.isDir())
        throw fail(u"esiste già una cartella con questo nome"_s);

    const QString year = figures.year;
    const QString folder = u"Ricevute %1/"_s.arg(year);

    // The receipts' PDFs, made ahead on several cores in the order of the ZIP.
    const PackOrder order(figures);
    const QImage logo = LoadLogo(programFolder);
    ReceiptPdfPipeline pipeline(programFolder, year, logo, order);

    // The spreadsheet, written beside the ZIP under a temporary name and taken in whole.
    const QString sheetName = u"Riepilogo %1.xlsx"_s.arg(year);
    const QString sheetBeside = target.absoluteDir().filePath(sheetName);
    RemoveReplacementLeftovers(sheetBeside);
    QTemporaryFile sheetFile(sheetBeside + kReplacementMarker.toString() + u"XXXXXX"_s);
    errno = 0;
    if (!sheetFile.open())
        throw fail(backup::SystemReason(errno ? errno : EACCES));
    sheetFile.close();
    const QTemporaryDir work;
    if (!work.isValid())
        throw fail(backup::SystemReason(EACCES));

    // The spreadsheet is written on a thread of its own while the ZIP's names are read and the
    // first PDFs drawn; the ZIP takes it whole when it comes to it. When the pack fails first,
    // the sheet stops at its next row.
    struct SheetStopped {};
    std::atomic<bool> stopSheet{false};
    QList<pack::SheetDescription> sheets = AccountantSheets(figures, programFolder);
    for (pack::SheetDescription& sheet : sheets)
        sheet.row = [row = std::move(sheet.row), &stopSheet](qsizetype r, QList<SheetCell>& cells) {
            if (stopSheet)
                throw SheetStopped{};
            row(r, cells);
        };
    std::exception_ptr sheetFailure;
    std::thread sheetWriter([&] {
        try {
            operations.workbook(sheetFile.fileName(), sheets, work.path());
        } catch (const SheetStopped&) {
        } catch (...) {
            sheetFailure = std::current_exception();
        }
    });
    const auto endSheet = [&] {
        if (sheetWriter.joinable()) {
            sheetWriter.join();
        }
    };
    struct Joiner {
        std::atomic<bool>& stop;
        const std::function<void()> end;
        ~Joiner() {
            stop = true;
            end();
        }
    } joiner{stopSheet, endSheet};
    const auto sheetBytes = [&] {
        endSheet();
        if (sheetFailure)
            std::rethrow_exception(sheetFailure);
        QFile file(sheetFile.fileName());
        if (!file.open(QIODevice::ReadOnly))
            throw backup::BackupError(backup::SystemReason(EIO));
        return file.readAll();
    };

    try {
        try {
            // Each receipt's name in the ZIP, read from the archive as the ZIP comes to it.
            // Names can only meet inside one folder, and each folder's receipts come together:
            // the set holds one folder's names at a time.
            const qsizetype receipts = order.size();
            PackReceiptReader reader(programFolder, year);
            QSet<QString> names;
            qsizetype namesOf = -2; // the list whose names the set holds
            QString subfolder;
            pack::ZipItems items;
            items.count = receipts + 2;
            items.item = [&](qsizetype k) -> pack::ZipItem {
                if (k == receipts)
                    return {sheetName, {}, false};
                if (k == receipts + 1)
                    return {u"Riepilogo %1.pdf"_s.arg(year), {}, true};
                const qsizetype list = order.list(k);
                if (list != namesOf) {
                    names.clear();
                    namesOf = list;
                    subfolder =
                        list < 0 ? kToCheckFolder : propertyFolder(figures.properties[list]);
                }
                const PackReceipt r = reader.read(order.index(k));
                const QString base =
                    ReceiptPdfFileName(r.number, r.date.right(4), r.tenant).chopped(4); // ".pdf"
                QString name = folder + subfolder + u'/' + base + u".pdf"_s;
                for (int n = 2; names.contains(name); ++n)
                    name = folder + subfolder + u'/' + base + u" (%1).pdf"_s.arg(n);
                names.insert(name);
                return {name, {}, false};
            };
            items.bytes = [&](qsizetype k) {
                if (k < receipts)
                    return pipeline.take(k);
                return k == receipts ? sheetBytes() : AccountantSummaryPdf(figures, programFolder);
            };
            operations.zip(zipPath, items, QString(kPackManifest), work.path(), progress);
        } catch (const backup::Cancelled&) {
            throw;
        } catch (...) {
            // A sheet that failed says why the ZIP could not take it.
            stopSheet = true;
            endSheet();
            if (sheetFailure)
                std::rethrow_exception(sheetFailure);
            throw;
        }
    } catch (const backup::Cancelled&) {
        throw;
    } catch (const backup::BackupError& error) {
        throw fail(error.message());
    } catch (const ArchiveAccessError&) {
        throw fail(u"l'archivio delle ricevute non si può leggere"_s);
    }
}

} // namespace tavoredo
