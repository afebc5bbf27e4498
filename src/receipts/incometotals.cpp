#include "receipts/incometotals.h"

#include "common/helpers.h"
#include "storage/fixedtext.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"

namespace tavoredo {

namespace {
constexpr int kDateOffset = FieldOffsetOf(kReceiptFields, "txtData");
constexpr int kDateCapacity = 20;
constexpr int kTotalOffset = FieldOffsetOf(kReceiptFields, "txtTotRicevuta");
constexpr int kTotalCapacity = 10;
static_assert(kDateOffset == 31 && kTotalOffset == 2179);

// Characters start..start+count-1 (from 0) of the text padded with blanks, trimmed.
QByteArrayView paddedSlice(QByteArrayView text, qsizetype start, qsizetype count) {
    if (start >= text.size())
        return {};
    QByteArrayView part = text.sliced(start, std::min(count, text.size() - start));
    while (!part.isEmpty() && static_cast<unsigned char>(part.front()) <= 32)
        part = part.sliced(1);
    while (!part.isEmpty() && static_cast<unsigned char>(part.back()) <= 32)
        part.chop(1);
    return part;
}
} // namespace

int ReceiptMonthInYear(QByteArrayView image, QByteArrayView year) {
    const QByteArrayView date = FixedTextBytes(image.sliced(kDateOffset, kDateCapacity + 1));
    if (paddedSlice(date, 6, 4) != year)
        return 0;
    const QByteArrayView month = paddedSlice(date, 3, 2);
    if (month.size() != 2 || month[0] < '0' || month[0] > '1' || month[1] < '0' || month[1] > '9')
        return 0;
    const int number = (month[0] - '0') * 10 + (month[1] - '0');
    return number >= 1 && number <= 12 ? number : 0;
}

std::optional<MonthSums> SumMonthTakings(const QString& programFolder, const QString& year) {
    const QByteArray yearBytes = year.toLatin1();
    MonthSums sums{};
    bool numbers = true;
    RecordFile file(programFolder, ReceiptArchiveName(year), ReceiptRecord::kSize);
    file.scan([&](QByteArrayView image, qint64) {
        const int month = ReceiptMonthInYear(image, yearBytes);
        if (month == 0)
            return true;
        const std::optional<double> total =
            ParseAmountBytes(FixedTextBytes(image.sliced(kTotalOffset, kTotalCapacity + 1)));
        if (!total) {
            numbers = false;
            return false;
        }
        sums[static_cast<std::size_t>(month - 1)] += *total;
        return true;
    });
    file.close();
    if (!numbers)
        return std::nullopt;
    return sums;
}

} // namespace tavoredo
