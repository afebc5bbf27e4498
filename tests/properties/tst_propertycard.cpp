#include "platform/launcher.h"
#include "properties/attachments.h"
#include "properties/propertycard.h"
#include "storage/propertyrecord.h"
#include "support/cardfixture.h"
#include "support/files.h"
#include "support/modalwindow.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
const QString kDescriptionMissing = u"Attenzione: per salvare la scheda è necessario indicare la "
                                    u"descrizione dell'immobile."_s;
const QString kSavedNew = u"La scheda corrente è stata inserita in archivio."_s;
const QString kSavedChanges =
    u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s;

template <typename T> T* child(QWidget* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// One notch of the mouse wheel over a widget, delivered as the window system delivers it: passed
// on to the parents while ignored, and giving the focus to a widget that takes it by the wheel.
void TurnWheel(QWidget* under, int angle) {
    const QPointF at = QRectF(under->rect()).center();
    QWheelEvent event(at, under->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(under, &event);
}
} // namespace

class TestPropertyCard : public QObject, CardFixture<PropertyCard> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void controlsAndSections();
    void enterRunsRoundEachSection();
    void keyRules();
    void typedTextIsStored();
    void combosKeepWhatIsTyped_data();
    void combosKeepWhatIsTyped();
    void wheelTurnsOnlyTheFocusedCombo();
    void saveChecksTheDescriptionThenAppendsAndOverwrites();
    void fieldButtons();
    void attachments();
    void attachmentPathTheRecordCannotHold_data();
    void attachmentPathTheRecordCannotHold();
    void enterInAnAttachmentDescriptionDoesNothing();
    void attachmentDialogOpensHomeOrInTheLastFolder();

private:
    PropertyCard& card() { return *card_; }
    QWidget* focused() const { return QApplication::focusWidget(); }
    void press(const QString& name) { child<QToolButton>(card_.get(), name)->click(); }
    QString archive() const { return QDir(dir_->path()).filePath(u"Immobili.pro"_s); }
};

void TestPropertyCard::init() {
    openCard();
}

void TestPropertyCard::cleanup() {
    closeCard();
    TMisc::setOpener({});
}

void TestPropertyCard::controlsAndSections() {
    QCOMPARE(card().windowTitle(), u" Tavoredo 5.0 - Archivio immobili"_s);
    // 119 text and combo boxes (a combo box's own line edit has no name) and 5 check boxes.
    QCOMPARE(card().findChildren<QLineEdit*>(QRegularExpression(u"^txt"_s)).size(), 111);
    QCOMPARE(card().findChildren<QComboBox*>().size(), 8);
    QCOMPARE(card().findChildren<QCheckBox*>().size(), 5);
    QCOMPARE(card().panInfo()->text(), u"Pronto per archiviare una nuova scheda..."_s);

    auto* province = child<QComboBox>(&card(), u"txtProvRes"_s);
    QCOMPARE(province->count(), 112);
    QCOMPARE(province->itemText(0), u"AG"_s);
    QCOMPARE(province->itemText(111), u"VV"_s);
    QCOMPARE(child<QComboBox>(&card(), u"txtTipologia"_s)->itemText(11), u"Villa"_s);
    QCOMPARE(child<QComboBox>(&card(), u"txtPeriodicita"_s)->count(), 3);
    QCOMPARE(child<QLineEdit>(&card(), u"txtCodContratto"_s)->maxLength(), 17);
    QCOMPARE(child<QLabel>(&card(), u"lblEsenzioni"_s)->text(), u"Esenzioni:"_s);

    // One section at a time; the red button marks it.
    const QStringList panels{u"panImmobile"_s, u"panLocatore"_s, u"panConduttore"_s,
                             u"panContratto"_s};
    const QStringList buttons{u"cmdImmobile"_s, u"cmdLocatore"_s, u"cmdConduttore"_s,
                              u"cmdContratto"_s};
    for (int shown = 0; shown < 4; ++shown) {
        child<QToolButton>(&card(), buttons[shown] + u"_Blu"_s)->click();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(child<QFrame>(&card(), panels[i])->isVisible(), i == shown);
            QCOMPARE(child<QToolButton>(&card(), buttons[i] + u"_Red"_s)->isVisible(), i == shown);
            QCOMPARE(child<QToolButton>(&card(), buttons[i] + u"_Blu"_s)->isVisible(), i != shown);
        }
    }

    // New goes back to the first section and its first box.
    card().setText(u"txtCognomeLoc01", u"Rossi"_s);
    press(u"cmdNuovo"_s);
    QVERIFY(child<QFrame>(&card(), u"panImmobile"_s)->isVisible());
    QCOMPARE(focused(), card().control(u"txtImmobile"));
    QCOMPARE(card().text(u"txtCognomeLoc01"), QString());
}

