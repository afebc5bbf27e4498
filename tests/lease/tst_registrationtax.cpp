#include "lease/leasecard.h"

#include "lease/registrationtax.h"
#include "lease/taxcalendar.h"

#include <QTest>

using namespace tavoredo;
using namespace tavoredo::lease;

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(tavoredo::lease::Status)

namespace {

// A dwelling let from 1 March 2024 (a Friday), whose card has every other field empty.
LeaseFacts Dwelling(const QString& rent, const QString& duration,
                    std::initializer_list<std::pair<QString, QString>> more = {}) {
    PropertyRecord card;
    card.setText(u"txtDurataDAL", u"01/03/2024"_s);
    card.setText(u"txtImpCanone", rent);
    card.setText(u"txtDurataCon", duration);
    card.setText(u"txtCategoria01", u"A/2"_s);
    for (const auto& [name, text] : more) {
        if (name.startsWith(u"chk"_s))
            card.setYesNo(name, text == u"Sì"_s);
        else
            card.setText(name, text);
    }
    return ReadLease(card);
}

QList<Cents> Amounts(const RegistrationTaxSchedule& schedule) {
    QList<Cents> amounts;
    for (const TaxPayment& payment : schedule.payments)
        amounts << payment.amount.value_or(-1);
    return amounts;
}

} // namespace

