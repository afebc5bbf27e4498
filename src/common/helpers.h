#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavoredo {

// Small text, number and date helpers shared by every screen.
//
// Amount text: optional "-", digits, "," and, once padded, at least two decimals ("0,00",
// "12,50", "1234,56"); never a thousands separator or a currency sign.
// Date text: "dd/mm/yyyy".

// Text slicers. Positions count from 1; counts past the end are cut at the end.
QString LeftStr(const QString& text, quint16 count);
QString RightStr(const QString& text, quint16 count);
// A start of 0 counts as 1; empty when start lies past the end.
QString MidStr(const QString& text, quint16 start, quint16 count);

// True when every character is an ASCII digit; true for the empty text.
bool IsStrANumber(const QString& text);

// True when the text is a day/month[/year] date that exists:
// - blanks (code 32) may precede each number and each "/";
// - each number has 1 to 4 digits;
// - day/month/year, or day/month of the current year (Clock::today());
// - a 1- or 2-digit year falls in the hundred years starting 50 years before the current year;
//   a 3- or 4-digit year is taken as written;
// - one trailing "/" and trailing blanks may follow; nothing else;
// - year 1 to 9999, month 1 to 12, day within the month.
bool IsDate(const QString& text);
// The date such a text names, or nothing when IsDate is false.
std::optional<QDate> DateOf(const QString& text);

// Rounds half up (towards +infinity, whatever the sign) to that many decimals, working in
// extended precision. A negative decimals rounds to a whole number.
double Rounder(double value, qint32 decimals);

// base^exponent in 32-bit arithmetic that wraps on overflow; 1 for an exponent of 0 or less.
qint32 IntPow(qint32 base, qint16 exponent);
qint32 IntPow10(qint16 exponent);

// Completes a text towards amount form: "12" -> "12,00", ",5" -> "0,50", "5," -> "5,00",
// "12,3" -> "12,30"; "12,345" stays as it is.
QString PadAmountText(const QString& text);

// What an amount box holds after the focus leaves it: empty for a blank text, "0,00" for a text
// that does not parse, otherwise the text (rounded to cents and formatted again when asked)
// completed by PadAmountText. Without rounding the typed text is kept as typed.
QString NormalizeAmountText(const QString& text, bool roundToCents);

// General format: up to 15 significant digits, "," as decimal separator, no trailing zeros
// (12.5 -> "12,5", 12.0 -> "12"). Magnitudes from 1e15 up or below 1e-4 are written with an
// exponent ("1E20", "1,5E-7").
QString FormatNumber(double value);

// Parses an amount text. Accepted: optional leading and trailing characters of code 32 and
// below, then an optional "-", then digits, optionally one "," followed by digits, with at
// least one digit in all ("12", "-12,5", ",5", "5,"). Anything else does not parse: "+", ".",
// thousands separators, exponents, blanks inside, a bare "," or "-", or a value beyond the
// range of a double.
std::optional<double> ParseAmount(const QString& text);
// The same rules on stored bytes, without making a text: bytes above 127 never make a number,
// whichever code page decodes them, so the bytes decide as the text would.
std::optional<double> ParseAmountBytes(QByteArrayView bytes);

// The form totals are shown in: Rounder(value, 2), formatted, padded ("0,00", "12,50").
QString FormatAmount(double value);

// Upper-casing changes only the letters a to z, and case-insensitive comparisons lower-case only
// the letters A to Z: accented letters keep their case everywhere in the program.
QString UpperAsciiLetters(QString text);
QString LowerAsciiLetters(QString text);

// Two words of a name (surname and name, or name and surname) as one, each trimmed, one blank
// between them when both are there.
QString JoinedWords(const QString& first, const QString& second);

} // namespace tavoredo
