#include "common/clock.h"
#include "platform/cardscreen.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/recordfile.h"
#include "support/files.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tavoredo;

using namespace Qt::StringLiterals;

// A small card over the property archive: two sections shown one at a time, every kind of
// control, and the commands the engine runs itself.
namespace {
using card::Control;
using card::KeyRule;
using card::Role;

constexpr std::string_view kTipologie[] = {"Appartamento", "Box", "Villa"};
constexpr std::string_view kSections[] = {"panImmobile", "panLocatore"};

constexpr card::Field kFields[] = {
    {"txtImmobile", Control::Text, "Descrizione Immobile:", KeyRule::Free, "txtTipologia", 0, 0},
    {"txtTipologia", Control::Combo, "Tipologia:", KeyRule::Free, "txtProv01", 0, 1, 0, 1,
     kTipologie},
    {"txtProv01", Control::Text, "Prov.", KeyRule::Upper, "txtImpRend01", 0, 2},
    {"txtImpRend01", Control::Text, "Rendita catastale:", KeyRule::Digits, "txtImmobile", 0, 3},
    {"chkAccatasta01", Control::Check, "In via di accatastamento", KeyRule::Free, "", 0, 4},
    {"lblFile01", Control::Hidden, "", KeyRule::Free, "", 0, 5},
    {"txtEmailLoc01", Control::Text, "E-mail:", KeyRule::Trimmed, "txtImmobile", 1, 0},
    {"txtDataReg", Control::Text, "Data:", KeyRule::Free, "txtImmobile", 1, 1},
};

constexpr card::Command kCommands[] = {
    {"cmdNuovo", "Nuovo", "nuovo.svg", "Nuova scheda.", Role::New, 0},
    {"cmdSalva", "Salva", "salva.svg", "Salva la scheda.", Role::Save, 0},
    {"cmdPrimo", "Primo", "primo.svg", "Prima scheda.", Role::First, 1},
    {"cmdIndietro", "Indietro", "indietro.svg", "Scheda precedente.", Role::Previous, 1},
    {"cmdAvanti", "Avanti", "avanti.svg", "Scheda successiva.", Role::Next, 1},
    {"cmdUltimo", "Ultimo", "ultimo.svg", "Ultima scheda.", Role::Last, 1},
    {"cmdEsci", "Esci", "esci.svg", "Esci.", Role::Exit, card::kRightGroup},
};

constexpr card::FieldButton kButtons[] = {
    {"btnEmailLoc01", "txtEmailLoc01", "email.svg", "Scrivi una e-mail."},
    {"impDataReg", "txtDataReg", "oggi.svg", "Oggi.", card::FieldAction::Today},
};

const QString kSavedNew = u"La scheda corrente è stata inserita in archivio."_s;
const QString kSavedChanges =
    u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s;
const QString kEmpty = u"L'archivio non contiene nessuna scheda."_s;
const QString kRefused = u"Manca la descrizione."_s;

class TestCard final : public CardScreen {
public:
    explicit TestCard(const AppContext& context) : CardScreen(context, description(), nullptr) {
        build();
    }

    QList<card::ButtonId> clicked;
    bool refuse = false;

    // An import from another archive: an F24 form's taxpayer and province fill the boxes.
    void importFrom(const F24Record& form) {
        static constexpr FieldCopy<PropertyField, F24Field> copies[] = {
            {"txtImmobile", "txtCognomeCont"},
            {"txtProv01", "txtProvDom"},
        };
        copyFields(form, copies);
    }

protected:
    bool checkBeforeSave() override {
        if (!refuse)
            return true;
        ShowWarning(this, kRefused);
        return false;
    }
    void fieldButtonClicked(card::ButtonId button) override { clicked.append(button); }

private:
    static const CardDescription& description() {
        static const CardDescription d{
            u"TfrmProva"_s,     u" Prova"_s,         kFields, kCommands,
            kButtons,           kSections,           true,    &PropertyLayout(),
            MessageKind::Error, MessageKind::Warning};
        return d;
    }
};

template <typename T> T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}
} // namespace

class TestCardScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void controlsFromTheTable();
    void cardsHaveItalianConventions();
    void importCopiesFieldsOfAnotherRecord();
    void keyRulesHoldForPastedText();
    void enterChainAndSections();
    void saveAppendsThenOverwritesKeepingUnshownBytes();
    void movesFollowThePosition();
    void archiveFailureIsReported();

private:
    void press(const char* name) { child<QToolButton>(card_.get(), name)->click(); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TestCard> card_;
};

void TestCardScreen::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    context_ = std::make_unique<AppContext>(AppContext{dir_->path(), {}, [] {}, {}, {}});
    dialogs_ = std::make_unique<ScriptedDialogs>();
    card_ = std::make_unique<TestCard>(*context_);
    card_->show();
    QVERIFY(QTest::qWaitForWindowActive(card_.get()));
}

void TestCardScreen::cleanup() {
    card_.reset();
    dialogs_.reset();
    context_.reset();
    dir_.reset();
}

void TestCardScreen::controlsFromTheTable() {
    TestCard& c = *card_;
    QCOMPARE(c.objectName(), u"TfrmProva"_s);
    QCOMPARE(c.windowTitle(), u" Prova"_s);
    // Maximum lengths are the record's capacities.
    QCOMPARE(child<QLineEdit>(&c, "txtImmobile")->maxLength(), 250);
    QCOMPARE(child<QLineEdit>(&c, "txtProv01")->maxLength(), 2);
    auto* combo = child<QComboBox>(&c, "txtTipologia");
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), u"Villa"_s);
    QCOMPARE(combo->lineEdit()->maxLength(), 50);
    QCOMPARE(child<QCheckBox>(&c, "chkAccatasta01")->text(), u"In via di accatastamento"_s);
    QVERIFY(!child<QLabel>(&c, "lblFile01")->isVisible());
    QCOMPARE(child<QLabel>(&c, "lblImmobile")->text(), u"Descrizione Immobile:"_s);
    QVERIFY(c.findChild<QFrame*>(u"effImmobile"_s));
    QVERIFY(c.findChild<QFrame*>(u"effTipologia"_s));
    QCOMPARE(c.panInfo()->text(), u"Pronto per archiviare una nuova scheda..."_s);

    // A short box is wide enough for its widest text.
    auto* prov = child<QLineEdit>(&c, "txtProv01");
    prov->setText(u"WW"_s);
    const QFontMetrics metrics(prov->font());
    QVERIFY(prov->width() - 10 >= metrics.horizontalAdvance(u"WW"_s));

    // Hints of commands and field buttons; the background empties the bar.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(child<QToolButton>(&c, "cmdSalva"), &enter);
    QCOMPARE(c.panInfo()->text(), u"Salva la scheda. (Ctrl+S)"_s);
    QTest::mouseMove(&c, QPoint(5, c.height() / 2));
    QCOMPARE(c.panInfo()->text(), QString());
    c.showSection(1);
    // A button of the card's own goes to the card by its place in the table; one the engine
    // handles does its work on its field and does not reach the card.
    press("btnEmailLoc01");
    press("impDataReg");
    QCOMPARE(c.clicked, QList<card::ButtonId>{0});
    QCOMPARE(child<QLineEdit>(&c, "txtDataReg")->text(), Clock::today().toString(u"dd/MM/yyyy"_s));
}

void TestCardScreen::cardsHaveItalianConventions() {
    // The test card sets no conventions of its own: a program that shows cards has them.
    QCOMPARE(QLocale().decimalPoint(), u","_s);
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), u"1.234,50"_s);
}

