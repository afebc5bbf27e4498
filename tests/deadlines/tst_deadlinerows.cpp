// The rows the window lists give the same items as the whole scan: an archive of cards of every
// kind of lease, date form and registration, some years paid on F24 ELIDE cards, and receipts,
// scanned for several periods both ways; a card changed after the scan gives its row's figures.
#include "lease/deadlines.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;
using namespace Qt::StringLiterals;
using lease::DeadlineItem;

namespace {

const QDate kToday(2025, 3, 10);

void WriteArchives(const QString& folder) {
    static const char16_t* const kStarts[] = {
        u"1/3/2023",   u"01-04-2022", u"15.04.2020",     u"marzo 2024",
        u"",           u"2021-06-30", u"1 gennaio 2019", u"29/02/2024",
        u"31/02/2024", u"1/3/24",     u" 5 / 5 / 2017 ", u"10/10/2025"};
    static const char16_t* const kEnds[] = {u"", u"", u"31/08/2025", u"", u"1/3/2028", u"boh"};
    static const char16_t* const kDurations[] = {
        u"4+4", u"3+2",       u"6+6", u"9+9", u"transitorio 18 mesi", u"studenti universitari",
        u"",    u"4 + 4 anni"};
    static const char16_t* const kCategories[] = {u"A/2", u"A/10", u"C/1", u"", u"F/3", u"A02"};
    static const char16_t* const kTypes[] = {u"L1", u"L2", u"", u"S2", u"T1", u"T3", u"L3"};
    static const char16_t* const kRents[] = {u"12000", u"9000", u"mille", u"", u"450"};
    RecordFile cards(folder, PropertyLayout().fileName(), PropertyLayout().size());
    RecordFile f24(folder, F24Layout().fileName(), F24Layout().size());
    for (int i = 0; i < 600; ++i) {
        PropertyRecord card;
        card.setText(u"txtImmobile", u"Via %1 n. %2"_s.arg(i % 7 ? u"Roma"_s : u"  Po  "_s).arg(i));
        if (i % 11 != 3)
            card.setText(u"txtCognomeCon01", u"Conduttore%1"_s.arg(i));
        if (i % 5 == 0)
            card.setText(u"txtNomeCon01", u"Anna"_s);
        card.setText(u"txtDurataDAL", QString::fromUtf16(kStarts[i % 12]));
        card.setText(u"txtDurataAL", QString::fromUtf16(kEnds[i % 6]));
        card.setText(u"txtDurataCon", QString::fromUtf16(kDurations[i % 8]));
        card.setText(u"txtCategoria01", QString::fromUtf16(kCategories[i % 6]));
        card.setText(u"txtTipoContratto", QString::fromUtf16(kTypes[i % 7]));
        card.setText(u"txtImpCanone", QString::fromUtf16(kRents[i % 5]));
        card.setText(u"txtCentCanone", i % 9 == 0 ? u"50"_s : QString());
        if (i % 4 == 1)
            card.setText(u"txtDataStipula", u"15/02/2019"_s);
        if (i % 3 != 2)
            card.setText(u"txtDataReg", u"20/02/2019"_s);
        card.setYesNo(u"chkCedSi01", i % 13 == 0);
        card.setYesNo(u"chkCedNo01", i % 26 == 0);
        const QString code = u"ZXR23T%1000AB"_s.arg(i, 6, 10, QChar(u'0'));
        card.setText(u"txtCodContratto", code);
        cards.append(card.image());
        // Some years paid.
        if (i % 4 == 0) {
            F24Record paid;
            paid.setText(F24Field("txtElementi01").index(), code);
            paid.setText(F24Field("txtCodice01").index(), u"1501"_s);
            paid.setText(F24Field("txtAnnoRif01").index(), QString::number(2020 + i % 6));
            f24.append(paid.image());
        }
    }
    RecordFile receipts(folder, u"2025.ric"_s, ReceiptLayout().size());
    for (int i = 0; i < 40; ++i) {
        ReceiptRecord receipt;
        receipt.setText(ReceiptField("txtNumRic").index(), i % 6 ? QString::number(i) : QString());
        receipt.setText(ReceiptField("chkSaldata").index(), i % 3 ? u"No"_s : u"Sì"_s);
        receipt.setText(ReceiptField("txtData").index(),
                        i % 7 ? QDate(2025, 1 + i % 12, 5).toString(u"dd/MM/yyyy"_s) : u"x"_s);
        receipt.setText(ReceiptField("txtImmobile").index(), u"Via Roma %1"_s.arg(i));
        receipt.setText(ReceiptField("txtCognomeCon01").index(), u"Bianchi"_s);
        receipt.setText(ReceiptField("txtTotRicevuta").index(), i % 5 ? u"650,00"_s : u"no"_s);
        receipts.append(receipt.image());
    }
}

QString Described(const DeadlineItem& item) {
    return u"%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12"_s.arg(int(item.kind))
        .arg(item.date.toString(Qt::ISODate), item.title, item.property, item.tenant)
        .arg(item.amount ? QString::number(*item.amount) : u"-"_s)
        .arg(item.amountMissing)
        .arg(item.detail)
        .arg(item.overdue)
        .arg(item.position)
        .arg(item.annuality)
        .arg(item.uid);
}

QStringList Described(const QList<DeadlineItem>& items) {
    QStringList rows;
    for (const DeadlineItem& item : items)
        rows << Described(item);
    return rows;
}

} // namespace

class TestDeadlineRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { WriteArchives(dir_.path()); }

    void rowsGiveTheScansItems_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("next 90 days and overdue") << kToday << kToday.addDays(90) << true;
        QTest::newRow("next 90 days") << kToday << kToday.addDays(90) << false;
        QTest::newRow("ten years") << QDate(2018, 1, 1) << QDate(2028, 12, 31) << true;
        QTest::newRow("one day") << QDate(2025, 3, 31) << QDate(2025, 3, 31) << false;
    }
    void rowsGiveTheScansItems() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, overdue);
        const lease::DeadlinePeriod period{kToday, from, to, overdue};
        const QStringList expected = Described(lease::ScanDeadlines(dir_.path(), period));
        QVERIFY(expected.size() > 20);

        const lease::DeadlineList list = lease::DeadlineList::scan(dir_.path(), period);
        QCOMPARE(qsizetype(list.rows().size()), expected.size());
        // One by one, as painted, from the last row up.
        for (qsizetype row = list.size() - 1; row >= 0; --row) {
            const DeadlineItem item = list.item(row);
            QCOMPARE(Described(item), expected[row]);
            const lease::DeadlineRow& compact = list.rows()[std::size_t(row)];
            QCOMPARE(compact.kind, item.kind);
            QCOMPARE(compact.overdue, item.overdue);
            QCOMPARE(compact.position, item.position);
            QCOMPARE(compact.receipt, item.uid.startsWith(u"tavoredo-ricevuta"));
        }
        // All at once, as printed and exported.
        QCOMPARE(Described(list.items()), expected);
    }

    void changedCardGivesTheRowsFigures() {
        QTemporaryDir dir;
        WriteArchives(dir.path());
        const lease::DeadlinePeriod period{kToday, kToday, kToday.addDays(90), true};
        const lease::DeadlineList list = lease::DeadlineList::scan(dir.path(), period);
        QVERIFY(list.size() > 0);
        const lease::DeadlineRow row = list.rows().front();
        QVERIFY(!row.receipt);
        RecordFile cards(dir.path(), PropertyLayout().fileName(), PropertyLayout().size());
        cards.write(row.position - 1, PropertyRecord().image());
        const DeadlineItem item = list.item(0);
        QCOMPARE(item.kind, row.kind);
        QCOMPARE(item.date.toJulianDay(), row.day);
        QCOMPARE(item.position, row.position);
        QVERIFY(item.title.isEmpty());
    }

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestDeadlineRows)
#include "tst_deadlinerows.moc"
