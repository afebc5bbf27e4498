#pragma once

#include <QDate>

namespace tavoredo::lease {

// Easter Sunday of a year of the Gregorian calendar.
QDate EasterSunday(int year);

// Whether the day is a national holiday (the table of the law, and Easter Monday).
bool IsNationalHoliday(QDate day);

// The day a tax deadline really falls on: the day itself, or the next day that is neither a
// Saturday, a Sunday nor a national holiday.
QDate TaxDeadline(QDate day);

} // namespace tavoredo::lease
