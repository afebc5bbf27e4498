#include "receipts/receiptrows.h"

#include "common/fixedwidthrow.h"
#include "common/helpers.h"
#include "common/packedrows.h"
#include "storage/fixedtext.h"
#include "storage/receiptrecord.h"
#include "storage/windows1252.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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

namespace {
// The pieces of the receipt list row: the text before each field and the field's width.
constexpr std::u16string_view kNumberLead = u"Ric. n. ";
constexpr int kNumberWidth = 25;
constexpr std::u16string_view kTenantLead = u"  ";
constexpr int kTenantWidth = 30;
constexpr std::u16string_view kTaxCodeLead = u"  C.F. ";
constexpr int kTaxCodeWidth = 16;
constexpr std::u16string_view kReasonLead = u"  ";
constexpr int kReasonWidth = 45;
constexpr std::u16string_view kTotalLead = u"  Tot. € ";

QString pieceText(std::u16string_view piece) {
    return QString::fromUtf16(piece.data(), qsizetype(piece.size()));
}
int pieceLength(std::u16string_view piece) {
    return int(piece.size());
}
} // namespace

const FixedWidthRow& ReceiptListRow() {
    static const FixedWidthRow row = [] {
        FixedWidthRow r(ReceiptLayout());
        r.text(pieceText(kNumberLead))
            .joined(u"txtNumRic", u"txtData", kNumberWidth, u" del "_s)
            .text(pieceText(kTenantLead))
            .joined(u"txtCognomeCon01", u"txtNomeCon01", kTenantWidth)
            .text(pieceText(kTaxCodeLead))
            .field(u"txtCodFiscCon01", kTaxCodeWidth)
            .text(pieceText(kReasonLead))
            .field(u"txtCausale01", kReasonWidth)
            .text(pieceText(kTotalLead))
            .field(u"txtTotRicevuta");
        return r;
    }();
    return row;
}