void TestCardScreen::importCopiesFieldsOfAnotherRecord() {
    F24Record form;
    form.setText(F24Field("txtCognomeCont").index(), u"ROSSI"_s);
    form.setText(F24Field("txtProvDom").index(), u"RA"_s);
    card_->setText(u"txtTipologia", u"Box"_s);
    card_->importFrom(form);
    QCOMPARE(card_->text(u"txtImmobile"), u"ROSSI"_s);
    QCOMPARE(card_->text(u"txtProv01"), u"RA"_s);
    QCOMPARE(card_->text(u"txtTipologia"), u"Box"_s); // a box no copy names keeps its text
}

void TestCardScreen::keyRulesHoldForPastedText() {
    auto* digits = child<QLineEdit>(card_.get(), "txtImpRend01");
    auto* code = child<QLineEdit>(card_.get(), "txtProv01");
    QClipboard* clipboard = QGuiApplication::clipboard();

    QTest::keyClicks(digits, u"1a2.3"_s);
    QCOMPARE(digits->text(), u"123"_s);
    digits->clear();
    clipboard->setText(u"12.50"_s); // refused whole, never 1250
    QTest::keyClick(digits, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(digits->text(), QString());
    clipboard->setText(u"0042"_s);
    QTest::keyClick(digits, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(digits->text(), u"0042"_s);

    clipboard->setText(u"rm"_s);
    QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(code->text(), u"RM"_s);
    code->clear();
    code->insert(u"mi "_s); // the context menu pastes this way, without any key
    QCOMPARE(code->text(), u"MI"_s);

    // A stored record shows as stored, whatever the rules.
    card_->setText(u"txtImpRend01", u"1.000"_s);
    card_->setText(u"txtProv01", u"rm"_s);
    QCOMPARE(digits->text(), u"1.000"_s);
    QCOMPARE(code->text(), u"rm"_s);
}

void TestCardScreen::enterChainAndSections() {
    TestCard& c = *card_;
    auto* first = child<QLineEdit>(&c, "txtImmobile");
    QVERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(child<QComboBox>(&c, "txtTipologia")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(child<QLineEdit>(&c, "txtProv01")->hasFocus());
    QVERIFY(child<QFrame>(&c, "effProv01")->isVisible());
    QVERIFY(!child<QFrame>(&c, "effImmobile")->isVisible());

    QVERIFY(child<QFrame>(&c, "panImmobile")->isVisible());
    QVERIFY(!child<QFrame>(&c, "panLocatore")->isVisible());
    c.showSection(1);
    QVERIFY(!child<QFrame>(&c, "panImmobile")->isVisible());
    QVERIFY(child<QFrame>(&c, "panLocatore")->isVisible());
    QCOMPARE(c.currentSection(), 1);

    // E-mail boxes lose their blanks when left.
    auto* mail = child<QLineEdit>(&c, "txtEmailLoc01");
    mail->setFocus();
    mail->setText(u" a@b.it "_s);
    first->setFocus();
    QCOMPARE(mail->text(), u"a@b.it"_s);
}

void TestCardScreen::saveAppendsThenOverwritesKeepingUnshownBytes() {
    TestCard& c = *card_;
    const QString path = QDir(dir_->path()).filePath(u"Immobili.pro"_s);

    card_->refuse = true;
    press("cmdSalva");
    QCOMPARE(dialogs_->texts(), QStringList{kRefused});
    QVERIFY(!QFile::exists(path));
    card_->refuse = false;
    dialogs_->shown.clear();

    c.setText(u"txtImmobile", u"  Casa al mare "_s);
    c.setText(u"txtTipologia", u"Villa"_s);
    c.setText(u"chkAccatasta01", u"Sì"_s);
    c.setText(u"lblFile01", u"/home/a/contratto.pdf"_s);
    press("cmdSalva");
    QCOMPARE(dialogs_->texts(), QStringList{kSavedNew});
    QCOMPARE(dialogs_->last().kind, MessageKind::Information);
    QCOMPARE(c.lblPosizione()->text(), u"1"_s);

    PropertyRecord stored(ReadFile(path));
    QCOMPARE(stored.text(u"txtImmobile"), u"Casa al mare"_s);
    QCOMPARE(stored.text(u"txtTipologia"), u"Villa"_s);
    QCOMPARE(stored.yesNo(u"chkAccatasta01"), std::optional<bool>(true));
    QCOMPARE(stored.text(u"lblFile01"), u"/home/a/contratto.pdf"_s);

    // A field the card does not show survives the next save of that record.
    stored.setText(u"txtComune01", u"Roma"_s);
    WriteFile(path, stored.image());
    press("cmdPrimo");
    c.setText(u"chkAccatasta01", u"No"_s);
    dialogs_->shown.clear();
    press("cmdSalva");
    QCOMPARE(dialogs_->texts(), QStringList{kSavedChanges});
    const QByteArray bytes = ReadFile(path);
    QCOMPARE(bytes.size(), PropertyRecord::kSize);
    PropertyRecord again(bytes);
    QCOMPARE(again.text(u"txtComune01"), u"Roma"_s);
    QCOMPARE(again.yesNo(u"chkAccatasta01"), std::optional<bool>(false));

    // New clears every kind of control.
    press("cmdNuovo");
    QCOMPARE(c.text(u"txtTipologia"), QString());
    QCOMPARE(c.text(u"chkAccatasta01"), u"No"_s);
    QCOMPARE(c.text(u"lblFile01"), QString());
    QCOMPARE(c.lblPosizione()->text(), QString());
}

void TestCardScreen::movesFollowThePosition() {
    TestCard& c = *card_;
    press("cmdAvanti");
    QCOMPARE(dialogs_->texts(), QStringList{kEmpty});
    QCOMPARE(dialogs_->last().kind, MessageKind::Information);

    {
        RecordFile file(dir_->path(), u"Immobili.pro"_s, PropertyRecord::kSize);
        for (const char* name : {"Uno", "Due", "Tre"}) {
            PropertyRecord r;
            r.setText(u"txtImmobile", QString::fromLatin1(name));
            file.append(r.image());
        }
    }
    dialogs_->shown.clear();
    c.showSection(1);
    struct Step {
        const char* command;
        const char* position; // before the command
        const char* shown;    // after it ("?": nothing loaded)
        const char* positionAfter;
    };
    const Step steps[] = {
        {"cmdAvanti", "", "Uno", "1"},    {"cmdAvanti", "1", "Due", "2"},
        {"cmdUltimo", "2", "Tre", "3"},   {"cmdAvanti", "3", "?", "3"},
        {"cmdIndietro", "3", "Due", "2"}, {"cmdIndietro", "", "Uno", "1"},
        {"cmdIndietro", "1", "?", "1"},   {"cmdPrimo", "3", "Uno", "1"},
    };
    for (const Step& step : steps) {
        c.lblPosizione()->setText(QString::fromLatin1(step.position));
        c.setText(u"txtImmobile", u"?"_s);
        press(step.command);
        QCOMPARE(c.text(u"txtImmobile"), QString::fromLatin1(step.shown));
        QCOMPARE(c.lblPosizione()->text(), QString::fromLatin1(step.positionAfter));
    }
    // On the last card Next does nothing and says nothing; loading keeps the section.
    QVERIFY(dialogs_->shown.isEmpty());
    QCOMPARE(c.currentSection(), 1);
}

void TestCardScreen::archiveFailureIsReported() {
    // A folder in the archive's place: it can be neither read nor written.
    QVERIFY(QDir(dir_->path()).mkdir(u"Immobili.pro"_s));
    card_->setText(u"txtImmobile", u"Casa"_s);
    press("cmdSalva");
    press("cmdPrimo");
    QCOMPARE(dialogs_->texts(), (QStringList{kArchiveAccessMessage, kArchiveAccessMessage}));
    QCOMPARE(dialogs_->shown[0].kind, MessageKind::Warning);
    QCOMPARE(dialogs_->shown[1].kind, MessageKind::Error);
    QCOMPARE(card_->lblPosizione()->text(), QString());
}

QTEST_MAIN(TestCardScreen)
#include "tst_cardscreen.moc"
