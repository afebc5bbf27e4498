#include "lease/leasecard.h"

#include "lease/latepayment.h"

#include <QTest>

using namespace tavoredo;
using namespace tavoredo::lease;

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(tavoredo::lease::Status)

class TestLatePayment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 100 euro of a later year's tax paid late: penalty (1509), interest (1510), total. Worked
    // out by the rules and checked against the percentage tables of ecnews.it (30/9/2024) and
    // commercialistatelematico.com (12/2024); legal rate 2.5 % in 2024, 2 % in 2025, 1.6 % in
    // 2026, 365-day years.
    void correction_data() {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QDate>("paidOn");
        QTest::addColumn<int>("daysLate");
        QTest::addColumn<Cents>("penalty");
        QTest::addColumn<Cents>("interest");
        QTest::addColumn<Cents>("total");
        QTest::addColumn<QString>("rule");
        // Deadline 31/1/2025: violation after 1/9/2024, 25 %.
        const QDate due(2025, 1, 31);
        QTest::newRow("10 days: 12.5 % x 10/15 / 10")
            << due << QDate(2025, 2, 10) << 10 << Cents(83) << Cents(5) << Cents(10088)
            << u"12,5 % × 10/15, ridotta a 1/10 (entro 30 giorni)"_s;
        QTest::newRow("14 days") << due << QDate(2025, 2, 14) << 14 << Cents(117) << Cents(8)
                                 << Cents(10125)
                                 << u"12,5 % × 14/15, ridotta a 1/10 (entro 30 giorni)"_s;
        QTest::newRow("15 days, last of the daily cut")
            << due << QDate(2025, 2, 15) << 15 << Cents(125) << Cents(8) << Cents(10133)
            << u"12,5 % × 15/15, ridotta a 1/10 (entro 30 giorni)"_s;
        QTest::newRow("30 days") << due << QDate(2025, 3, 2) << 30 << Cents(125) << Cents(16)
                                 << Cents(10141) << u"12,5 %, ridotta a 1/10 (entro 30 giorni)"_s;
        QTest::newRow("40 days: 12.5 % / 9")
            << due << QDate(2025, 3, 12) << 40 << Cents(139) << Cents(22) << Cents(10161)
            << u"12,5 %, ridotta a 1/9 (entro 90 giorni)"_s;
        QTest::newRow("90 days") << due << QDate(2025, 5, 1) << 90 << Cents(139) << Cents(49)
                                 << Cents(10188) << u"12,5 %, ridotta a 1/9 (entro 90 giorni)"_s;
        QTest::newRow("91 days: 25 % / 8")
            << due << QDate(2025, 5, 2) << 91 << Cents(313) << Cents(50) << Cents(10363)
            << u"25 %, ridotta a 1/8 (entro un anno)"_s;
        QTest::newRow("100 days") << due << QDate(2025, 5, 11) << 100 << Cents(313) << Cents(55)
                                  << Cents(10368) << u"25 %, ridotta a 1/8 (entro un anno)"_s;
        // "Within a year" is by date: 31/1/2026 is the last day of 1/8.
        QTest::newRow("a year to the day")
            << due << QDate(2026, 1, 31) << 365 << Cents(313) << Cents(197) << Cents(10510)
            << u"25 %, ridotta a 1/8 (entro un anno)"_s;
        QTest::newRow("a year and a day")
            << due << QDate(2026, 2, 1) << 366 << Cents(357) << Cents(197) << Cents(10554)
            << u"25 %, ridotta a 1/7 (oltre un anno)"_s;
        // 334 days at 2 % in 2025 and 66 at 1.6 % in 2026: 1.8301 + 0.2893 = 2.1195.
        QTest::newRow("400 days: 25 % / 7, two rates")
            << due << QDate(2026, 3, 7) << 400 << Cents(357) << Cents(212) << Cents(10569)
            << u"25 %, ridotta a 1/7 (oltre un anno)"_s;
        // Deadline 31/7/2024: violation before 1/9/2024, 30 %.
        const QDate old(2024, 7, 31);
        QTest::newRow("old regime, 10 days")
            << old << QDate(2024, 8, 10) << 10 << Cents(100) << Cents(7) << Cents(10107)
            << u"15 % × 10/15, ridotta a 1/10 (entro 30 giorni)"_s;
        QTest::newRow("old regime, 40 days")
            << old << QDate(2024, 9, 9) << 40 << Cents(167) << Cents(27) << Cents(10194)
            << u"15 %, ridotta a 1/9 (entro 90 giorni)"_s;
        QTest::newRow("old regime, 100 days")
            << old << QDate(2024, 11, 8) << 100 << Cents(375) << Cents(68) << Cents(10443)
            << u"30 %, ridotta a 1/8 (entro un anno)"_s;
        // 153 days at 2.5 % in 2024 and 247 at 2 % in 2025.
        QTest::newRow("old regime, 400 days: 1/7 within two years")
            << old << QDate(2025, 9, 4) << 400 << Cents(429) << Cents(240) << Cents(10669)
            << u"30 %, ridotta a 1/7 (entro due anni)"_s;
        // 153 days in 2024, 365 in 2025 and 282 in 2026.
        QTest::newRow("old regime, 800 days: 1/6 beyond")
            << old << QDate(2026, 10, 9) << 800 << Cents(500) << Cents(428) << Cents(10928)
            << u"30 %, ridotta a 1/6 (oltre due anni)"_s;
        // The regime is the one of the deadline: 31/8/2024 is the last day of the old one.
        QTest::newRow("deadline 31/8/2024 keeps 30 %")
            << QDate(2024, 8, 31) << QDate(2024, 9, 10) << 10 << Cents(100) << Cents(7)
            << Cents(10107) << u"15 % × 10/15, ridotta a 1/10 (entro 30 giorni)"_s;
        QTest::newRow("deadline 2/9/2024 has 25 %")
            << QDate(2024, 9, 2) << QDate(2024, 9, 12) << 10 << Cents(83) << Cents(7)
            << Cents(10090) << u"12,5 % × 10/15, ridotta a 1/10 (entro 30 giorni)"_s;
    }
    void correction() {
        QFETCH(QDate, due);
        QFETCH(QDate, paidOn);
        QFETCH(int, daysLate);
        QFETCH(Cents, penalty);
        QFETCH(Cents, interest);
        QFETCH(Cents, total);
        QFETCH(QString, rule);
        const LatePayment late = LatePaymentCorrection(10000, due, paidOn, LateDuty::LaterYear);
        QVERIFY2(late.outcome.computed(), qPrintable(late.outcome.reason));
        QCOMPARE(late.daysLate, daysLate);
        QCOMPARE(late.penalty, std::optional<Cents>(penalty));
        QCOMPARE(late.interest, interest);
        QCOMPARE(late.total, total);
        QCOMPARE(late.penaltyRule, rule);
        QCOMPARE(late.lines.size(), 3);
        QCOMPARE(late.lines[0].code, F24Code::LaterYear);
        QCOMPARE(late.lines[0].amount, Cents(10000));
        QCOMPARE(late.lines[1].code, F24Code::LaterYearPenalty);
        QCOMPARE(late.lines[1].amount, penalty);
        QCOMPARE(late.lines[2].code, F24Code::LaterYearInterest);
        QCOMPARE(late.lines[2].amount, interest);
        QCOMPARE(late.lines[2].referenceYear, due.year());
    }

    // Interest is counted from the day after the deadline to the payment day, one stretch for
    // each calendar year at its rate.
    void interestStretches() {
        const LatePayment late = LatePaymentCorrection(10000, QDate(2025, 1, 31), QDate(2026, 3, 7),
                                                       LateDuty::LaterYear);
        QCOMPARE(late.interestStretches.size(), 2);
        QCOMPARE(late.interestStretches[0].from, QDate(2025, 2, 1));
        QCOMPARE(late.interestStretches[0].to, QDate(2025, 12, 31));
        QCOMPARE(late.interestStretches[0].days, 334);
        QCOMPARE(late.interestStretches[0].basisPoints, 200);
        QCOMPARE(late.interestStretches[1].from, QDate(2026, 1, 1));
        QCOMPARE(late.interestStretches[1].days, 66);
        QCOMPARE(late.interestStretches[1].basisPoints, 160);
    }

    // fiscoetasse.com, 2015: 1 % to 31/12/2014, 0.5 % from 1/1/2015. 100 euro x (1 % x 15 +
    // 0.5 % x 16) / 365 = 0.063. The penalties of a 2014 deadline are not in the tables.
    void interestAcrossTheRateOf2015() {
        const LatePayment late = LatePaymentCorrection(10000, QDate(2014, 12, 16),
                                                       QDate(2015, 1, 16), LateDuty::LaterYear);
        QCOMPARE(late.interest, Cents(6));
        QCOMPARE(late.outcome.status, Status::NotComputed);
        QVERIFY(late.outcome.reason.contains(u"sanzioni non in tabella"_s));
        QVERIFY(!late.penalty);
    }

    // 10,000 euro, 100 days of 2024 at 2.5 %: 68.49 over 365 days, 68.31 over the 366 of 2024.
    void leapYearDivisor() {
        const QDate due(2024, 7, 31);
        const QDate paidOn(2024, 11, 8);
        QCOMPARE(LatePaymentCorrection(1000000, due, paidOn, LateDuty::LaterYear).interest,
                 Cents(6849));
        QCOMPARE(LatePaymentCorrection(1000000, due, paidOn, LateDuty::LaterYear,
                                       InterestDays::ActualYear)
                     .interest,
                 Cents(6831));
    }

    void nothingToCorrect_data() {
        QTest::addColumn<Cents>("tax");
        QTest::addColumn<QDate>("paidOn");
        QTest::addColumn<Status>("status");
        QTest::newRow("paid on the deadline")
            << Cents(10000) << QDate(2025, 1, 31) << Status::NotDue;
        QTest::newRow("paid before it") << Cents(10000) << QDate(2025, 1, 2) << Status::NotDue;
        QTest::newRow("no tax") << Cents(0) << QDate(2025, 3, 1) << Status::NotDue;
        QTest::newRow("no payment day") << Cents(10000) << QDate() << Status::MissingData;
    }
    void nothingToCorrect() {
        QFETCH(Cents, tax);
        QFETCH(QDate, paidOn);
        QFETCH(Status, status);
        const LatePayment late =
            LatePaymentCorrection(tax, QDate(2025, 1, 31), paidOn, LateDuty::LaterYear);
        QCOMPARE(late.outcome.status, status);
        QVERIFY(late.lines.isEmpty());
    }

    // A late first registration: its interest goes under 1508, its penalty is not worked out.
    void firstRegistration() {
        const LatePayment late = LatePaymentCorrection(
            19200, QDate(2025, 3, 31), QDate(2025, 4, 10), LateDuty::FirstRegistration);
        QCOMPARE(late.outcome.status, Status::NotComputed);
        QVERIFY(late.outcome.reason.contains(u"art. 69"_s));
        QVERIFY(!late.penalty);
        QCOMPARE(late.interest, Cents(11)); // 192 x 2 % x 10 / 365 = 0.105
        QCOMPARE(late.lines.size(), 2);
        QCOMPARE(late.lines[0].code, F24Code::FirstRegistration);
        QCOMPARE(late.lines[1].code, F24Code::FirstRegistrationInterest);
        QCOMPARE(late.lines[1].amount, Cents(11));
    }

    // A year of the schedule paid late takes its deadline, code and reference year.
    void rowOfTheSchedule() {
        const LeaseFacts lease = LeaseOfCard({{u"txtDurataDAL"_s, u"01/01/2025"_s},
                                              {u"txtImpCanone"_s, u"5000"_s},
                                              {u"txtDurataCon"_s, u"4+4"_s},
                                              {u"txtTipoContratto"_s, u"L1"_s}});
        const RegistrationTaxSchedule schedule = RegistrationTax(lease);
        const TaxPayment& second = schedule.payments[1]; // 100 euro, due 31/1/2026
        QCOMPARE(second.amount, std::optional<Cents>(10000));
        QCOMPARE(second.dueDate, QDate(2026, 1, 31).addDays(2)); // a Saturday: Monday 2/2
        const LatePayment late = LatePaymentCorrection(second, second.dueDate.addDays(10));
        QCOMPARE(late.penalty, std::optional<Cents>(83));
        QCOMPARE(late.lines[1].code, F24Code::LaterYearPenalty);
        QCOMPARE(late.lines[1].referenceYear, 2026);
    }

    // A year the tables do not give yet goes on at the last rate, and the result says so.
    void rateCarriedOver() {
        const LatePayment late = LatePaymentCorrection(10000, QDate(2026, 12, 31),
                                                       QDate(2027, 1, 10), LateDuty::LaterYear);
        QVERIFY(late.outcome.computed());
        QCOMPARE(late.interestStretches.back().basisPoints, 160);
        QVERIFY(late.outcome.notes.join(u' ').contains(u"tasso legale del 2027 non in tabella"_s));
    }
};

QTEST_GUILESS_MAIN(TestLatePayment)
#include "tst_latepayment.moc"
