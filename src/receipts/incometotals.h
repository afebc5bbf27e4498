#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace tavoredo {

// The months of the income chart, January first: the point's label, its colour (ARGB) and the
// hidden label of the statistics screen that keeps the month's total.
struct IncomeMonth {
    const char16_t* label;
    quint32 argb;
    const char16_t* memo;
};

inline constexpr std::array<IncomeMonth, 12> kIncomeMonths = {{
    {u"Gennaio", 0xFFFF0000, u"memGennaio"},
    {u"Febbraio", 0xFF0000FF, u"memFebbraio"},
    {u"Marzo", 0xFFFFE4C4, u"memMarzo"},
    {u"Aprile", 0xFFFF00FF, u"memAprile"},
    {u"Maggio", 0xFFC0DCC0, u"memMaggio"},
    {u"Giugno", 0xFFFFFF00, u"memGiugno"},
    {u"Luglio", 0xFF00FF00, u"memLuglio"},
    {u"Agosto", 0xFFC0C0C0, u"memAgosto"},
    {u"Settembre", 0xFFF0FBFF, u"memSettembre"},
    {u"Ottobre", 0xFF87CEEB, u"memOttobre"},
    {u"Novembre", 0xFF800000, u"memNovembre"},
    {u"Dicembre", 0xFF008000, u"memDicembre"},
}};

using MonthSums = std::array<double, 12>;

// The month (1 to 12) of a receipt's record image that counts for the year, or 0 when it counts
// nowhere. The date is the stored text trimmed and padded with blanks to ten characters: the
// month is characters 4 and 5 ("01" to "12") and the year characters 7 to 10, each trimmed.
int ReceiptMonthInYear(QByteArrayView image, QByteArrayView year);

// Sums the totals of the receipts of programFolder/<year>.ric by the month they are dated in,
// paid or not. A missing archive is created empty and gives twelve zeros. No value when a
// counted receipt's total is not a number (an empty one included). Throws ArchiveAccessError
// when the archive cannot be opened or read.
std::optional<MonthSums> SumMonthTakings(const QString& programFolder, const QString& year);

} // namespace tavoredo
