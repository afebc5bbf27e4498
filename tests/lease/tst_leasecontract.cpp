#include "lease/leasecard.h"

#include "lease/contractcode.h"
#include "lease/leasenotice.h"

#include <QTest>

using namespace tavoredo;
using namespace tavoredo::lease;

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(tavoredo::lease::Status)
Q_DECLARE_METATYPE(std::optional<QDate>)

class TestLeaseContract : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The contract code: 17 characters as the receipt gives them (office 3, year 2, series 1,
    // number 6, sub-number 3, two check letters), or the 16-character form of Ris. 14/E/2014
    // (office 3, year 2, series 2, number 6, sub-number 3).
    void contractCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("named"); // what the message must name; none: no message
        QTest::newRow("empty box") << QString() << QStringList();
        QTest::newRow("17 characters") << u"TXX25T012345000AB"_s << QStringList();
        QTest::newRow("16-character form") << u"TXX243T012345000"_s << QStringList();
        QTest::newRow("17, letter in the year")
            << u"TXX2AT012345000AB"_s << QStringList{u"l'anno (caratteri 4 e 5)"_s};
        QTest::newRow("17, letter in the number")
            << u"TXX25T0123A5000AB"_s << QStringList{u"il numero (caratteri da 7 a 12)"_s};
        QTest::newRow("17, letter in the sub-number")
            << u"TXX25T0123450A0AB"_s << QStringList{u"il sottonumero (caratteri da 13 a 15)"_s};
        QTest::newRow("17, digits for the check letters")
            << u"TXX25T01234500012"_s << QStringList{u"caratteri di controllo"_s};
        QTest::newRow("16, letter in the number")
            << u"TXX243T01234A000"_s << QStringList{u"il numero (caratteri da 8 a 13)"_s};
        QTest::newRow("16, letter in the year")
            << u"TXX2A3T012345000"_s << QStringList{u"l'anno (caratteri 4 e 5)"_s};
        QTest::newRow("16, letter in the sub-number")
            << u"TXX243T012345A00"_s << QStringList{u"il sottonumero"_s};
        QTest::newRow("lower case") << u"txx25t012345000ab"_s << QStringList{u"minuscole"_s};
        QTest::newRow("too short") << u"TXX25T012345"_s << QStringList{u"ha 12 caratteri"_s};
        QTest::newRow("too long") << u"TXX25T012345000ABC"_s << QStringList{u"ha 18 caratteri"_s};
        QTest::newRow("blanks and a dash")
            << u"TXX 25T-12345000AB"_s
            << QStringList{u"spazi"_s, u"caratteri non ammessi (\"-\")"_s, u"ha 18 caratteri"_s};
    }
    void contractCode() {
        QFETCH(QString, code);
        QFETCH(QStringList, named);
        const QString problem = ContractCodeProblem(code);
        if (named.isEmpty()) {
            QCOMPARE(problem, QString());
            return;
        }
        QVERIFY(problem.startsWith(u"Il codice identificativo del contratto "_s));
        for (const QString& part : named)
            QVERIFY2(problem.contains(part), qPrintable(problem));
    }

    void codeFromParts() {
        QCOMPARE(ContractCodeFromParts(u"TXX"_s, u"2024"_s, u"3"_s, u"12345"_s, QString()).code,
                 u"TXX2403012345000"_s);
        QCOMPARE(ContractCodeFromParts(u"TXX"_s, u"24"_s, u"3T"_s, u"1"_s, u"2"_s).code,
                 u"TXX243T000001002"_s);
        const ContractCode missing =
            ContractCodeFromParts(QString(), u"2024"_s, QString(), u"12"_s, QString());
        QCOMPARE(missing.outcome.status, Status::MissingData);
        QCOMPARE(missing.outcome.missing, (QStringList{u"codice ufficio"_s, u"serie"_s}));
        const ContractCode wrong =
            ContractCodeFromParts(u"TXX"_s, u"2024"_s, u"3"_s, u"12a"_s, QString());
        QCOMPARE(wrong.outcome.status, Status::NotComputed);
        QVERIFY(wrong.outcome.reason.contains(u"numero di registrazione"_s));
        QVERIFY(wrong.code.isEmpty());
    }

    // The F24 line of a later year takes the card's code, or the 16-character form of its details.
    void codeForTheForm() {
        const auto parts =
            std::initializer_list<std::pair<QString, QString>>{{u"txtCodUff"_s, u"TXX"_s},
                                                               {u"txtAnnoAdemp"_s, u"2024"_s},
                                                               {u"txtSerieAdemp"_s, u"3T"_s},
                                                               {u"txtNumAdemp"_s, u"12345"_s}};
        QCOMPARE(
            ContractCodeForF24(LeaseOfCard({{u"txtCodContratto"_s, u"TXX25T012345000AB"_s}})).code,
            u"TXX25T012345000AB"_s);
        QCOMPARE(ContractCodeForF24(LeaseOfCard(parts)).code, u"TXX243T012345000"_s);
        const ContractCode nothing = ContractCodeForF24(LeaseOfCard({}));
        QCOMPARE(nothing.outcome.status, Status::MissingData);
        QCOMPARE(nothing.outcome.missing.front(), u"codice identificativo del contratto"_s);
        QVERIFY(nothing.outcome.reason.startsWith(u"dati mancanti: codice identificativo"_s));
    }

    // The next expiry on or after a day, following the renewals, and the last day for the notice
    // (expiry less 6, 12 or 18 months; L. 431/1998 art. 3, L. 392/1978 art. 28).
    void notice_data() {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("term");
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<std::optional<QDate>>("lastNotice");
        QTest::addColumn<std::optional<QDate>>("renewedUntil");
        QTest::newRow("4+4, first term")
            << u"4+4"_s << u"01/03/2024"_s << QString() << QDate(2026, 1, 1) << 1
            << QDate(2028, 2, 29) << std::optional(QDate(2027, 8, 29))
            << std::optional(QDate(2032, 2, 29));
        QTest::newRow("4+4 on its expiry day")
            << u"4+4"_s << u"01/03/2024"_s << QString() << QDate(2028, 2, 29) << 1
            << QDate(2028, 2, 29) << std::optional(QDate(2027, 8, 29))
            << std::optional(QDate(2032, 2, 29));
        QTest::newRow("4+4, after the second expiry: renewed 4 years at a time")
            << u"4+4"_s << u"01/03/2016"_s << QString() << QDate(2026, 6, 1) << 3
            << QDate(2028, 2, 29) << std::optional(QDate(2027, 8, 29))
            << std::optional(QDate(2032, 2, 29));
        QTest::newRow("3+2, then 2 years at a time")
            << u"3+2"_s << u"15/09/2020"_s << QString() << QDate(2026, 1, 1) << 3
            << QDate(2027, 9, 14) << std::optional(QDate(2027, 3, 14))
            << std::optional(QDate(2029, 9, 14));
        QTest::newRow("6+6, 12 months")
            << u"6+6"_s << u"01/07/2021"_s << QString() << QDate(2026, 1, 1) << 1
            << QDate(2027, 6, 30) << std::optional(QDate(2026, 6, 30))
            << std::optional(QDate(2033, 6, 30));
        QTest::newRow("9+9, 18 months")
            << u"9+9"_s << u"01/01/2020"_s << QString() << QDate(2026, 1, 1) << 1
            << QDate(2028, 12, 31) << std::optional(QDate(2027, 6, 30))
            << std::optional(QDate(2037, 12, 31));
        QTest::newRow("transitory: confirm before the end")
            << u"transitorio"_s << u"01/03/2026"_s << u"31/08/2026"_s << QDate(2026, 5, 1) << 1
            << QDate(2026, 8, 31) << std::optional(QDate(2026, 8, 30)) << std::optional<QDate>();
        QTest::newRow("students: renewed once unless the tenant says no")
            << u"studenti"_s << u"01/10/2025"_s << u"30/09/2026"_s << QDate(2026, 1, 1) << 1
            << QDate(2026, 9, 30) << std::optional(QDate(2026, 8, 30))
            << std::optional(QDate(2027, 9, 30));
        QTest::newRow("students, in the renewal")
            << u"studenti"_s << u"01/10/2025"_s << u"30/09/2026"_s << QDate(2026, 10, 1) << 2
            << QDate(2027, 9, 30) << std::optional<QDate>() << std::optional<QDate>();
    }
    void notice() {
        QFETCH(QString, duration);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDate, day);
        QFETCH(int, term);
        QFETCH(QDate, expiry);
        QFETCH(std::optional<QDate>, lastNotice);
        QFETCH(std::optional<QDate>, renewedUntil);
        const NoticeDeadline deadline =
            NextNoticeDeadline(LeaseOfCard({{u"txtDurataCon"_s, duration},
                                            {u"txtDurataDAL"_s, start},
                                            {u"txtDurataAL"_s, end}}),
                               day);
        QVERIFY2(deadline.outcome.computed(), qPrintable(deadline.outcome.reason));
        QCOMPARE(deadline.term, term);
        QCOMPARE(deadline.expiry, expiry);
        QCOMPARE(deadline.lastNoticeDay, lastNotice);
        QCOMPARE(deadline.renewedUntil, renewedUntil);
        QCOMPARE(deadline.renewsWithoutNotice, renewedUntil.has_value());
        QVERIFY(!deadline.rule.isEmpty());
    }

    void studentsGiveNoticeOneToThreeMonthsBefore() {
        const NoticeDeadline deadline =
            NextNoticeDeadline(LeaseOfCard({{u"txtDurataCon"_s, u"studenti"_s},
                                            {u"txtDurataDAL"_s, u"01/10/2025"_s},
                                            {u"txtDurataAL"_s, u"30/09/2026"_s}}),
                               QDate(2026, 1, 1));
        QCOMPARE(deadline.firstNoticeDay, std::optional(QDate(2026, 6, 30)));
        QVERIFY(deadline.rule.contains(u"conduttore"_s));
    }

    void firstAndLaterExpiriesHaveTheirRules() {
        const LeaseFacts lease =
            LeaseOfCard({{u"txtDurataCon"_s, u"4+4"_s}, {u"txtDurataDAL"_s, u"01/03/2024"_s}});
        QVERIFY(NextNoticeDeadline(lease, QDate(2026, 1, 1)).rule.contains(u"art. 3"_s));
        QVERIFY(NextNoticeDeadline(lease, QDate(2029, 1, 1)).rule.contains(u"raccomandata"_s));
    }

    void noNotice_data() {
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("start without its day")
            << u"4+4"_s << u"marzo 2024"_s << QString() << Status::MissingData
            << u"dati mancanti: giorno di inizio"_s;
        QTest::newRow("kind of lease unknown") << u"da concordare"_s << u"01/03/2024"_s << QString()
                                               << Status::MissingData << u"durata del contratto"_s;
        QTest::newRow("transitory without its end")
            << u"transitorio"_s << u"01/03/2024"_s << QString() << Status::MissingData
            << u"dati mancanti: data di fine"_s;
        QTest::newRow("transitory already over")
            << u"transitorio"_s << u"01/03/2024"_s << u"31/08/2025"_s << Status::NotDue
            << u"locazione terminata il 31/08/2025"_s;
        QTest::newRow("students after the renewal")
            << u"studenti"_s << u"01/10/2023"_s << u"30/09/2024"_s << Status::NotDue
            << u"terminata il 30/09/2025"_s;
    }
    void noNotice() {
        QFETCH(QString, duration);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(Status, status);
        QFETCH(QString, reason);
        const NoticeDeadline deadline =
            NextNoticeDeadline(LeaseOfCard({{u"txtDurataCon"_s, duration},
                                            {u"txtDurataDAL"_s, start},
                                            {u"txtDurataAL"_s, end}}),
                               QDate(2026, 1, 1));
        QCOMPARE(deadline.outcome.status, status);
        QVERIFY2(deadline.outcome.reason.contains(reason), qPrintable(deadline.outcome.reason));
    }
};

QTEST_GUILESS_MAIN(TestLeaseContract)
#include "tst_leasecontract.moc"
