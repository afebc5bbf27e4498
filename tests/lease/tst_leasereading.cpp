#include "lease/leasecard.h"

#include "lease/leasefacts.h"

#include <QTest>

using namespace tavoredo;
using namespace tavoredo::lease;

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(tavoredo::lease::DateReading::Kind)
Q_DECLARE_METATYPE(tavoredo::lease::LeaseScheme)
Q_DECLARE_METATYPE(tavoredo::lease::PropertyUse)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestLeaseReading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dates_data() {
        using Kind = DateReading::Kind;
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QDate>("date");
        const QDate march1(2024, 3, 1);
        QTest::newRow("slashes, no zeros") << u"1/3/2024"_s << Kind::Day << march1;
        QTest::newRow("dashes") << u"01-03-2024"_s << Kind::Day << march1;
        QTest::newRow("dots") << u"01.03.2024"_s << Kind::Day << march1;
        QTest::newRow("blanks round the parts") << u" 1 / 3 / 2024 "_s << Kind::Day << march1;
        QTest::newRow("month name") << u"1 marzo 2024"_s << Kind::Day << march1;
        QTest::newRow("ordinal, capital") << u"1° Marzo 2024"_s << Kind::Day << march1;
        QTest::newRow("short month name") << u"1 mar. 2024"_s << Kind::Day << march1;
        QTest::newRow("year first") << u"2024-03-01"_s << Kind::Day << march1;
        QTest::newRow("29 February of a leap year")
            << u"29/02/2024"_s << Kind::Day << QDate(2024, 2, 29);
        QTest::newRow("month and year") << u"marzo 2024"_s << Kind::MonthOnly << march1;
        QTest::newRow("month number and year") << u"03/2024"_s << Kind::MonthOnly << march1;
        QTest::newRow("empty") << u"  "_s << Kind::Empty << QDate();
        QTest::newRow("no year") << u"1/3"_s << Kind::NoYear << QDate();
        QTest::newRow("no year, month name") << u"1 marzo"_s << Kind::NoYear << QDate();
        QTest::newRow("two-digit year") << u"1/3/24"_s << Kind::ShortYear << QDate();
        QTest::newRow("day that does not exist") << u"31/02/2024"_s << Kind::Unreadable << QDate();
        QTest::newRow("29 February of another year")
            << u"29/02/2023"_s << Kind::Unreadable << QDate();
        QTest::newRow("mixed separators") << u"1/3-2024"_s << Kind::Unreadable << QDate();
        QTest::newRow("not a month") << u"primavera 2024"_s << Kind::Unreadable << QDate();
        QTest::newRow("words") << u"da definire"_s << Kind::Unreadable << QDate();
    }
    void dates() {
        QFETCH(QString, text);
        QFETCH(DateReading::Kind, kind);
        QFETCH(QDate, date);
        const DateReading reading = ReadDate(text);
        QCOMPARE(reading.kind, kind);
        QCOMPARE(reading.date, date);
    }

    // A month without its day is named as what is missing, never taken as the 1st.
    void missingDayNamesWhatIsMissing() {
        QCOMPARE(MissingDay(ReadDate(u"marzo 2024"_s), u"inizio"_s), u"giorno di inizio"_s);
        QCOMPARE(MissingDay(ReadDate(QString()), u"inizio"_s), u"data di inizio"_s);
        QCOMPARE(MissingDay(ReadDate(u"1 marzo"_s), u"fine"_s), u"anno di fine"_s);
        QVERIFY(MissingDay(ReadDate(u"1/3/24"_s), u"fine"_s).contains(u"quattro cifre"_s));
        QVERIFY(MissingDay(ReadDate(u"boh"_s), u"fine"_s).contains(u"\"boh\""_s));
        QCOMPARE(MissingDay(ReadDate(u"1/3/2024"_s), u"inizio"_s), QString());
    }

    void amounts_data() {
        QTest::addColumn<QString>("euros");
        QTest::addColumn<QString>("cents");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("euros only") << u"9600"_s << QString() << std::optional<qint64>(960000);
        QTest::newRow("two-digit cents") << u"9600"_s << u"05"_s << std::optional<qint64>(960005);
        QTest::newRow("one digit is tenths")
            << u"9600"_s << u"5"_s << std::optional<qint64>(960050);
        QTest::newRow("zero is an amount") << u"0"_s << u"00"_s << std::optional<qint64>(0);
        QTest::newRow("no euros") << QString() << u"50"_s << std::optional<qint64>();
        QTest::newRow("thousands dot") << u"9.600"_s << QString() << std::optional<qint64>();
        QTest::newRow("letters") << u"novemila"_s << QString() << std::optional<qint64>();
        QTest::newRow("letters in cents") << u"12"_s << u"x"_s << std::optional<qint64>();
        QTest::newRow("three-digit cents") << u"12"_s << u"500"_s << std::optional<qint64>();
    }
    void amounts() {
        QFETCH(QString, euros);
        QFETCH(QString, cents);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(ReadAmount(euros, cents), expected);
    }

    void durations_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<LeaseScheme>("scheme");
        QTest::addColumn<int>("firstYears");
        QTest::addColumn<int>("months");
        QTest::newRow("4+4") << u"4+4"_s << LeaseScheme::FreeRent << 4 << 0;
        QTest::newRow("longer first term") << u"6 + 4 anni"_s << LeaseScheme::FreeRent << 6 << 0;
        QTest::newRow("3+2") << u"3 + 2"_s << LeaseScheme::AgreedRent << 3 << 0;
        QTest::newRow("6+6") << u"anni 6+6"_s << LeaseScheme::Commercial << 6 << 0;
        QTest::newRow("9+9") << u"9+9"_s << LeaseScheme::Hotel << 9 << 0;
        QTest::newRow("no such scheme") << u"2+2"_s << LeaseScheme::Unknown << 2 << 0;
        QTest::newRow("transitory")
            << u"Transitorio 18 mesi"_s << LeaseScheme::Transitory << 0 << 18;
        QTest::newRow("students") << u"studenti universitari"_s << LeaseScheme::Students << 0 << 0;
        QTest::newRow("years only") << u"4 anni"_s << LeaseScheme::Unknown << 0 << 48;
        QTest::newRow("empty") << QString() << LeaseScheme::Unknown << 0 << 0;
    }
    void durations() {
        QFETCH(QString, text);
        QFETCH(LeaseScheme, scheme);
        QFETCH(int, firstYears);
        QFETCH(int, months);
        LeaseFacts facts;
        ReadDuration(text, facts);
        QCOMPARE(facts.scheme, scheme);
        QCOMPARE(facts.firstTermYears, firstYears);
        QCOMPARE(facts.termMonths, months);
    }

    void uses_data() {
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QString>("category");
        QTest::addColumn<PropertyUse>("use");
        QTest::newRow("dwelling") << QString() << u"A/2"_s << PropertyUse::Residential;
        QTest::newRow("office A/10") << QString() << u"A10"_s << PropertyUse::Instrumental;
        QTest::newRow("shop") << QString() << u"c/1"_s << PropertyUse::Instrumental;
        QTest::newRow("category decides over the type")
            << u"L1"_s << u"C/6"_s << PropertyUse::Instrumental;
        QTest::newRow("type without category") << u"L2"_s << QString() << PropertyUse::Residential;
        QTest::newRow("instrumental type") << u"s2"_s << QString() << PropertyUse::Instrumental;
        QTest::newRow("farm land") << u"T1"_s << QString() << PropertyUse::RuralLand;
        QTest::newRow("other land") << u"T3"_s << QString() << PropertyUse::OtherLand;
        QTest::newRow("unit being built") << QString() << u"F/3"_s << PropertyUse::Unknown;
        QTest::newRow("nothing") << QString() << QString() << PropertyUse::Unknown;
    }
    void uses() {
        QFETCH(QString, typeCode);
        QFETCH(QString, category);
        QFETCH(PropertyUse, use);
        QCOMPARE(UseOf(typeCode, category), use);
    }

    // The card's fields end up where the rules look for them.
    void readsTheCard() {
        const LeaseFacts facts = LeaseOfCard({
            {u"txtDurataDAL"_s, u"1/3/2024"_s},
            {u"txtDurataAL"_s, u"marzo 2028"_s},
            {u"txtDataStipula"_s, u"1 feb 2024"_s}, // the box holds 10 characters
            {u"txtImpCanone"_s, u"9000"_s},
            {u"txtCentCanone"_s, u"50"_s},
            {u"txtDurataCon"_s, u"3+2"_s},
            {u"txtTipoContratto"_s, u"l2"_s},
            {u"txtCategoria01"_s, u"A/3"_s},
            {u"chkCedSi01"_s, u"No"_s},
            {u"chkCedNo01"_s, u"Sì"_s},
            {u"txtCodContratto"_s, u"TXX243T012345000"_s},
            {u"txtCodUff"_s, u"TXX"_s},
        });
        QCOMPARE(facts.start.date, QDate(2024, 3, 1));
        QCOMPARE(facts.end.kind, DateReading::Kind::MonthOnly);
        QCOMPARE(facts.signedOn.date, QDate(2024, 2, 1));
        QCOMPARE(facts.yearlyRent, std::optional<Cents>(900050));
        QCOMPARE(facts.rentText, u"9000,50"_s);
        QCOMPARE(facts.scheme, LeaseScheme::AgreedRent);
        QCOMPARE(facts.use, PropertyUse::Residential);
        QVERIFY(facts.agreedRentBase);
        QVERIFY(!facts.vatContract);
        QVERIFY(!facts.flatRateTax);
        QVERIFY(!facts.flatRateBothWays);
        QCOMPARE(facts.contractCode, u"TXX243T012345000"_s);
        QCOMPARE(facts.office, u"TXX"_s);

        QVERIFY(LeaseOfCard({{u"chkCedSi01"_s, u"Sì"_s}}).flatRateTax);
        QVERIFY(
            LeaseOfCard({{u"chkCedSi01"_s, u"Sì"_s}, {u"chkCedNo01"_s, u"Sì"_s}}).flatRateBothWays);
        QVERIFY(LeaseOfCard({{u"chkContrIva"_s, u"Sì"_s}}).vatContract);
        QVERIFY(LeaseOfCard({{u"txtTipoContratto"_s, u"S2"_s}}).vatContract);
    }
};

QTEST_GUILESS_MAIN(TestLeaseReading)
#include "tst_leasereading.moc"