class TestRegistrationTax : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void easter() {
        QCOMPARE(EasterSunday(2000), QDate(2000, 4, 23));
        QCOMPARE(EasterSunday(2019), QDate(2019, 4, 21));
        QCOMPARE(EasterSunday(2024), QDate(2024, 3, 31));
        QCOMPARE(EasterSunday(2025), QDate(2025, 4, 20));
        QCOMPARE(EasterSunday(2026), QDate(2026, 4, 5));
    }

    void deadlines_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("deadline");
        QTest::newRow("working day stays") << QDate(2025, 3, 12) << QDate(2025, 3, 12);
        // consulenza.it, 2024: a Sunday, then Easter Monday.
        QTest::newRow("Sunday then Easter Monday") << QDate(2024, 3, 31) << QDate(2024, 4, 2);
        QTest::newRow("Saturday") << QDate(2025, 3, 15) << QDate(2025, 3, 17);
        QTest::newRow("Christmas, Santo Stefano, weekend")
            << QDate(2025, 12, 25) << QDate(2025, 12, 29);
        QTest::newRow("New Year") << QDate(2026, 1, 1) << QDate(2026, 1, 2);
        QTest::newRow("Epiphany") << QDate(2026, 1, 6) << QDate(2026, 1, 7);
        QTest::newRow("2 June") << QDate(2025, 6, 2) << QDate(2025, 6, 3);
        QTest::newRow("Assumption on a Saturday") << QDate(2026, 8, 15) << QDate(2026, 8, 17);
        QTest::newRow("4 October, a holiday from 2026") << QDate(2027, 10, 4) << QDate(2027, 10, 5);
        QTest::newRow("4 October before 2026") << QDate(2024, 10, 4) << QDate(2024, 10, 4);
    }
    void deadlines() {
        QFETCH(QDate, day);
        QFETCH(QDate, deadline);
        QCOMPARE(TaxDeadline(day), deadline);
    }

    // Figures in -> figures out, every year of a four-year lease paid year by year.
    void yearlyAmounts_data() {
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QList<Cents>>("amounts");
        // Agenzia guide: 2 % of each year's rent.
        QTest::newRow("free rent 9600") << u"9600"_s << u"L1"_s << u"A/2"_s << false
                                        << QList<Cents>{19200, 19200, 19200, 19200};
        // economia.leonardo.it: 67 euro the first year only, later years even below it.
        QTest::newRow("minimum the first year")
            << u"2400"_s << u"L1"_s << u"A/2"_s << false << QList<Cents>{6700, 4800, 4800, 4800};
        // L. 431/1998 art. 8 c.1: agreed rent taken at 70 %.
        QTest::newRow("agreed rent 9000") << u"9000"_s << u"L2"_s << u"A/2"_s << false
                                          << QList<Cents>{12600, 12600, 12600, 12600};
        // DPR 131/1986 Tariffa I art. 5: 1 % for an instrumental building let under VAT.
        QTest::newRow("shop, lessor in VAT") << u"24000"_s << u"S2"_s << u"C/1"_s << true
                                             << QList<Cents>{24000, 24000, 24000, 24000};
        QTest::newRow("shop, lessor outside VAT") << u"24000"_s << u"S1"_s << u"C/1"_s << false
                                                  << QList<Cents>{48000, 48000, 48000, 48000};
        QTest::newRow("farm land 0.5 %") << u"20000"_s << u"T1"_s << QString() << false
                                         << QList<Cents>{10000, 10000, 10000, 10000};
        // Agenzia guide: 180.50 is 181 euro, 180.49 is 180.
        QTest::newRow("half a euro rounds up") << u"9025"_s << u"L1"_s << u"A/2"_s << false
                                               << QList<Cents>{18100, 18100, 18100, 18100};
        QTest::newRow("below half rounds down") << u"9024"_s << u"L1"_s << u"A/2"_s << false
                                                << QList<Cents>{18000, 18000, 18000, 18000};
        // 66.60 is below the minimum before rounding would take it to 67 anyway.
        QTest::newRow("just below the minimum")
            << u"3330"_s << u"L1"_s << u"A/2"_s << false << QList<Cents>{6700, 6700, 6700, 6700};
    }
    void yearlyAmounts() {
        QFETCH(QString, rent);
        QFETCH(QString, type);
        QFETCH(QString, category);
        QFETCH(bool, vat);
        QFETCH(QList<Cents>, amounts);
        const RegistrationTaxSchedule schedule =
            RegistrationTax(Dwelling(rent, u"4 anni"_s,
                                     {{u"txtTipoContratto"_s, type},
                                      {u"txtCategoria01"_s, category},
                                      {u"chkContrIva"_s, vat ? u"Sì"_s : u"No"_s}}));
        QVERIFY2(schedule.outcome.computed(), qPrintable(schedule.outcome.reason));
        QCOMPARE(Amounts(schedule), amounts);
    }

    // The rows' periods, deadlines and codes; the first deadline counts from the signing when
    // that came first.
    void yearsAndDeadlines() {
        const RegistrationTaxSchedule schedule = RegistrationTax(
            Dwelling(u"9600"_s, u"4+4"_s, {{u"txtDataStipula"_s, u"10/02/2024"_s}}));
        QVERIFY(schedule.outcome.computed());
        QCOMPARE(schedule.payments.size(), 4);
        const TaxPayment& first = schedule.payments[0];
        QCOMPARE(first.annuality, 1);
        QCOMPARE(first.periodFrom, QDate(2024, 3, 1));
        QCOMPARE(first.periodTo, QDate(2025, 2, 28));
        QCOMPARE(first.dueDate, QDate(2024, 3, 11)); // 10 February + 30 days
        QCOMPARE(first.code, F24Code::FirstRegistration);
        QCOMPARE(first.referenceYear, 2024);
        const TaxPayment& second = schedule.payments[1];
        QCOMPARE(second.periodFrom, QDate(2025, 3, 1));
        QCOMPARE(second.dueDate, QDate(2025, 3, 31));
        QCOMPARE(second.code, F24Code::LaterYear);
        QCOMPARE(second.referenceYear, 2025);
        QCOMPARE(schedule.payments[3].periodTo, QDate(2028, 2, 29));
        // 1 March 2026 + 30 days is Tuesday 31 March; 2027 falls on a Wednesday.
        QCOMPARE(schedule.payments[2].dueDate, QDate(2026, 3, 31));
        QCOMPARE(schedule.payments[3].dueDate, QDate(2027, 3, 31));
    }

    // Agenzia delle Entrate, "Proroga" (adempimenti successivi alla registrazione dei contratti di
    // locazione): the tax of an extension is paid within 30 days of the expiry with code 1504; a
    // card whose end reaches past the first term pays its first renewal year so, the others as
    // later years (1501).
    void renewalYearsOnTheCard() {
        const RegistrationTaxSchedule schedule =
            RegistrationTax(Dwelling(u"9600"_s, u"4+4"_s, {{u"txtDurataAL"_s, u"29/02/2032"_s}}));
        QVERIFY(schedule.outcome.computed());
        QCOMPARE(schedule.payments.size(), 8);
        QCOMPARE(schedule.payments[3].code, F24Code::LaterYear);
        QCOMPARE(schedule.payments[4].periodFrom, QDate(2028, 3, 1));
        QCOMPARE(schedule.payments[4].code, F24Code::Extension);
        QCOMPARE(schedule.payments[4].dueDate, QDate(2028, 3, 31));
        QCOMPARE(schedule.payments[5].code, F24Code::LaterYear);
        QCOMPARE(schedule.payments[7].code, F24Code::LaterYear);
    }

    // consulenza.it, 2024: a year starting on 1 March 2024 was due by 31 March, a Sunday before
    // Easter Monday, so by 2 April.
    void deadlineMovedPastEaster() {
        PropertyRecord card;
        card.setText(u"txtDurataDAL", u"1/3/2023"_s);
        card.setText(u"txtImpCanone", u"6000"_s);
        card.setText(u"txtDurataCon", u"4+4"_s);
        card.setText(u"txtTipoContratto", u"L1"_s);
        const RegistrationTaxSchedule schedule = RegistrationTax(ReadLease(card));
        QCOMPARE(schedule.payments[1].dueDate, QDate(2024, 4, 2));
    }

    void termEnds_data() {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<Cents>>("amounts");
        QTest::addColumn<QDate>("lastDay");
        QTest::newRow("first term of a 4+4")
            << u"4+4"_s << QString() << QList<Cents>{19200, 19200, 19200, 19200}
            << QDate(2028, 2, 29);
        QTest::newRow("end on the card goes past it")
            << u"4+4"_s << u"29/02/2032"_s << QList<Cents>(8, 19200) << QDate(2032, 2, 29);
        QTest::newRow("end written as the anniversary")
            << u"4+4"_s << u"01/03/2028"_s << QList<Cents>{19200, 19200, 19200, 19200}
            << QDate(2028, 2, 29);
        // 18 months: a full year, then six months of rent (4800 euro) at 2 %.
        QTest::newRow("transitory 18 months") << u"transitorio"_s << u"31/08/2025"_s
                                              << QList<Cents>{19200, 9600} << QDate(2025, 8, 31);
        QTest::newRow("term in months")
            << u"transitorio 6 mesi"_s << QString() << QList<Cents>{9600} << QDate(2024, 8, 31);
    }
    void termEnds() {
        QFETCH(QString, duration);
        QFETCH(QString, end);
        QFETCH(QList<Cents>, amounts);
        QFETCH(QDate, lastDay);
        const RegistrationTaxSchedule schedule = RegistrationTax(Dwelling(
            u"9600"_s, duration, {{u"txtDurataAL"_s, end}, {u"txtTipoContratto"_s, u"L1"_s}}));
        QVERIFY2(schedule.outcome.computed(), qPrintable(schedule.outcome.reason));
        QCOMPARE(Amounts(schedule), amounts);
        QCOMPARE(schedule.payments.back().periodTo, lastDay);
    }

    void noFigure_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cedolare secca") << u"chkCedSi01"_s << u"Sì"_s << Status::NotDue
                                        << u"cedolare secca: imposta non dovuta"_s;
        QTest::newRow("dwelling under VAT")
            << u"chkContrIva"_s << u"Sì"_s << Status::NotComputed << u"non calcolata"_s;
        QTest::newRow("other land")
            << u"txtTipoContratto"_s << u"T3"_s << Status::NotComputed << u"terreni non agricoli"_s;
        QTest::newRow("start without its day")
            << u"txtDurataDAL"_s << u"marzo 2024"_s << Status::MissingData
            << u"dati mancanti: giorno di inizio"_s;
        QTest::newRow("no start") << u"txtDurataDAL"_s << QString() << Status::MissingData
                                  << u"dati mancanti: data di inizio"_s;
        QTest::newRow("rent not a number")
            << u"txtImpCanone"_s << u"9.600"_s << Status::MissingData << u"canone annuo in cifre"_s;
        QTest::newRow("no rent") << u"txtImpCanone"_s << QString() << Status::MissingData
                                 << u"dati mancanti: canone annuo"_s;
        QTest::newRow("no end and no term") << u"txtDurataCon"_s << QString() << Status::MissingData
                                            << u"data di fine o durata del contratto"_s;
        QTest::newRow("nothing says what is let")
            << u"txtCategoria01"_s << QString() << Status::MissingData << u"categoria catastale"_s;
        QTest::newRow("end before start") << u"txtDurataAL"_s << u"1/1/2024"_s
                                          << Status::MissingData << u"data di fine successiva"_s;
        QTest::newRow("longer than the law allows")
            << u"txtDurataAL"_s << u"1/3/2060"_s << Status::NotComputed << u"oltre 30 anni"_s;
    }
    void noFigure() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(Status, status);
        QFETCH(QString, reason);
        const LeaseFacts lease = Dwelling(u"9600"_s, u"4+4"_s, {{field, text}});
        const RegistrationTaxSchedule schedule = RegistrationTax(lease);
        QCOMPARE(schedule.outcome.status, status);
        QVERIFY2(schedule.outcome.reason.contains(reason), qPrintable(schedule.outcome.reason));
        QVERIFY(schedule.payments.isEmpty());
        QCOMPARE(WholeTermRegistrationTax(lease, QDate(2024, 3, 1)).outcome.status, status);
    }

    void bothFlatRateTicksAreAsked() {
        const RegistrationTaxSchedule schedule = RegistrationTax(Dwelling(
            u"9600"_s, u"4+4"_s, {{u"chkCedSi01"_s, u"Sì"_s}, {u"chkCedNo01"_s, u"Sì"_s}}));
        QCOMPARE(schedule.outcome.status, Status::NotComputed);
        QVERIFY(schedule.outcome.reason.contains(u"una sola scelta"_s));
    }

    void everythingMissingIsNamed() {
        const RegistrationTaxSchedule schedule = RegistrationTax(LeaseOfCard({}));
        QCOMPARE(schedule.outcome.status, Status::MissingData);
        QCOMPARE(schedule.outcome.missing.size(), 3); // start, rent, what is let
    }

    // A year the tables do not reach has no figure, and says so; the later years do.
    void yearsBeforeTheTables() {
        PropertyRecord card;
        card.setText(u"txtDurataDAL", u"1/7/2012"_s);
        card.setText(u"txtImpCanone", u"9600"_s);
        card.setText(u"txtDurataCon", u"4+4"_s);
        card.setText(u"txtTipoContratto", u"L1"_s);
        const RegistrationTaxSchedule schedule = RegistrationTax(ReadLease(card));
        QVERIFY(schedule.outcome.computed());
        QCOMPARE(Amounts(schedule), (QList<Cents>{-1, -1, 19200, 19200}));
        QVERIFY(schedule.payments[0].reason.contains(u"anteriore alle tabelle"_s));
    }

    void notesOnAgreedRent() {
        const RegistrationTaxSchedule without =
            RegistrationTax(Dwelling(u"9000"_s, u"3+2"_s, {{u"txtTipoContratto"_s, u"L1"_s}}));
        QCOMPARE(Amounts(without).front(), 18000);
        QVERIFY(without.outcome.notes.join(u' ').contains(u"indicare L2"_s));
    }

    // Whole term paid at once (Tariffa I art. 5 nota I; Agenzia guide table): 4 x 12,000 euro is
    // 960 euro, less half the legal rate for each year.
    void wholeTerm_data() {
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QDate>("paidOn");
        QTest::addColumn<int>("years");
        QTest::addColumn<Cents>("gross");
        QTest::addColumn<QString>("discountRate");
        QTest::addColumn<Cents>("discount");
        QTest::addColumn<Cents>("amount");
        QTest::newRow("2026, legal rate 1.6 %")
            << u"12000"_s << u"4+4"_s << u"L1"_s << u"1/3/2026"_s << QDate(2026, 3, 2) << 4
            << Cents(96000) << u"3,2 %"_s << Cents(3072) << Cents(92900);
        QTest::newRow("2025, legal rate 2 %")
            << u"12000"_s << u"4+4"_s << u"L1"_s << u"1/3/2025"_s << QDate(2025, 3, 3) << 4
            << Cents(96000) << u"4 %"_s << Cents(3840) << Cents(92200);
        QTest::newRow("2024, legal rate 2.5 %")
            << u"12000"_s << u"4+4"_s << u"L1"_s << u"1/3/2024"_s << QDate(2024, 3, 1) << 4
            << Cents(96000) << u"5 %"_s << Cents(4800) << Cents(91200);
        // 3 x 6,300 euro of base is 378 euro, less 2.4 % (9.072): 368.928, so 369.
        QTest::newRow("agreed rent, 3 years, 2026")
            << u"9000"_s << u"3+2"_s << u"L2"_s << u"1/3/2026"_s << QDate(2026, 3, 2) << 3
            << Cents(37800) << u"2,4 %"_s << Cents(907) << Cents(36900);
        QTest::newRow("minimum") << u"600"_s << u"4+4"_s << u"L1"_s << u"1/3/2026"_s
                                 << QDate(2026, 3, 2) << 4 << Cents(4800) << u"3,2 %"_s
                                 << Cents(154) << Cents(6700);
    }
    void wholeTerm() {
        QFETCH(QString, rent);
        QFETCH(QString, duration);
        QFETCH(QString, type);
        QFETCH(QString, start);
        QFETCH(QDate, paidOn);
        QFETCH(int, years);
        QFETCH(Cents, gross);
        QFETCH(QString, discountRate);
        QFETCH(Cents, discount);
        QFETCH(Cents, amount);
        const WholeTermTax tax = WholeTermRegistrationTax(
            Dwelling(rent, duration, {{u"txtTipoContratto"_s, type}, {u"txtDurataDAL"_s, start}}),
            paidOn);
        QVERIFY2(tax.outcome.computed(), qPrintable(tax.outcome.reason));
        QCOMPARE(tax.annualities, years);
        QCOMPARE(tax.grossTax, gross);
        QCOMPARE(tax.discountRate, discountRate);
        QCOMPARE(tax.discount, discount);
        QCOMPARE(tax.amount, amount);
        QCOMPARE(tax.minimumApplied, amount == 6700);
        QCOMPARE(tax.code, F24Code::FirstRegistration);
    }

    void wholeTermPastTheRateTable() {
        const WholeTermTax tax = WholeTermRegistrationTax(
            Dwelling(u"12000"_s, u"4+4"_s, {{u"txtTipoContratto"_s, u"L1"_s}}), QDate(2027, 3, 1));
        QCOMPARE(tax.amount, 92900); // 1.6 % goes on
        QVERIFY(tax.outcome.notes.join(u' ').contains(u"tasso legale del 2027 non in tabella"_s));
    }
};

QTEST_GUILESS_MAIN(TestRegistrationTax)
#include "tst_registrationtax.moc"