void TestPropertyCard::enterRunsRoundEachSection() {
    // The last box of each section leads back to its first.
    const std::pair<const char*, const char*> wraps[] = {{"txtCentRend01", "txtImmobile"},
                                                         {"txtClausoleAge", "txtCognomeLoc01"},
                                                         {"txtPattuizioni", "txtCognomeCon01"},
                                                         {"txtMappe", "txtUfficioTer"},
                                                         {"txtImpCanone", "txtCentCanone"}};
    for (int section = 0; section < 4; ++section) {
        card().selectSection(section);
        for (const auto& [from, to] : wraps) {
            QWidget* box = card().control(QString::fromLatin1(from));
            if (!box->isVisible())
                continue;
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(focused(), card().control(QString::fromLatin1(to)));
        }
    }
}

void TestPropertyCard::keyRules() {
    card().selectSection(3);
    auto* canone = card().lineEdit(u"txtImpCanone");
    canone->setFocus();
    QTest::keyClicks(canone, u"3a5,0-"_s);
    QCOMPARE(canone->text(), u"350"_s);
    QTest::keyClick(canone, Qt::Key_Left);
    QTest::keyClick(canone, Qt::Key_Backspace);
    QCOMPARE(canone->text(), u"30"_s);

    card().selectSection(0);
    auto* prov = card().comboBox(u"txtProv01");
    prov->setFocus();
    QTest::keyClicks(prov, u"rm"_s);
    QCOMPARE(prov->currentText(), u"RM"_s);

    card().selectSection(1);
    auto* code = card().lineEdit(u"txtCodFiscLoc01");
    code->setFocus();
    QTest::keyClicks(code, u"rss "_s);
    QCOMPARE(code->text(), u"RSS"_s);
    QTest::sendKeyEvent(QTest::Click, code, Qt::Key_unknown, u"è"_s, Qt::NoModifier);
    QCOMPARE(code->text(), u"RSSè"_s); // only a to z are raised

    auto* mail = card().lineEdit(u"txtEmailLoc01");
    mail->setFocus();
    QTest::keyClicks(mail, u" a@b.it "_s);
    QCOMPARE(mail->text(), u"a@b.it"_s);
}

// Typed, not set: what the keys leave in the boxes is what Save stores.
void TestPropertyCard::typedTextIsStored() {
    type("txtImmobile", u"Villa al lago"_s);
    card().selectSection(3);
    type("txtImpCanone", u"3a50"_s);
    click("cmdSalva");
    QCOMPARE(position(), u"1"_s);
    const PropertyRecord stored(ReadFile(archive()));
    QCOMPARE(stored.text(u"txtImmobile"), u"Villa al lago"_s);
    QCOMPARE(stored.text(u"txtImpCanone"), u"350"_s);
}

void TestPropertyCard::combosKeepWhatIsTyped_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored");
    QTest::newRow("start of an item, Tab")
        << u"txtTipologia"_s << u"Casa"_s << int(Qt::Key_Tab) << u"Casa"_s;
    QTest::newRow("an item in other case")
        << u"txtTipologia"_s << u"villa"_s << int(Qt::Key_Tab) << u"villa"_s;
    QTest::newRow("one letter of a province, Enter")
        << u"txtProv01"_s << u"r"_s << int(Qt::Key_Return) << u"R"_s;
}

