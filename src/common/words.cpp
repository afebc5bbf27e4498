#include "common/words.h"

#include <QStringView>

#include <array>

namespace tavoredo {

namespace {

constexpr std::array<QStringView, 10> kUnits = {u"",       u"uno", u"due",   u"tre",  u"quattro",
                                                u"cinque", u"sei", u"sette", u"otto", u"nove"};

constexpr std::array<QStringView, 10> kTeens = {
    u"dieci",    u"undici", u"dodici",      u"tredici",  u"quattordici",
    u"quindici", u"sedici", u"diciassette", u"diciotto", u"diciannove"};

// Indexed by the tens digit; 0 and 1 are never used.
constexpr std::array<QStringView, 10> kTens = {u"",         u"",          u"venti",    u"trenta",
                                               u"quaranta", u"cinquanta", u"sessanta", u"settanta",
                                               u"ottanta",  u"novanta"};

constexpr std::array<QStringView, 10> kTensEndingInOne = {
    u"",           u"",           u"ventuno",   u"trentuno", u"quarantuno", u"cinquantuno",
    u"sessantuno", u"settantuno", u"ottantuno", u"novantuno"};

constexpr std::array<QStringView, 10> kHundreds = {
    u"",         u"cento",      u"duecento",  u"trecento", u"quattrocento", u"cinquecento",
    u"seicento", u"settecento", u"ottocento", u"novecento"};

constexpr quint64 kThousand = 1000;
constexpr quint64 kMillion = kThousand * kThousand;
constexpr quint64 kBillion = kMillion * kThousand;

// A group of three digits scaled by a group word: nothing for 0, the fixed singular form for 1,
// otherwise the words followed by the plural ending.
QString scaledGroup(const QString& words, QStringView one, QStringView plural) {
    if (words.isEmpty())
        return {};
    if (words == u"uno")
        return one.toString();
    return QString(words).append(plural);
}

// Words of n below a million: the thousands group, then the units group.
QString belowAMillion(quint64 n) {
    const QString units = IntToStrFinoA999(int(n % kThousand));
    return scaledGroup(IntToStrFinoA999(int(n / kThousand)), u"mille", u"mila") + units;
}

} // namespace

QString IntToStrFinoA999(int n) {
    if (n < 0 || n > 999)
        return {};
    const int hundreds = n / 100;
    const int tens = (n / 10) % 10;
    const int units = n % 10;

    QString text = kUnits[units].toString();
    if (tens == 1)
        text = kTeens[units].toString();
    else if (tens >= 2 && units == 1)
        text = kTensEndingInOne[tens].toString();
    else if (tens >= 2)
        text.prepend(kTens[tens]);
    text.prepend(kHundreds[hundreds]);
    return text;
}

QString NumeroToStringa(qint64 amountTenThousandths) {
    const bool negative = amountTenThousandths < 0;
    // Unsigned, so that the most negative amount has an absolute value too.
    const quint64 absolute =
        negative ? 0 - quint64(amountTenThousandths) : quint64(amountTenThousandths);
    const quint64 euros = absolute / 10000;
    const quint64 fraction = absolute % 10000;

    // Cents: the fraction times 100 rounded half to even. A fraction of 0,9950 or more gives
    // 100 cents, written "cento centesimi"; nothing is carried into the euros.
    quint64 cents = fraction / 100;
    const quint64 rest = fraction % 100;
    if (rest > 50 || (rest == 50 && cents % 2 == 1))
        ++cents;

    QString text;
    if (euros == 0) {
        text = QStringLiteral("zero");
    } else {
        // Groups of three digits from units up to thousands of millions. From 10^12 euros on
        // the count of miliardi simply goes on in thousands ("millemiliardi",
        // "duemilacinquecentomiliardi"), as Italian names such amounts; that reaches the largest
        // amount the money type holds, and the receipt card never comes near it.
        text = scaledGroup(belowAMillion(euros / kBillion), u"unmiliardo", u"miliardi") +
               scaledGroup(IntToStrFinoA999(int((euros / kMillion) % kThousand)), u"unmilione",
                           u"milioni") +
               belowAMillion(euros % kMillion);
    }
    if (cents != 0)
        text += QStringLiteral(" e ") + IntToStrFinoA999(int(cents)) + QStringLiteral(" centesimi");
    if (negative)
        text.prepend(u"- ");
    return text.toUpper();
}

} // namespace tavoredo
