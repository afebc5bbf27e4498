#include "example/metercard.h"
#include "example/meterrecord.h"
#include "storage/recordfile.h"
#include "support/cardfixture.h"
#include "support/files.h"
#include "support/modalwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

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
    void commandsHaveTheirKeysWithoutCodeOfTheCard();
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

// The engine gives the table's commands their keys: New, Save and the moves by their role, Trova
// by the key in its entry, Esc leaves; the card has no code for any of them.
void TestMeterCard::commandsHaveTheirKeysWithoutCodeOfTheCard() {
    QWindow* window = card_->windowHandle();
    const auto press = [window](QKeyCombination key) {
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
    };
    const auto typeText = [window](const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window, *c);
    };
    press(Qt::CTRL | Qt::Key_N);
    typeText("Caldaia");
    press(Qt::CTRL | Qt::Key_S);
    press(Qt::CTRL | Qt::Key_N);
    QCOMPARE(position(), QString());
    typeText("Contatore luce");
    press(Qt::CTRL | Qt::Key_S);
    QCOMPARE(position(), u"2"_s);
    press(Qt::CTRL | Qt::Key_PageUp);
    QCOMPARE(card_->text(u"txtDescrizione"), u"Caldaia"_s);
    press(Qt::CTRL | Qt::Key_End);
    QCOMPARE(position(), u"2"_s);

    const QString opened =
        RunModal([&] { press(Qt::CTRL | Qt::Key_F); }, [](QWidget* search) { search->close(); });
    QCOMPARE(opened, u"TfrmTrovaLetture"_s);
    card_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(card_.get()));

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(card_->button(u"cmdTrova"), &enter);
    QCOMPARE(card_->panInfo()->text(), u"Cerca una lettura in archivio. (Ctrl+F)"_s);

    press(QKeyCombination(Qt::Key_Escape));
    QVERIFY(!card_->isVisible());
}

QTEST_MAIN(TestMeterCard)
#include "tst_metercard.moc"