// What is typed in a combo box is stored as typed: nothing completes it into an item. Items are
// picked from the list, or with the arrow keys.
void TestPropertyCard::combosKeepWhatIsTyped() {
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, stored);
    card().setText(u"txtImmobile", u"Villa al lago"_s);
    QComboBox* box = card().comboBox(combo);
    box->setFocus();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->currentText(), stored);
    press(u"cmdSalva"_s);
    const QByteArray bytes = ReadFile(archive());
    QCOMPARE(bytes.size(), PropertyRecord::kSize);
    QCOMPARE(PropertyRecord(bytes).text(combo), stored);

    box->setFocus();
    const int index = box->currentIndex();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), box->itemText(index + 1));
}

// The wheel over a combo box that does not have the focus scrolls the form and leaves the box as
// it was; the focused combo box turns with it.
void TestPropertyCard::wheelTurnsOnlyTheFocusedCombo() {
    card().resize(700, 260);
    QScrollBar* bar = child<QScrollArea>(&card(), u"panScheda"_s)->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QComboBox* tipologia = card().comboBox(u"txtTipologia");
    card().control(u"txtImmobile")->setFocus();
    bar->setValue(0);

    TurnWheel(tipologia->lineEdit(), -120);
    QCOMPARE(tipologia->currentText(), QString());
    QCOMPARE(focused(), card().control(u"txtImmobile"));
    QVERIFY(bar->value() > 0);

    tipologia->setFocus();
    const int scrolled = bar->value();
    TurnWheel(tipologia->lineEdit(), -120);
    QCOMPARE(tipologia->currentText(), u"Appartamento"_s);
    QCOMPARE(bar->value(), scrolled);
}

void TestPropertyCard::saveChecksTheDescriptionThenAppendsAndOverwrites() {
    card().selectSection(2);
    card().setText(u"txtImmobile", u"   "_s);
    press(u"cmdSalva"_s);
    QCOMPARE(dialogs_->texts(), QStringList{kDescriptionMissing});
    QCOMPARE(dialogs_->last().kind, MessageKind::Warning);
    QCOMPARE(focused(), card().control(u"txtImmobile"));
    QVERIFY(!QFile::exists(archive()));

    dialogs_->shown.clear();
    card().setText(u"txtImmobile", u"Villa al lago"_s);
    card().setText(u"chkCedSi01", u"Sì"_s);
    card().setText(u"chkCedNo01", u"Sì"_s); // both may be ticked
    card().setText(u"txtProvRes", u"CO"_s);
    press(u"cmdSalva"_s);
    press(u"cmdSalva"_s);
    press(u"cmdNuovo"_s);
    card().setText(u"txtImmobile", u"Villa al lago"_s);
    press(u"cmdSalva"_s);
    QCOMPARE(dialogs_->texts(), (QStringList{kSavedNew, kSavedChanges, kSavedNew}));
    QCOMPARE(card().lblPosizione()->text(), u"2"_s);

    const QByteArray bytes = ReadFile(archive());
    QCOMPARE(bytes.size(), 2 * PropertyRecord::kSize);
    const PropertyRecord first(bytes.first(PropertyRecord::kSize));
    QCOMPARE(first.text(u"txtImmobile"), u"Villa al lago"_s);
    QCOMPARE(first.text(u"txtProvRes"), u"CO"_s);
    QCOMPARE(first.yesNo(u"chkCedSi01"), std::optional<bool>(true));
    QCOMPARE(first.yesNo(u"chkCedNo01"), std::optional<bool>(true));
    QCOMPARE(first.yesNo(u"chkContrIva"), std::optional<bool>(false));

    // A load keeps the section on screen.
    card().selectSection(2);
    press(u"cmdPrimo"_s);
    QCOMPARE(card().lblPosizione()->text(), u"1"_s);
    QCOMPARE(card().text(u"txtProvRes"), u"CO"_s);
    QCOMPARE(card().currentSection(), 2);
}

