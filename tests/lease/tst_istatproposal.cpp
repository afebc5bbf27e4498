#include "lease/leasecard.h"

#include "lease/istatupdate.h"

#include <QTest>

using namespace tavoredo;
using namespace tavoredo::lease;

using namespace Qt::StringLiterals;

// What the calculator proposes from the property card: the months from the start date's
// anniversary, the share by the kind of lease and the suspension under the flat-rate tax.
class TestIstatProposal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void proposals_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("flatRate");
        QTest::addColumn<QDate>("reference");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QDate>("appliesFrom");
        QTest::addColumn<int>("share");
        QTest::addColumn<bool>("suspended");
        const QDate ref(2026, 3, 14);
        // The anniversary on or before the reference day; on the day itself it is that one.
        QTest::newRow("4+4, canone libero")
            << u"01/03/2022"_s << u"4+4"_s << u"L1"_s << u"No"_s << ref << u"2026-02"_s
            << QDate(2026, 3, 1) << 100 << false;
        QTest::newRow("anniversario dopo il giorno")
            << u"20/03/2022"_s << u"4+4"_s << u"L1"_s << u"No"_s << ref << u"2025-02"_s
            << QDate(2025, 3, 20) << 100 << false;
        QTest::newRow("primo anno") << u"01/12/2025"_s << u"4+4"_s << u"L1"_s << u"No"_s << ref
                                    << u"2026-11"_s << QDate(2026, 12, 1) << 100 << false;
        QTest::newRow("3+2 concordato") << u"01/01/2024"_s << u"3+2"_s << u"L2"_s << u"No"_s << ref
                                        << u"2025-12"_s << QDate(2026, 1, 1) << 75 << false;
        QTest::newRow("L2 senza durata") << u"01/01/2024"_s << u""_s << u"L2"_s << u"No"_s << ref
                                         << u"2025-12"_s << QDate(2026, 1, 1) << 75 << false;
        QTest::newRow("6+6 commerciale") << u"15/06/2020"_s << u"6+6"_s << u"S1"_s << u"No"_s << ref
                                         << u"2025-05"_s << QDate(2025, 6, 15) << 75 << false;
        QTest::newRow("cedolare secca") << u"01/03/2022"_s << u"4+4"_s << u"L1"_s << u"Sì"_s << ref
                                        << u"2026-02"_s << QDate(2026, 3, 1) << 100 << true;
        // Without a day the latest month of the table is proposed, and no anniversary.
        QTest::newRow("senza data") << u"marzo 2022"_s << u"4+4"_s << u"L1"_s << u"No"_s << ref
                                    << u"2025-09"_s << QDate() << 100 << false;
    }
    void proposals() {
        QFETCH(QString, start);
        QFETCH(QString, duration);
        QFETCH(QString, type);
        QFETCH(QString, flatRate);
        QFETCH(QDate, reference);
        const LeaseFacts facts = LeaseOfCard({{u"txtDurataDAL"_s, start},
                                              {u"txtDurataCon"_s, duration},
                                              {u"txtTipoContratto"_s, type},
                                              {u"chkCedSi01"_s, flatRate}});
        const IstatProposal p = ProposeIstatUpdate(facts, reference, istat::Month{2025, 9});
        QTEST(p.to.key(), "to");
        QCOMPARE(p.from, p.to.plusMonths(-12));
        QTEST(p.appliesFrom, "appliesFrom");
        QTEST(p.sharePercent, "share");
        QTEST(p.suspended, "suspended");
        QVERIFY(!p.shareReason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIstatProposal)
#include "tst_istatproposal.moc"
