#include "lease/taxcalendar.h"

#include "lease/lawtables.h"

namespace tavoredo::lease {

QDate EasterSunday(int year) {
    // The anonymous Gregorian computus (Meeus/Jones/Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

bool IsNationalHoliday(QDate day) {
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    for (const NationalHoliday& holiday : kNationalHolidays)
        if (month == holiday.month && dayOfMonth == holiday.day && year >= holiday.fromYear)
            return true;
    // Easter Monday falls between 23 March and 26 April.
    return (month == 3 || month == 4) && day == EasterSunday(year).addDays(1);
}

QDate TaxDeadline(QDate day) {
    while (day.dayOfWeek() >= Qt::Saturday || IsNationalHoliday(day))
        day = day.addDays(1);
    return day;
}

} // namespace tavoredo::lease