void TestPropertyCard::fieldButtons() {
    QStringList opened;
    TMisc::setOpener([&](const QString& target) { opened << target; });
    card().selectSection(1);
    card().setText(u"txtEmailLoc01", u"maria@esempio.it"_s);
    press(u"btnEmailLoc01"_s);
    card().selectSection(2);
    press(u"btnEmailCon01"_s); // an empty box still writes a mail
    QCOMPARE(opened, (QStringList{u"mailto:maria@esempio.it"_s, u"mailto:"_s}));

    // Eleven digits in a codice fiscale box are a company's: the partita IVA window opens.
    card().selectSection(1);
    card().setText(u"txtCodFiscLoc01", u"12345678903"_s);
    QString shown;
    const QString window =
        RunModal([&] { press(u"btnCodFiscLoc01"_s); },
                 [&](QWidget* w) { shown = child<QLineEdit>(w, u"txtPartitaIva"_s)->text(); });
    QCOMPARE(window, u"TfrmPartitaIva"_s);
    QCOMPARE(shown, u"12345678903"_s);
    card().setText(u"txtCodFiscRap", u"rssmra70a41f205z"_s);
    QCOMPARE(RunModal([&] { press(u"btnCodFiscRap"_s); }, [](QWidget*) {}), u"TfrmCodFisc"_s);
}

void TestPropertyCard::attachments() {
    card().setText(u"lblFile01", u"/home/maria/contratto.pdf"_s);
    card().setText(u"lblDesc01", u"Contratto"_s);
    card().setText(u"lblDesc02", u"Foto"_s);

    dialogs_->fileNames.enqueue(u"/home/maria/planimetria.png"_s);
    const QString window = RunModal(
        [&] { press(u"cmdAllega"_s); },
        [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), u" Allega file"_s);
            QCOMPARE(child<QLineEdit>(w, u"txtFile01"_s)->text(), u"/home/maria/contratto.pdf"_s);
            QVERIFY(child<QPushButton>(w, u"btnApri01"_s)->isEnabled());
            QVERIFY(!child<QPushButton>(w, u"btnApri02"_s)->isEnabled());
            QVERIFY(child<QLineEdit>(w, u"txtFile01"_s)->isReadOnly());
            // Remove the first file (its description stays), choose a third one.
            child<QToolButton>(w, u"imgCancella01"_s)->click();
            QVERIFY(!child<QPushButton>(w, u"btnApri01"_s)->isEnabled());
            child<QPushButton>(w, u"btnSfoglia03"_s)->click();
            QVERIFY(child<QPushButton>(w, u"btnApri03"_s)->isEnabled());
            child<QPushButton>(w, u"btnApplica"_s)->click();
        });
    QCOMPARE(window, u"TfrmAllegaCartella"_s);
    QCOMPARE(card().text(u"lblFile01"), QString());
    QCOMPARE(card().text(u"lblDesc01"), u"Contratto"_s);
    QCOMPARE(card().text(u"lblDesc02"), u"Foto"_s);
    QCOMPARE(card().text(u"lblFile03"), u"/home/maria/planimetria.png"_s);
    QVERIFY(!QFile::exists(archive())); // nothing is written until Save

    // Annulla keeps what the card had.
    RunModal([&] { press(u"cmdAllega"_s); },
             [](QWidget* w) {
                 child<QToolButton>(w, u"imgCancella03"_s)->click();
                 child<QPushButton>(w, u"btnAnnulla"_s)->click();
             });
    QCOMPARE(card().text(u"lblFile03"), u"/home/maria/planimetria.png"_s);

    // A path longer than its field is stored cut to 250 characters.
    card().setText(u"txtImmobile", u"Casa"_s);
    card().setText(u"lblFile02", u"/"_s + QString(259, u'a'));
    press(u"cmdSalva"_s);
    const PropertyRecord stored(ReadFile(archive()));
    QCOMPARE(stored.text(u"lblFile02").size(), 250);
    QCOMPARE(stored.text(u"lblDesc01"), u"Contratto"_s);
    QCOMPARE(stored.text(u"lblFile01"), QString());
}

