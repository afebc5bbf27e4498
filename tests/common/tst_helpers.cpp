#include "common/clock.h"
#include "common/helpers.h"
#include "storage/windows1252.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
// Exact comparison: a fuzzy compare would hide the one-cent faults rounding is about.
void verifyExactly(double actual, double expected) {
    QVERIFY2(
        actual == expected,
        qPrintable(u"actual %1, expected %2"_s.arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}
} // namespace

class TestHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Clock::reset(); }

    void leftStr_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint16>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << u"abc"_s << quint16(0) << QString();
        QTest::newRow("part") << u"abc"_s << quint16(2) << u"ab"_s;
        QTest::newRow("longer than text") << u"abc"_s << quint16(5) << u"abc"_s;
        QTest::newRow("empty text") << QString() << quint16(3) << QString();
    }
    void leftStr() {
        QFETCH(QString, text);
        QFETCH(quint16, count);
        QFETCH(QString, expected);
        QCOMPARE(LeftStr(text, count), expected);
    }

    void rightStr_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint16>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << u"abc"_s << quint16(0) << QString();
        QTest::newRow("part") << u"abc"_s << quint16(2) << u"bc"_s;
        QTest::newRow("longer than text") << u"abc"_s << quint16(5) << u"abc"_s;
    }
    void rightStr() {
        QFETCH(QString, text);
        QFETCH(quint16, count);
        QFETCH(QString, expected);
        QCOMPARE(RightStr(text, count), expected);
    }

    void midStr_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint16>("start");
        QTest::addColumn<quint16>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("month of a date") << u"01/02/2024"_s << quint16(4) << quint16(2) << u"02"_s;
        QTest::newRow("year of a date") << u"01/02/2024"_s << quint16(7) << quint16(4) << u"2024"_s;
        QTest::newRow("start 1") << u"abc"_s << quint16(1) << quint16(2) << u"ab"_s;
        QTest::newRow("start 0 counts as 1") << u"abc"_s << quint16(0) << quint16(2) << u"ab"_s;
        QTest::newRow("count past end") << u"abc"_s << quint16(3) << quint16(5) << u"c"_s;
        QTest::newRow("start just past end") << u"abc"_s << quint16(4) << quint16(1) << QString();
        QTest::newRow("start far past end") << u"abc"_s << quint16(7) << quint16(2) << QString();
        QTest::newRow("largest arguments")
            << u"abc"_s << quint16(65535) << quint16(65535) << QString();
        QTest::newRow("count 0") << u"abc"_s << quint16(2) << quint16(0) << QString();
    }
    void midStr() {
        QFETCH(QString, text);
        QFETCH(quint16, start);
        QFETCH(quint16, count);
        QFETCH(QString, expected);
        QCOMPARE(MidStr(text, start, count), expected);
    }

    void isStrANumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("all digits") << u"0123456789"_s << true;
        QTest::newRow("leading blank") << u" 12"_s << false;
        QTest::newRow("trailing blank") << u"12 "_s << false;
        QTest::newRow("minus") << u"-1"_s << false;
        QTest::newRow("plus") << u"+1"_s << false;
        QTest::newRow("comma") << u"1,5"_s << false;
        QTest::newRow("dot") << u"1.5"_s << false;
        QTest::newRow("letter") << u"12a"_s << false;
        QTest::newRow("non-ASCII digits") << u"\u0661\u0662"_s << false;
    }
    void isStrANumber() {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsStrANumber(text), expected);
    }

    void isDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("expected");
        const QDate today(2026, 12, 14);
        QTest::newRow("full date") << u"05/03/2024"_s << today << true;
        QTest::newRow("one-digit day and month") << u"5/3/2024"_s << today << true;
        QTest::newRow("four-digit day and month") << u"0005/0003/2024"_s << today << true;
        QTest::newRow("31 February") << u"31/02/2024"_s << today << false;
        QTest::newRow("29 February, leap year") << u"29/02/2024"_s << today << true;
        QTest::newRow("29 February, common year") << u"29/02/2023"_s << today << false;
        QTest::newRow("31 April") << u"31/04/2024"_s << today << false;
        QTest::newRow("day 0") << u"0/3/2024"_s << today << false;
        QTest::newRow("month 13") << u"1/13/2024"_s << today << false;
        QTest::newRow("dots") << u"05.03.2024"_s << today << false;
        QTest::newRow("dashes") << u"05-03-2024"_s << today << false;
        QTest::newRow("blanks before numbers and separators") << u" 5 / 3 /2024"_s << today << true;
        QTest::newRow("blank inside a number") << u"1 5/3/2024"_s << today << false;
        QTest::newRow("tab is not a blank") << u"\t5/3/2024"_s << today << false;
        QTest::newRow("trailing blanks") << u"5/3/2024   "_s << today << true;
        QTest::newRow("trailing separator") << u"5/3/2024/"_s << today << true;
        QTest::newRow("trailing separator and blanks") << u"5/3/2024 /  "_s << today << true;
        QTest::newRow("two trailing separators") << u"5/3/2024//"_s << today << false;
        QTest::newRow("fourth number") << u"5/3/2024/1"_s << today << false;
        QTest::newRow("trailing letter") << u"5/3/2024 x"_s << today << false;
        QTest::newRow("five-digit year") << u"5/3/02024"_s << today << false;
        QTest::newRow("sign") << u"-5/3/2024"_s << today << false;
        QTest::newRow("empty") << QString() << today << false;
        QTest::newRow("blanks") << u"   "_s << today << false;
        QTest::newRow("one number") << u"5"_s << today << false;
        QTest::newRow("one number and separator") << u"5/"_s << today << false;
        QTest::newRow("empty day") << u"/3/2024"_s << today << false;
        QTest::newRow("empty month") << u"5//2024"_s << today << false;

        // Two numbers: day and month of the current year.
        QTest::newRow("day and month") << u"5/3"_s << today << true;
        QTest::newRow("day and month, trailing separator") << u"5/3/ "_s << today << true;
        QTest::newRow("29/02, common current year") << u"29/02"_s << today << false;
        QTest::newRow("29/02, leap current year") << u"29/02"_s << QDate(2024, 6, 1) << true;

        // Years of one or two digits fall in the hundred years from 50 years back; 2000 is a
        // leap year, 1900 and 2100 are not.
        QTest::newRow("two-digit year") << u"05/03/24"_s << today << true;
        QTest::newRow("00 in 2026 is 2000") << u"29/02/00"_s << today << true;
        QTest::newRow("0 in 2026 is 2000") << u"29/2/0"_s << today << true;
        QTest::newRow("00 in 2050 is 2000") << u"29/02/00"_s << QDate(2050, 12, 31) << true;
        QTest::newRow("00 in 2051 is 2100") << u"29/02/00"_s << QDate(2051, 1, 1) << false;
        QTest::newRow("00 in 1950 is 1900") << u"29/02/00"_s << QDate(1950, 6, 1) << false;
        QTest::newRow("00 in 1951 is 2000") << u"29/02/00"_s << QDate(1951, 1, 1) << true;

        // Three and four digits are taken as written.
        QTest::newRow("three-digit year 100") << u"29/02/100"_s << today << false;
        QTest::newRow("three-digit year 024") << u"29/02/024"_s << today << true;
        QTest::newRow("year 0000") << u"1/1/0000"_s << today << false;
        QTest::newRow("year 000") << u"1/1/000"_s << today << false;
        QTest::newRow("year 9999") << u"31/12/9999"_s << today << true;
    }
    void isDate() {
        QFETCH(QString, text);
        QFETCH(QDate, today);
        QFETCH(bool, expected);
        Clock::setFixed(QDateTime(today, QTime(12, 0)));
        QCOMPARE(IsDate(text), expected);
    }

    void rounder_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint32>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up") << 0.5 << 0 << 1.0;
        QTest::newRow("2.5") << 2.5 << 0 << 3.0;
        QTest::newRow("cents") << 1234.5678 << 2 << 1234.57;
        QTest::newRow("2.675 lies below the half") << 2.675 << 2 << 2.67;
        QTest::newRow("12.125 is exact, so up") << 12.125 << 2 << 12.13;
        QTest::newRow("one decimal") << 0.05 << 1 << 0.1;
        QTest::newRow("four decimals, exact half") << 1.03125 << 4 << 1.0313;
        QTest::newRow("already rounded") << 1234.5678 << 4 << 1234.5678;
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << 2 << 0.3;
        QTest::newRow("negative half goes up") << -2.5 << 0 << -2.0;
        QTest::newRow("-1.5") << -1.5 << 0 << -1.0;
        QTest::newRow("negative below half goes down") << -2.6 << 0 << -3.0;
        QTest::newRow("negative whole unchanged") << -30.0 << 2 << -30.0;
        QTest::newRow("negative cents") << -1.005 << 2 << -1.0;
        QTest::newRow("negative decimals round to whole") << 1234.5678 << -2 << 1235.0;
    }
    void rounder() {
        QFETCH(double, value);
        QFETCH(qint32, decimals);
        QFETCH(double, expected);
        verifyExactly(Rounder(value, decimals), expected);
    }

    void intPow_data() {
        QTest::addColumn<qint32>("base");
        QTest::addColumn<qint16>("exponent");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("exponent 0") << 7 << qint16(0) << 1;
        QTest::newRow("zero to the 0") << 0 << qint16(0) << 1;
        QTest::newRow("2^10") << 2 << qint16(10) << 1024;
        QTest::newRow("negative base") << -2 << qint16(3) << -8;
        QTest::newRow("10^9 fits") << 10 << qint16(9) << 1000000000;
        QTest::newRow("10^10 wraps") << 10 << qint16(10) << 1410065408;
        QTest::newRow("3^21 wraps") << 3 << qint16(21) << 1870418611;
        QTest::newRow("2^31 wraps to the minimum")
            << 2 << qint16(31) << std::numeric_limits<qint32>::min();
        QTest::newRow("2^32 wraps to 0") << 2 << qint16(32) << 0;
        QTest::newRow("-1, largest exponent") << -1 << qint16(32767) << -1;
    }
    void intPow() {
        QFETCH(qint32, base);
        QFETCH(qint16, exponent);
        QFETCH(qint32, expected);
        QCOMPARE(IntPow(base, exponent), expected);
        if (base == 10)
            QCOMPARE(IntPow10(exponent), expected);
    }

    void padAmountText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no comma") << u"12"_s << u"12,00"_s;
        QTest::newRow("negative, no comma") << u"-5"_s << u"-5,00"_s;
        QTest::newRow("leading comma") << u",5"_s << u"0,50"_s;
        QTest::newRow("trailing comma") << u"5,"_s << u"5,00"_s;
        QTest::newRow("trailing comma after blank") << u" 5,"_s << u"5,00"_s;
        QTest::newRow("one decimal") << u"12,3"_s << u"12,30"_s;
        QTest::newRow("two decimals") << u"12,50"_s << u"12,50"_s;
        QTest::newRow("three decimals stay") << u"12,345"_s << u"12,345"_s;
        QTest::newRow("only comma") << u","_s << u"0,00"_s;
        QTest::newRow("blanks around comma") << u" , "_s << u"0,00"_s;
        QTest::newRow("empty") << QString() << u"0,00"_s;
    }
    void padAmountText() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PadAmountText(text), expected);
    }

    void normalizeAmountText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("roundToCents");
        QTest::addColumn<QString>("expected");
        // Outcomes that do not depend on rounding, checked in both modes.
        for (const bool round : {false, true}) {
            auto add = [round](const char* name, const QString& text, const QString& expected) {
                QTest::addRow("%s, %s", name, round ? "rounded" : "as typed")
                    << text << round << expected;
            };
            add("dot", u"1.000"_s, u"0,00"_s);
            add("letters", u"abc"_s, u"0,00"_s);
            add("minus inside", u"1-2"_s, u"0,00"_s);
            add("only comma", u","_s, u"0,00"_s);
            add("whole", u"7"_s, u"7,00"_s);
            add("one decimal", u"12,5"_s, u"12,50"_s);
            add("leading comma", u",5"_s, u"0,50"_s);
            add("trailing comma", u"12,"_s, u"12,00"_s);
            add("negative", u"-30"_s, u"-30,00"_s);
            add("blanks", u"   "_s, QString());
            add("empty", QString(), QString());
        }
    }
    void normalizeAmountText() {
        QFETCH(QString, text);
        QFETCH(bool, roundToCents);
        QFETCH(QString, expected);
        QCOMPARE(NormalizeAmountText(text, roundToCents), expected);
    }

    void normalizeAmountTextRounding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asTyped");
        QTest::addColumn<QString>("rounded");
        QTest::newRow("exact half cent") << u"12,125"_s << u"12,125"_s << u"12,13"_s;
        QTest::newRow("half cent below the double") << u"2,675"_s << u"2,675"_s << u"2,67"_s;
        QTest::newRow("three decimals") << u"3,456"_s << u"3,456"_s << u"3,46"_s;
        QTest::newRow("leading zeros") << u"007"_s << u"007,00"_s << u"7,00"_s;
        QTest::newRow("trailing zeros") << u"0,100"_s << u"0,100"_s << u"0,10"_s;
    }
    void normalizeAmountTextRounding() {
        QFETCH(QString, text);
        QFETCH(QString, asTyped);
        QFETCH(QString, rounded);
        QCOMPARE(NormalizeAmountText(text, false), asTyped);
        QCOMPARE(NormalizeAmountText(text, true), rounded);
    }

    void parseAmount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << u"12"_s << true << 12.0;
        QTest::newRow("negative decimal") << u"-12,5"_s << true << -12.5;
        QTest::newRow("leading comma") << u",5"_s << true << 0.5;
        QTest::newRow("negative leading comma") << u"-,5"_s << true << -0.5;
        QTest::newRow("trailing comma") << u"5,"_s << true << 5.0;
        QTest::newRow("blanks around") << u" 12,5\t "_s << true << 12.5;
        QTest::newRow("tenth") << u"0,1"_s << true << 0.1;
        QTest::newRow("many digits") << u"1234567890123456789"_s << true << 1234567890123456789.0;
        // Up to 15 digits and beyond, both ways of reading give the nearest double.
        QTest::newRow("15 digits") << u"12345678901,2345"_s << true << 12345678901.2345;
        QTest::newRow("15 digits, all decimals")
            << u"-,123456789012345"_s << true << -0.123456789012345;
        QTest::newRow("16 digits") << u"1234567890,123456"_s << true << 1234567890.123456;
        QTest::newRow("negative zero") << u"-0,00"_s << true << -0.0;
        QTest::newRow("dot") << u"1.000"_s << false << 0.0;
        QTest::newRow("dot and comma") << u"1.000,5"_s << false << 0.0;
        QTest::newRow("two commas") << u"1,000,5"_s << false << 0.0;
        QTest::newRow("plus") << u"+5"_s << false << 0.0;
        QTest::newRow("blank after minus") << u"- 5"_s << false << 0.0;
        QTest::newRow("trailing minus") << u"5-"_s << false << 0.0;
        QTest::newRow("blank inside") << u"1 2"_s << false << 0.0;
        QTest::newRow("exponent") << u"1e5"_s << false << 0.0;
        QTest::newRow("currency") << u"12,5 \u20ac"_s << false << 0.0;
        QTest::newRow("only minus") << u"-"_s << false << 0.0;
        QTest::newRow("only comma") << u","_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("beyond a double") << u"1"_s + QString(400, u'0') << false << 0.0;
        // Leading zeros count as digits: 16 of them go to the standard parser.
        QTest::newRow("16 digits, leading zeros") << u"0000000000000012,5"_s << true << 12.5;
        QTest::newRow("15 digits, leading zeros") << u"-00000000000012,5"_s << true << -12.5;
        QTest::newRow("15 nines") << u"999999999999999"_s << true << 999999999999999.0;
        QTest::newRow("cents of the largest") << u"9999999999999,99"_s << true << 9999999999999.99;
        QTest::newRow("negative trailing comma") << u"-5,"_s << true << -5.0;
        QTest::newRow("negative zero, whole") << u" -0 "_s << true << -0.0;
        QTest::newRow("two minus signs") << u"--5"_s << false << 0.0;
        QTest::newRow("minus after comma") << u"5,-1"_s << false << 0.0;
        QTest::newRow("minus and comma") << u"-,"_s << false << 0.0;
        QTest::newRow("two commas, no digits between") << u"1,,5"_s << false << 0.0;
        QTest::newRow("no-break blank") << u"12,5\u00a0"_s << false << 0.0;
        QTest::newRow("control inside") << u"12\t5"_s << false << 0.0;
        QTest::newRow("many decimals") << u"0,000000000000001"_s << true << 1e-15;
        QTest::newRow("17 digits, negative")
            << u"-12345678901234,567"_s << true << -12345678901234.567;
    }
    void parseAmount() {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(double, value);
        const std::optional<double> parsed = ParseAmount(text);
        QCOMPARE(parsed.has_value(), parses);
        if (parsed)
            verifyExactly(*parsed, value);
        // The stored bytes of the same text parse alike.
        const std::optional<double> fromBytes = ParseAmountBytes(Windows1252::encode(text));
        QCOMPARE(fromBytes.has_value(), parses);
        if (fromBytes) {
            verifyExactly(*fromBytes, value);
            QCOMPARE(std::signbit(*fromBytes), std::signbit(value));
        }
    }

    void formatNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one decimal") << 12.5 << u"12,5"_s;
        QTest::newRow("whole") << 12.0 << u"12"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        QTest::newRow("negative zero") << -0.0 << u"0"_s;
        QTest::newRow("negative") << -1234.56 << u"-1234,56"_s;
        QTest::newRow("15 significant digits") << 0.1 + 0.2 << u"0,3"_s;
        QTest::newRow("ten-thousandth") << 0.0001 << u"0,0001"_s;
        QTest::newRow("largest without exponent") << 999999999999999.0 << u"999999999999999"_s;
        QTest::newRow("large") << 1e20 << u"1E20"_s;
        QTest::newRow("small") << 1.5e-7 << u"1,5E-7"_s;
    }
    void formatNumber() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatNumber(value), expected);
    }

    void formatAmount_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << u"0,00"_s;
        QTest::newRow("one decimal") << 12.5 << u"12,50"_s;
        QTest::newRow("two decimals") << 1234.56 << u"1234,56"_s;
        QTest::newRow("rounded to cents") << 1234.5678 << u"1234,57"_s;
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << u"0,30"_s;
        QTest::newRow("negative whole") << -5.0 << u"-5,00"_s;
        QTest::newRow("tiny negative rounds to zero") << -0.001 << u"0,00"_s;
    }
    void formatAmount() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatAmount(value), expected);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
