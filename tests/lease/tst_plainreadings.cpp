// The dates, durations and cadastral categories read without the patterns give what the patterns
// give: each text of the tables, and every text made of digits and separators up to six
// characters, goes through ReadDate, ReadDuration and UseOf and through the patterns themselves.
#include "lease/leasefacts.h"

#include <QRegularExpression>
#include <QTest>

using namespace tavoredo;
using namespace tavoredo::lease;

using namespace Qt::StringLiterals;

namespace {

// What the first pattern of a date reads (a day, a month and a year of digits, one kind of
// separator); nothing when it does not match, and then the other patterns decide.
std::optional<std::pair<DateReading::Kind, QDate>> PatternNumbers(const QString& trimmed) {
    static const QRegularExpression numbers(
        uR"(^(\d{1,2})\s*([/.\-])\s*(\d{1,2})\s*\2\s*(\d+)$)"_s);
    const auto m = numbers.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    const QString year = m.captured(4);
    if (year.size() == 2)
        return std::pair(DateReading::Kind::ShortYear, QDate());
    if (year.size() != 4)
        return std::pair(DateReading::Kind::Unreadable, QDate());
    const QDate day(year.toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    return day.isValid() ? std::pair(DateReading::Kind::Day, day)
                         : std::pair(DateReading::Kind::Unreadable, QDate());
}

int PatternMonths(const QString& lower) {
    static const QRegularExpression months(uR"((\d{1,3})\s*mes)"_s);
    static const QRegularExpression years(uR"((\d{1,2})\s*ann)"_s);
    if (const auto m = months.match(lower); m.hasMatch())
        return m.captured(1).toInt();
    if (const auto y = years.match(lower); y.hasMatch())
        return 12 * y.captured(1).toInt();
    return 0;
}

std::optional<std::pair<int, int>> PatternTerms(const QString& lower) {
    static const QRegularExpression plus(uR"((\d{1,2})\s*\+\s*(\d{1,2}))"_s);
    const auto m = plus.match(lower);
    if (!m.hasMatch())
        return std::nullopt;
    return std::pair(m.captured(1).toInt(), m.captured(2).toInt());
}

// The cadastral group and whether its number is 10, as the pattern reads a category.
std::optional<std::pair<QChar, bool>> PatternCategory(QString category) {
    category = category.trimmed().toUpper();
    category.remove(u'/');
    category.remove(u' ');
    static const QRegularExpression cadastral(uR"(^([A-F])0*(\d{1,2})$)"_s);
    const auto m = cadastral.match(category);
    if (!m.hasMatch())
        return std::nullopt;
    return std::pair(m.captured(1).at(0), m.captured(2) == u"10"_s);
}

PropertyUse UseOfCategory(const std::optional<std::pair<QChar, bool>>& category) {
    if (!category || category->first == u'F')
        return PropertyUse::Unknown;
    if (category->first == u'A')
        return category->second ? PropertyUse::Instrumental : PropertyUse::Residential;
    return PropertyUse::Instrumental;
}

// Every text of up to `length` characters from the alphabet.
QStringList Texts(QStringView alphabet, int length) {
    QStringList texts{QString()};
    QStringList last{QString()};
    for (int i = 0; i < length; ++i) {
        QStringList next;
        for (const QString& text : last)
            for (QChar c : alphabet)
                next << text + c;
        texts << next;
        last = next;
    }
    return texts;
}

} // namespace

class TestPlainReadings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dates_data() {
        QTest::addColumn<QString>("text");
        for (const QString& text :
             {u"1/3/2024"_s,       u"01/03/2024"_s,    u"1-3-2024"_s,
              u"1.3.2024"_s,       u"31/12/1999"_s,    u"29/02/2024"_s,
              u"29/02/2023"_s,     u"31/04/2024"_s,    u"0/3/2024"_s,
              u"1/0/2024"_s,       u"1/13/2024"_s,     u"00/00/0000"_s,
              u"1/3/24"_s,         u"1/3/202"_s,       u"1/3/02024"_s,
              u"1/3/0001"_s,       u"001/3/2024"_s,    u"1/003/2024"_s,
              u"1/3/"_s,           u"/3/2024"_s,       u"1//2024"_s,
              u"1/3-2024"_s,       u"1-3/2024"_s,      u"1 /3/2024"_s,
              u"1/ 3 /2024"_s,     u" 1/3/2024 "_s,    u"\t1/3/2024\r"_s,
              u"1/3/2024."_s,      u"1/3/2024/5"_s,    u"1/3"_s,
              u"03/2024"_s,        u"2024-03-01"_s,    u"2024/03/01"_s,
              u"1\u00a0/3/2024"_s, u"\u0661/3/2024"_s, u"1/3/\u0662\u0660\u0662\u0664"_s,
              u"1x3x2024"_s,       u"1 marzo 2024"_s})
            QTest::newRow(qPrintable(text)) << text;
        // Every text of digits and separators up to six characters.
        for (const QString& text : Texts(u"10/.-", 6))
            QTest::newRow(qPrintable(u"made: "_s + text)) << text;
    }
    void dates() {
        QFETCH(QString, text);
        const DateReading reading = ReadDate(text);
        const QString trimmed = [&] {
            qsizetype from = 0;
            qsizetype to = text.size();
            while (from < to && text[from].unicode() <= 32)
                ++from;
            while (to > from && text[to - 1].unicode() <= 32)
                --to;
            return text.mid(from, to - from);
        }();
        QCOMPARE(reading.text, trimmed);
        if (const auto pattern = PatternNumbers(trimmed)) {
            QCOMPARE(reading.kind, pattern->first);
            QCOMPARE(reading.date, pattern->second);
        }
    }

