#include "receipts/receiptrows.h"

#include "common/fixedwidthrow.h"
#include "common/helpers.h"
#include "common/packedrows.h"
#include "storage/fixedtext.h"
#include "storage/receiptrecord.h"
#include "storage/windows1252.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

struct FieldSlot {
    int offset = -1;
    int capacity = 0;
};

FieldSlot slotOf(QLatin1StringView name) {
    if (name.isEmpty())
        return {};
    const RecordLayout& layout = ReceiptLayout();
    const int index = layout.indexOf(QString(name));
    return {layout.offset(index), layout.field(index).capacity};
}

// The stored text of a field, trimmed, as Windows-1252 bytes.
QByteArrayView fieldBytes(QByteArrayView image, const FieldSlot& slot) {
    return FixedTextBytes(image.sliced(slot.offset, slot.capacity + 1));
}

const FieldSlot& dateSlot() {
    static const FieldSlot slot = slotOf(QLatin1StringView("txtData"));
    return slot;
}
const FieldSlot& totalSlot() {
    static const FieldSlot slot = slotOf(QLatin1StringView("txtTotRicevuta"));
    return slot;
}
const FieldSlot& paidSlot() {
    static const FieldSlot slot = slotOf(QLatin1StringView("chkSaldata"));
    return slot;
}

constexpr const char* kMonths[] = {"gennaio",   "febbraio", "marzo",    "aprile",
                                   "maggio",    "giugno",   "luglio",   "agosto",
                                   "settembre", "ottobre",  "novembre", "dicembre"};
constexpr const char* kQuarters[] = {"gennaio, febbraio, marzo", "aprile, maggio, giugno",
                                     "luglio, agosto, settembre", "ottobre, novembre, dicembre"};

// The month (1 to 12) of a two-character month part "01" to "12", or 0.
int monthOf(QByteArrayView part) {
    if (part.size() != 2 || part[0] < '0' || part[0] > '1' || part[1] < '0' || part[1] > '9')
        return 0;
    const int month = (part[0] - '0') * 10 + (part[1] - '0');
    return month >= 1 && month <= 12 ? month : 0;
}

} // namespace

ArchiveSource ReceiptArchive(const QString& archivePath) {
    const QFileInfo info(archivePath);
    return ArchiveSource::of(ReceiptLayout(), info.absolutePath(), info.fileName());
}

const FixedWidthRow& ReceiptListRow() {
    static const FixedWidthRow row = [] {
        FixedWidthRow r(ReceiptLayout());
        r.text(u"Ric. n. "_s)
            .joined(u"txtNumRic", u"txtData", 25, u" del "_s)
            .text(u"  "_s)
            .joined(u"txtCognomeCon01", u"txtNomeCon01", 30)
            .text(u"  C.F. "_s)
            .field(u"txtCodFiscCon01", 16)
            .text(u"  "_s)
            .field(u"txtCausale01", 45)
            .text(u"  Tot. € "_s)
            .field(u"txtTotRicevuta");
        return r;
    }();
    return row;
}

QString ReceiptListLine(QByteArrayView image) {
    return ReceiptListRow().rowText(image);
}

QStringList SummaryChoices(SummaryPeriod period) {
    QStringList choices;
    if (period == SummaryPeriod::Month)
        for (const char* month : kMonths)
            choices.append(UpperAsciiLetters(QString::fromLatin1(month)));
    else if (period == SummaryPeriod::Quarter)
        for (const char* quarter : kQuarters)
            choices.append(UpperAsciiLetters(QString::fromLatin1(quarter)));
    return choices;
}

ReceiptSummary::ReceiptSummary(SummaryPeriod period, const QString& year, const QString& choice)
    : period_(period), year_(Windows1252::encode(year)),
      choice_(Windows1252::encode(LowerAsciiLetters(TrimControl(choice)))) {}