const QList<RowColumn>& ReceiptListColumns() {
    static const QList<RowColumn> columns = [] {
        // Each column but the first takes the blanks before it, so a cut text keeps its gap.
        const int number = pieceLength(kNumberLead) + kNumberWidth;
        const int tenant = pieceLength(kTenantLead) + kTenantWidth;
        const int taxCode = pieceLength(kTaxCodeLead) + kTaxCodeWidth;
        const int reason = pieceLength(kReasonLead) + kReasonWidth;
        const int total = pieceLength(kTotalLead) + totalSlot().capacity;
        return QList<RowColumn>{
            {0, number, 0},
            {number, tenant, pieceLength(kTenantLead) + 14},
            {number + tenant, taxCode, 0},
            {number + tenant + taxCode, reason, pieceLength(kReasonLead) + 10},
            {number + tenant + taxCode + reason, total, 0},
        };
    }();
    return columns;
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
      choice_(Windows1252::encode(LowerAsciiLetters(TrimControl(choice)))) {
    // The months whose month or quarter is the choice, so that a receipt costs a look-up.
    for (int month = 1; month <= 12; ++month)
        chosen_[std::size_t(month)] =
            choice_ == QByteArrayView(period_ == SummaryPeriod::Month ? kMonths[month - 1]
                                                                      : kQuarters[(month - 1) / 3]);
}

bool ReceiptSummary::accept(QByteArrayView image) {
    const QByteArrayView date = fieldBytes(image, dateSlot());
    if (date.isEmpty())
        return false;
    sawDate_ = true;
    if (stopped_)
        return false;
    // The parts by position in the date with ten blanks after it: day 1-2, month 4-5, year 7-10.
    // A full date is looked at where it is stored; only a shorter one is copied and padded.
    char padded[10];
    const char* text = date.data();
    if (date.size() < 10) {
        std::memset(padded, ' ', sizeof padded);
        std::memcpy(padded, date.data(), std::size_t(date.size()));
        text = padded;
    }
    if (period_ != SummaryPeriod::Year &&
        !chosen_[std::size_t(monthOf(QByteArrayView(text + 3, 2)))])
        return false;
    const QByteArrayView year = TrimControlBytes(QByteArrayView(text + 6, 4));
    if (year.size() != year_.size())
        return false;
    const char* const wanted = year_.constData();
    for (qsizetype i = 0; i < year.size(); ++i)
        if (year[i] != wanted[i])
            return false;

    const std::optional<double> total = ParseAmountBytes(fieldBytes(image, totalSlot()));
    if (!total) {
        stopped_ = true;
        return true;
    }
    sum_ += *total;
    if (keepTotals_)
        totals_.push_back(*total);
    return true;
}

bool ReceiptSummary::takeLater(const ReceiptSummary& later) {
    sawDate_ = sawDate_ || later.sawDate_;
    if (stopped_)
        return false;
    // One addition a receipt, in the receipts' order, as looking at them here would have made.
    for (const double total : later.totals_)
        sum_ += total;
    stopped_ = later.stopped_;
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
    const QByteArrayView paid = fieldBytes(image, paidSlot());
    return paid.size() == 2 && paid[0] == 'N' && paid[1] == 'o';
}

// --- what the unpaid receipts come to ---------------------------------------------------------

std::optional<qint64> AmountCents(QByteArrayView text) {
    const QByteArrayView trimmed = TrimControlBytes(text);
    constexpr int kMostDigits = 15;
    // The whole part and the decimals as two runs of digits; unsigned, so that the digits past
    // the most, which make no amount, cannot overflow on their way to being refused.
    const char* p = trimmed.data();
    const char* const stop = p + trimmed.size();
    const bool negative = p != stop && *p == '-';
    p += negative ? 1 : 0;
    quint64 cents = 0;
    const char* const whole = p;
    while (p != stop && static_cast<unsigned char>(*p - '0') <= 9) {
        cents = cents * 10 + quint64(*p - '0');
        ++p;
    }
    int digits = int(p - whole);
    int decimals = 0;
    bool roundUp = false;
    if (p != stop && *p == ',') {
        ++p;
        while (p != stop && static_cast<unsigned char>(*p - '0') <= 9) {
            if (decimals < 2)
                cents = cents * 10 + quint64(*p - '0');
            else if (decimals == 2)
                roundUp = *p >= '5';
            ++decimals;
            ++p;
        }
        digits += decimals;
    }
    if (p != stop || digits == 0 || digits > kMostDigits)
        return std::nullopt;
    for (int d = std::min(decimals, 2); d < 2; ++d)
        cents *= 10;
    cents += roundUp ? 1 : 0;
    return negative ? -qint64(cents) : qint64(cents);
}

QString ItalianAmount(qint64 cents) {
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    QString euros = QString::number(magnitude / 100);
    for (qsizetype at = euros.size() - 3; at > 0; at -= 3)
        euros.insert(at, u'.');
    const quint64 rest = magnitude % 100;
    return (cents < 0 ? u"-"_s : QString()) + euros + u',' + QChar(u'0' + char16_t(rest / 10)) +
           QChar(u'0' + char16_t(rest % 10));
}

namespace {
// Where a receipt names its tenant.
struct TenantSlots {
    FieldSlot surname;
    FieldSlot firstName;
    FieldSlot taxCode;
};
const TenantSlots& tenantSlots() {
    static const TenantSlots slots{slotOf(QLatin1StringView("txtCognomeCon01")),
                                   slotOf(QLatin1StringView("txtNomeCon01")),
                                   slotOf(QLatin1StringView("txtCodFiscCon01"))};
    return slots;
}

QString fitted(const QString& text, int width) {
    return text.left(width).leftJustified(width);
}
} // namespace

void UnpaidTotals::add(QByteArrayView image) {
    const TenantSlots& slots = tenantSlots();
    const QByteArrayView surname = fieldBytes(image, slots.surname);
    const QByteArrayView first = fieldBytes(image, slots.firstName);
    const QByteArrayView taxCode = fieldBytes(image, slots.taxCode);
    // The tenant's key, made on the stack and looked up without a copy: a list of unpaid
    // receipts makes one for every receipt, a new tenant only now and then. The tax code in
    // upper case, or "\n" and the name ("surname first name") in lower case, the letters A to Z
    // only.
    const auto appendCased = [](QVarLengthArray<char, 256>& out, QByteArrayView bytes, bool upper) {
        for (const char c : bytes) {
            if (upper && c >= 'a' && c <= 'z')
                out.append(char(c - ('a' - 'A')));
            else if (!upper && c >= 'A' && c <= 'Z')
                out.append(char(c + ('a' - 'A')));
            else
                out.append(c);
        }
    };
    const bool bothNames = !surname.isEmpty() && !first.isEmpty();
    QVarLengthArray<char, 256> key;
    if (!taxCode.isEmpty()) {
        appendCased(key, taxCode, true);
    } else {
        key.append('\n');
        appendCased(key, surname, false);
        if (bothNames)
            key.append(' ');
        appendCased(key, first, false);
    }

    auto found = byKey_.constFind(QByteArray::fromRawData(key.constData(), key.size()));
    if (found == byKey_.cend()) {
        found = byKey_.insert(QByteArray(key.constData(), key.size()), tenants_.size());
        QByteArray name = surname.toByteArray();
        if (bothNames)
            name += ' ';
        name += first;
        tenants_.append({Windows1252::decode(name),
                         Windows1252::decode(taxCode.toByteArray().toUpper()), 0, 0});
    }
    Tenant& tenant = tenants_[*found];
    ++tenant.receipts;
    if (const std::optional<qint64> cents = AmountCents(fieldBytes(image, totalSlot()))) {
        tenant.cents += *cents;
        cents_ += *cents;
    }
}

void UnpaidTotals::addLater(const UnpaidTotals& later) {
    // later's tenants in the order it first saw them.
    std::vector<std::pair<qsizetype, QByteArray>> seen;
    seen.reserve(std::size_t(later.byKey_.size()));
    for (auto it = later.byKey_.cbegin(); it != later.byKey_.cend(); ++it)
        seen.emplace_back(it.value(), it.key());
    std::sort(seen.begin(), seen.end());
    for (const auto& [index, key] : seen) {
        const Tenant& tenant = later.tenants_[index];
        const auto found = byKey_.constFind(key);
        if (found == byKey_.cend()) {
            byKey_.insert(key, tenants_.size());
            tenants_.append(tenant);
        } else {
            tenants_[*found].receipts += tenant.receipts;
            tenants_[*found].cents += tenant.cents;
        }
    }
    cents_ += later.cents_;
}

QList<UnpaidTotals::Tenant> UnpaidTotals::tenants() const {
    QList<Tenant> sorted = tenants_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Tenant& a, const Tenant& b) {
        const QString left = LowerAsciiLetters(a.name);
        const QString right = LowerAsciiLetters(b.name);
        return left != right ? left < right : a.taxCode < b.taxCode;
    });
    return sorted;
}

QStringList UnpaidTotals::reportLines() const {
    const QString rule(26, u'-');
    QStringList lines{rule, u"Dovuto per conduttore:"_s};
    for (const Tenant& tenant : tenants()) {
        const QString count = QString::number(tenant.receipts).rightJustified(4) +
                              (tenant.receipts == 1 ? u" ricevuta"_s : u" ricevute"_s);
        lines.append(fitted(tenant.name, kTenantWidth) + pieceText(kTaxCodeLead) +
                     fitted(tenant.taxCode, kTaxCodeWidth) + u"  "_s + count + u"  € "_s +
                     ItalianAmount(tenant.cents).rightJustified(14));
    }
    lines.append(rule);
    lines.append(u"TOTALE DOVUTO:       € "_s + ItalianAmount(cents_));
    return lines;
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