    void terms_data() {
        QTest::addColumn<QString>("text");
        for (const QString& text :
             {u"4+4"_s, u"3+2"_s, u"6+6"_s, u"9+9"_s, u"12+12"_s, u"4+456"_s, u"123+4"_s, u"+4"_s,
              u"4+"_s, u"4++4"_s, u"4 + 4"_s, u"4+4 anni"_s, u"anni 6+6"_s, u"\u0664+4"_s,
              u"04+04"_s, u"0+0"_s})
            QTest::newRow(qPrintable(text)) << text;
        for (const QString& text : Texts(u"14+", 5))
            QTest::newRow(qPrintable(u"made: "_s + text)) << text;
    }
    void terms() {
        QFETCH(QString, text);
        LeaseFacts facts;
        ReadDuration(text, facts);
        const std::optional<std::pair<int, int>> pattern = PatternTerms(text);
        QCOMPARE(facts.firstTermYears, pattern ? pattern->first : 0);
        QCOMPARE(facts.renewalYears, pattern ? pattern->second : 0);
    }

    void termsInMonths_data() {
        QTest::addColumn<QString>("text");
        for (const QString& text :
             {u"transitorio 18 mesi"_s, u"18mesi"_s, u"18 \t mesi"_s, u"1234 mesi"_s, u"123 mesi"_s,
              u"0018 mesi"_s, u"12 anni"_s, u"123 anni"_s, u"4 anni 6 mesi"_s, u"mesi 18"_s,
              u"18 me"_s, u"18\u00a0mesi"_s, u"\u0661\u0668 mesi"_s, u"transitorio"_s,
              u"1 mese e 3 anni"_s})
            QTest::newRow(qPrintable(text)) << text;
        for (const QString& text : Texts(u"12 m", 5))
            QTest::newRow(qPrintable(u"made: "_s + text + u"es"_s)) << text + u"es"_s;
        for (const QString& text : Texts(u"12 a", 5))
            QTest::newRow(qPrintable(u"made: "_s + text + u"nn"_s)) << text + u"nn"_s;
    }
    void termsInMonths() {
        QFETCH(QString, text);
        LeaseFacts facts;
        ReadDuration(text, facts);
        QCOMPARE(facts.termMonths, PatternMonths(text));
    }

    void categories_data() {
        QTest::addColumn<QString>("category");
        for (const QString& text :
             {u"A/2"_s,      u"A2"_s,       u"A02"_s,  u"A/10"_s, u"A010"_s, u"A0010"_s,
              u"A100"_s,     u"A0"_s,       u"A00"_s,  u"A000"_s, u"A"_s,    u"a/3"_s,
              u"C/1"_s,      u"F/3"_s,      u"G/1"_s,  u"A/2 "_s, u"A 10"_s, u"A/1/0"_s,
              u"A/\u0662"_s, u"\u00c0/2"_s, u"A/2x"_s, u"/A2"_s,  u"10"_s})
            QTest::newRow(qPrintable(text)) << text;
        for (const QString& text : Texts(u"A10/", 5))
            QTest::newRow(qPrintable(u"made: "_s + text)) << text;
    }
    void categories() {
        // Without a type code the category alone decides.
        QFETCH(QString, category);
        QCOMPARE(UseOf(QString(), category), UseOfCategory(PatternCategory(category)));
    }
};

QTEST_GUILESS_MAIN(TestPlainReadings)
#include "tst_plainreadings.moc"