bool ReceiptSummary::accept(QByteArrayView image) {
    const QByteArrayView date = fieldBytes(image, dateSlot());
    if (date.isEmpty())
        return false;
    sawDate_ = true;
    if (stopped_)
        return false;
    // The parts by position in the date with ten blanks after it: day 1-2, month 4-5, year 7-10.
    char padded[10];
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, date.data(), std::size_t(std::min<qsizetype>(date.size(), 10)));
    if (period_ != SummaryPeriod::Year) {
        const int month = monthOf(QByteArrayView(padded + 3, 2));
        if (month == 0)
            return false;
        const char* name =
            period_ == SummaryPeriod::Month ? kMonths[month - 1] : kQuarters[(month - 1) / 3];
        if (choice_ != QByteArrayView(name))
            return false;
    }
    if (TrimControlBytes(QByteArrayView(padded + 6, 4)) != year_)
        return false;

    const std::optional<double> total = ParseAmountBytes(fieldBytes(image, totalSlot()));
    if (!total) {
        stopped_ = true;
        return true;
    }
    sum_ += *total;
    return true;
}

QString ReceiptSummary::sumText() const {
    return PadAmountText(FormatNumber(Rounder(sum_, 4)));
}

QString SummaryTitle(SummaryPeriod period, const QString& year, const QString& choice) {
    switch (period) {
    case SummaryPeriod::Year:
        return u"Ricevute emesse nell'anno "_s + year;
    case SummaryPeriod::Month:
        return u"Ricevute emesse nel mese di "_s + LowerAsciiLetters(choice) + u" "_s + year;
    case SummaryPeriod::Quarter:
        return u"Ricevute emesse nel trimestre di "_s + LowerAsciiLetters(choice) + u" "_s + year;
    }
    return {};
}

bool IsUnpaidReceipt(QByteArrayView image) {
    return fieldBytes(image, paidSlot()) == QByteArrayView("No");
}

// --- export ------------------------------------------------------------------------------------

namespace {
struct CellSource {
    FieldSlot first;
    FieldSlot second; // offset -1 when the cell has one field
};

const std::array<CellSource, kReceiptExportColumns.size() - 1>& cellSources() {
    static const auto sources = [] {
        std::array<CellSource, kReceiptExportColumns.size() - 1> out{};
        for (std::size_t i = 1; i < kReceiptExportColumns.size(); ++i)
            out[i - 1] = {slotOf(kReceiptExportColumns[i].field),
                          slotOf(kReceiptExportColumns[i].joined)};
        return out;
    }();
    return sources;
}

QStringList gridHeaders() {
    QStringList headers;
    for (const ReceiptExportColumn& column : kReceiptExportColumns)
        headers.append(QString(column.header));
    return headers;
}
} // namespace

QList<SpreadsheetColumn> ReceiptExportFileColumns() {
    QList<SpreadsheetColumn> columns;
    for (std::size_t i = 1; i < kReceiptExportColumns.size(); ++i) {
        const ReceiptExportColumn& column = kReceiptExportColumns[i];
        columns.append({QString(column.header), column.fileWidth,
                        column.amount ? CellAlignment::Right : CellAlignment::Left,
                        column.amount ? CellKind::Amount : CellKind::Text});
    }
    return columns;
}

void AppendReceiptExportRow(PackedRows& rows, QByteArrayView image) {
    rows.beginRow();
    for (const CellSource& source : cellSources()) {
        if (source.second.offset < 0)
            rows.addCell(fieldBytes(image, source.first));
        else
            rows.addJoinedCell(fieldBytes(image, source.first), ' ',
                               fieldBytes(image, source.second));
    }
}

ReceiptExportModel::ReceiptExportModel(const QString& archivePath, QObject* parent)
    : ArchiveGridModel(ReceiptArchive(archivePath), gridHeaders(), AppendReceiptExportRow, parent) {
}

QVariant ReceiptExportModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole && index.isValid() && index.column() >= 0 &&
        std::size_t(index.column()) < kReceiptExportColumns.size() &&
        kReceiptExportColumns[std::size_t(index.column())].amount)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return ArchiveGridModel::data(index, role);
}

} // namespace tavoredo
