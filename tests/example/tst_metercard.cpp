#include "example/metercard.h"
#include "example/meterrecord.h"
#include "storage/recordfile.h"
#include "support/cardfixture.h"
#include "support/files.h"
#include "support/modalwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace tavoredo;

using namespace Qt::StringLiterals;

class TestMeterCard : public QObject, CardFixture<MeterCard> {
    Q_OBJECT

private Q_SLOTS:
    void init() { openCard(); }
    void cleanup() { closeCard(); }

    void savesTypedReadingAndMovesBack();
    void refusesReadingWithoutDescription();
    void searchPicksAReadingMeetingBothCriteria();
};

// Typed, not set: what the keys leave in the boxes is what Save stores, byte for byte.
void TestMeterCard::savesTypedReadingAndMovesBack() {
    QComboBox* kind = card_->comboBox(u"txtTipo");
    QCOMPARE(kind->count(), 3);
    QCOMPARE(kind->itemText(2), u"Gas"_s);

    type("txtDescrizione", u"Caldaia "_s);
    // keyClicks types ASCII only: a letter outside ASCII is one key event of its own.
    QTest::sendKeyEvent(QTest::Click, box("txtDescrizione"), Qt::Key_unknown, u"è"_s,
                        Qt::NoModifier);
    kind->setCurrentIndex(2);
    type("txtData", u"01/02/2026"_s);
    type("txtLettura", u"12a3-4"_s); // digits only
    click("cmdSalva");
    QCOMPARE(position(), u"1"_s);

    // A length byte, then the text in Windows-1252, in each field's fixed place.
    QByteArray expected(MeterRecord::kSize, '\0');
    expected.replace(0, 10,
                     "\x09"
                     "Caldaia \xE8");
    expected.replace(51, 4, "\x03Gas");
    expected.replace(62, 11,
                     "\x0A"
                     "01/02/2026");
    expected.replace(73, 5,
                     "\x04"
                     "1234");
    QCOMPARE(ReadFile(path(u"Letture.pro"_s)), expected);

    click("cmdNuovo");
    QCOMPARE(box("txtLettura")->text(), QString());
    type("txtDescrizione", u"Contatore luce"_s);
    click("cmdSalva");
    QCOMPARE(position(), u"2"_s);
    QCOMPARE(ReadFile(path(u"Letture.pro"_s)).size(), 2 * MeterRecord::kSize);

    click("cmdIndietro");
    QCOMPARE(position(), u"1"_s);
    QCOMPARE(card_->text(u"txtDescrizione"), u"Caldaia è"_s);
    QCOMPARE(card_->text(u"txtTipo"), u"Gas"_s);
    QCOMPARE(card_->text(u"txtLettura"), u"1234"_s);
}

void TestMeterCard::refusesReadingWithoutDescription() {
    type("txtDescrizione", u"  "_s);
    type("txtLettura", u"5"_s);
    click("cmdSalva");
    QCOMPARE(dialogs_->texts(),
             QStringList{u"Attenzione: per salvare la lettura è necessario indicare la "
                         u"descrizione."_s});
    QCOMPARE(QApplication::focusWidget(), card_->control(u"txtDescrizione"));
    QVERIFY(!QFile::exists(path(u"Letture.pro"_s)));
}

// Both criteria must hold; the reading picked from the list is loaded into the card.
void TestMeterCard::searchPicksAReadingMeetingBothCriteria() {
    RecordFile file(dir_->path(), u"Letture.pro"_s, MeterRecord::kSize);
    for (const auto& [description, kind] : {std::pair{u"Caldaia"_s, u"Gas"_s},
                                            {u"Caldaia bagno"_s, u"Acqua"_s},
                                            {u"Cucina"_s, u"Gas"_s}}) {
        MeterRecord r;
        r.setText(u"txtDescrizione", description);
        r.setText(u"txtTipo", kind);
        r.setText(u"txtLettura", u"7"_s);
        file.append(r.image());
    }

    QStringList lines;
    const QString opened =
        RunModal([&] { click("cmdTrova"); },
                 [&](QWidget* window) {
                     window->findChild<QLineEdit*>(u"txtDescrizione"_s)->setText(u"caldaia"_s);
                     window->findChild<QLineEdit*>(u"txtTipo"_s)->setText(u"gas"_s);
                     window->findChild<QPushButton*>(u"btnCerca"_s)->click();
                     auto* list = window->findChild<QListView*>(u"lstRecords"_s);
                     for (int row = 0; row < list->model()->rowCount(); ++row)
                         lines << list->model()->index(row, 0).data().toString();
                     list->setCurrentIndex(list->model()->index(0, 0));
                     QTest::keyClick(list, Qt::Key_Return);
                 });
    QCOMPARE(opened, u"TfrmTrovaLetture"_s);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].startsWith(u"Caldaia "_s));
    QCOMPARE(card_->text(u"txtTipo"), u"Gas"_s);
    QCOMPARE(position(), u"1"_s);
}

QTEST_MAIN(TestMeterCard)
#include "tst_metercard.moc"