// A chosen path is kept only when the record can hold it whole, so that it can be opened again:
// at most 250 bytes in Windows-1252, and only characters that code page writes.
void TestPropertyCard::attachmentPathTheRecordCannotHold_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("kept");
    QTest::newRow("250 bytes") << u"/"_s + QString(249, u'a') << true;
    QTest::newRow("251 bytes") << u"/"_s + QString(250, u'a') << false;
    QTest::newRow("euro sign") << u"/home/maria/Spese €.pdf"_s << true;
    QTest::newRow("outside the code page") << u"/home/maria/Łódź.pdf"_s << false;
    QTest::newRow("outside the BMP") << u"/home/maria/casa 🏠.jpg"_s << false;
}

void TestPropertyCard::attachmentPathTheRecordCannotHold() {
    QFETCH(QString, chosen);
    QFETCH(bool, kept);
    const QString previous = u"/home/maria/contratto.pdf"_s;
    card().setText(u"lblFile01", previous);
    dialogs_->fileNames.enqueue(chosen);
    RunModal([&] { press(u"cmdAllega"_s); },
             [&](QWidget* w) {
                 child<QPushButton>(w, u"btnSfoglia01"_s)->click();
                 QCOMPARE(child<QLineEdit>(w, u"txtFile01"_s)->text(), kept ? chosen : previous);
                 child<QPushButton>(w, u"btnApplica"_s)->click();
             });
    QCOMPARE(card().text(u"lblFile01"), kept ? chosen : previous);
    if (kept) {
        QVERIFY(dialogs_->shown.isEmpty());
        return;
    }
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->last().kind, MessageKind::Warning);
    QVERIFY(dialogs_->last().text.contains(chosen));
}

// Enter in a description box neither opens the file dialog nor closes the window.
void TestPropertyCard::enterInAnAttachmentDescriptionDoesNothing() {
    dialogs_->fileNames.enqueue(u"/home/maria/planimetria.png"_s);
    const QStringList rows{u"01"_s, u"02"_s, u"03"_s};
    RunModal([&] { press(u"cmdAllega"_s); },
             [&](QWidget* w) {
                 for (const QString& n : rows) {
                     auto* description = child<QLineEdit>(w, u"txtDesc"_s + n);
                     description->setFocus();
                     QTest::keyClicks(description, u"Foto "_s + n);
                     QTest::keyClick(description, Qt::Key_Return);
                     QTest::keyClick(description, Qt::Key_Enter);
                     QVERIFY(w->isVisible());
                 }
                 for (const QString& n : rows)
                     QCOMPARE(child<QLineEdit>(w, u"txtFile"_s + n)->text(), QString());
                 child<QPushButton>(w, u"btnApplica"_s)->click();
             });
    QCOMPARE(dialogs_->fileNames.size(), 1);
    for (const QString& n : rows) {
        QCOMPARE(card().text(u"lblDesc"_s + n), u"Foto "_s + n);
        QCOMPARE(card().text(u"lblFile"_s + n), QString());
    }
}

// The file dialog opens in the user's home, then in the folder of the file chosen last, never in
// the folder the program was started from; once that folder is gone it opens at home again.
void TestPropertyCard::attachmentDialogOpensHomeOrInTheLastFolder() {
    QTemporaryDir started;
    const QString previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(started.path()));
    const QString folder = started.filePath(u"Documenti"_s);
    QVERIFY(QDir().mkpath(folder));
    const auto browse = [&](const QString& chosen) {
        if (!chosen.isEmpty())
            dialogs_->fileNames.enqueue(chosen);
        RunModal([&] { press(u"cmdAllega"_s); },
                 [](QWidget* w) {
                     child<QPushButton>(w, u"btnSfoglia02"_s)->click();
                     child<QPushButton>(w, u"btnAnnulla"_s)->click();
                 });
    };
    browse(folder + u"/planimetria.png"_s);
    browse(QString()); // the dialog closed without a choice
    QVERIFY(QDir(folder).removeRecursively());
    browse(QString());
    QVERIFY(QDir::setCurrent(previousCurrent));
    QCOMPARE(dialogs_->fileFolders, (QStringList{QDir::homePath(), folder, QDir::homePath()}));
}

QTEST_MAIN(TestPropertyCard)
#include "tst_propertycard.moc"
