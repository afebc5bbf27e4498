#include "common/helpers.h"

#include "common/clock.h"
#include "storage/windows1252.h"

#include <QDate>

#include <charconv>
#include <cmath>

namespace tavoredo {

using namespace Qt::StringLiterals;

QString LeftStr(const QString& text, quint16 count) {
    return text.left(count);
}

QString RightStr(const QString& text, quint16 count) {
    return text.right(count);
}

QString MidStr(const QString& text, quint16 start, quint16 count) {
    const qsizetype from = start == 0 ? 0 : start - 1;
    if (from >= text.size())
        return QString();
    return text.mid(from, count);
}

bool IsStrANumber(const QString& text) {
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

namespace {

struct DateNumber {
    int value = 0;
    int digits = 0;
};

// Places a year written with one or two digits in the hundred years starting 50 years before
// the current year.
int windowedYear(int twoDigitYear) {
    const int pivot = Clock::today().year() - 50;
    int year = pivot - pivot % 100 + twoDigitYear;
    if (year < pivot)
        year += 100;
    return year;
}

std::optional<QDate> parseDayMonthYear(const QString& text) {
    const qsizetype size = text.size();
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < size && text[pos] == u' ')
            ++pos;
    };

    DateNumber numbers[3];
    int count = 0;
    while (true) {
        skipBlanks();
        DateNumber number;
        while (pos < size && text[pos] >= u'0' && text[pos] <= u'9') {
            if (++number.digits > 4)
                return std::nullopt;
            number.value = number.value * 10 + (text[pos].unicode() - u'0');
            ++pos;
        }
        if (number.digits == 0)
            return std::nullopt;
        numbers[count++] = number;

        skipBlanks();
        if (pos == size)
            break;
        if (text[pos] != u'/')
            return std::nullopt;
        ++pos;
        skipBlanks();
        if (pos == size)
            break; // one trailing separator
        if (count == 3)
            return std::nullopt;
    }
    if (count < 2)
        return std::nullopt;

    int year = Clock::today().year();
    if (count == 3) {
        year = numbers[2].value;
        if (numbers[2].digits <= 2)
            year = windowedYear(year);
    }
    const int month = numbers[1].value;
    const int day = numbers[0].value;
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

} // namespace

bool IsDate(const QString& text) {
    return parseDayMonthYear(text).has_value();
}

std::optional<QDate> DateOf(const QString& text) {
    return parseDayMonthYear(text);
}

double Rounder(double value, qint32 decimals) {
    long double factor = 1.0L;
    if (decimals == 1) {
        factor = 10.0L;
    } else {
        // Stops once the factor overflows, so an absurd decimals cannot loop for ages.
        for (qint32 i = 0; i < decimals && std::isfinite(factor); ++i)
            factor *= 10.0L;
    }
    const long double scaled = static_cast<long double>(value) * factor + 0.5L;
    return static_cast<double>(std::floor(scaled) / factor);
}

qint32 IntPow(qint32 base, qint16 exponent) {
    // Unsigned arithmetic wraps by definition; the cast back keeps the low 32 bits.
    const quint32 factor = static_cast<quint32>(base);
    quint32 result = 1;
    for (qint16 i = 0; i < exponent; ++i)
        result *= factor;
    return static_cast<qint32>(result);
}

qint32 IntPow10(qint16 exponent) {
    return IntPow(10, exponent);
}

QString PadAmountText(const QString& text) {
    QString result = text;
    if (!result.contains(u','))
        result += u",00"_s;
    if (TrimControl(result) == u","_s)
        result = u"0,00"_s;
    if (result.startsWith(u','))
        result = u'0' + TrimControl(result);
    if (result.endsWith(u','))
        result = TrimControl(result) + u"00"_s;
    const qsizetype size = result.size();
    if (size >= 2 && result[size - 2] == u',' && result[size - 1] >= u'0' &&
        result[size - 1] <= u'9')
        result = TrimControl(result) + u'0';
    return result;
}

QString NormalizeAmountText(const QString& text, bool roundToCents) {
    if (TrimControl(text).isEmpty())
        return QString();
    const std::optional<double> number = ParseAmount(text);
    if (!number)
        return u"0,00"_s;
    if (roundToCents)
        return PadAmountText(FormatNumber(Rounder(*number, 2)));
    return PadAmountText(text);
}

QString FormatNumber(double value) {
    if (std::isnan(value))
        return u"NAN"_s;
    if (std::isinf(value))
        return value < 0 ? u"-INF"_s : u"INF"_s;
    if (value == 0)
        return u"0"_s; // also for -0.0
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // Qt writes "1e+20"; keep the exponent short and unsigned unless negative.
        const int exponent = QStringView(text).sliced(e + 1).toInt();
        text = text.left(e) + u'E' + QString::number(exponent);
    }
    text.replace(u'.', u',');
    return text;
}

std::optional<double> ParseAmount(const QString& text) {
    const QString trimmed = TrimControl(text);
    QByteArray bytes(trimmed.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c > 127)
            return std::nullopt;
        bytes[i] = static_cast<char>(c);
    }
    return ParseAmountBytes(bytes);
}

std::optional<double> ParseAmountBytes(QByteArrayView bytes) {
    const QByteArrayView trimmed = TrimControlBytes(bytes);
    // A summary parses the total of every receipt of the year: the whole part and the decimals
    // are read in two tight runs of digits rather than one character at a time through every
    // case. The mantissa keeps only what 15 digits make; past them it is not used.
    const char* p = trimmed.data();
    const char* const stop = p + trimmed.size();
    const bool negative = p != stop && *p == '-';
    p += negative ? 1 : 0;
    quint64 mantissa = 0;
    const char* const whole = p;
    while (p != stop && static_cast<unsigned char>(*p - '0') <= 9) {
        mantissa = mantissa * 10 + quint64(*p - '0');
        ++p;
    }
    int digits = int(p - whole);
    int decimals = 0;
    if (p != stop && *p == ',') {
        const char* const fraction = ++p;
        while (p != stop && static_cast<unsigned char>(*p - '0') <= 9) {
            mantissa = mantissa * 10 + quint64(*p - '0');
            ++p;
        }
        decimals = int(p - fraction);
        digits += decimals;
    }
    if (p != stop || digits == 0)
        return std::nullopt;
    // Up to 15 digits the digits are a whole number below 2^53 and ten to the decimals is
    // exact too, so one division rounds the quotient once, to the double the standard parser
    // gives: the totals of a year's receipts take this way.
    if (digits <= 15) {
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double magnitude = double(mantissa) / kPowersOfTen[decimals];
        return negative ? -magnitude : magnitude;
    }

    // Longer numbers go to the standard parser, with "." for the comma.
    QByteArray plain = trimmed.toByteArray();
    plain.replace(',', '.');
    double value = 0;
    const char* const end = plain.constData() + plain.size();
    const auto [last, error] =
        std::from_chars(plain.constData(), end, value, std::chars_format::fixed);
    if (error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

QString FormatAmount(double value) {
    return PadAmountText(FormatNumber(Rounder(value, 2)));
}

QString UpperAsciiLetters(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return text;
}

QString LowerAsciiLetters(QString text) {
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

QString JoinedWords(const QString& first, const QString& second) {
    return (first.trimmed() + u' ' + second.trimmed()).trimmed();
}

} // namespace tavoredo
