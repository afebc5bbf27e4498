#include "app/startscreen.h"
#include "f24/f24card.h"
#include "f24/f24cardfields.h"
#include "platform/appcontext.h"
#include "platform/keyfilters.h"
#include "properties/propertycard.h"
#include "properties/propertycardfields.h"
#include "properties/propertysearch.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptcardfields.h"
#include "receipts/receiptmenu.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/recordfile.h"
#include "support/modalwindow.h"
#include "support/scripteddialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
const QString kSavedNew = u"La scheda corrente è stata inserita in archivio."_s;

// What the keyboard does, through the window as the window system delivers it: a key the card
// has goes to its command, any other to the control with the focus.
void Press(QWidget* window, QKeyCombination key) {
    QTest::keyClick(window->windowHandle(), key.key(), key.keyboardModifiers());
}

void Type(QWidget* window, const char* text) {
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window->windowHandle(), *c);
}

// The hint the information bar shows under the pointer.
QString HintOf(CardScreen* card, QWidget* control) {
    card->panInfo()->clear();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(control, &enter);
    return card->panInfo()->text();
}

// A button of a card's own with the key it was given, beside the commands of the table.
struct OwnButton {
    const char* name;
    QKeyCombination key;
};

struct CardKeys {
    std::function<std::unique_ptr<CardScreen>(const AppContext&)> make;
    std::span<const card::Command> commands;
    QList<OwnButton> ownButtons;
};

const CardKeys& KeysOfCard(int index) {
    static const CardKeys cards[] = {
        {[](const AppContext& c) { return std::make_unique<PropertyCard>(c); },
         propertycard::kCommands,
         {{"cmdImmobile_Blu", Qt::ALT | Qt::Key_1},
          {"cmdLocatore_Blu", Qt::ALT | Qt::Key_2},
          {"cmdConduttore_Blu", Qt::ALT | Qt::Key_3},
          {"cmdContratto_Blu", Qt::ALT | Qt::Key_4}}},
        {[](const AppContext& c) { return std::make_unique<ReceiptCard>(c); },
         receiptcard::kCommands,
         {{"cmdCalcola", QKeyCombination(Qt::Key_F9)}, {"cmdIstat", Qt::SHIFT | Qt::Key_F9}}},
        {[](const AppContext& c) { return std::make_unique<F24Card>(c); },
         f24card::kCommands,
         {{"cmdCalcola", QKeyCombination(Qt::Key_F9)}}},
    };
    return cards[index];
}
} // namespace

class TestCardKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void keyNames_data();
    void keyNames();
    void everyCommandHasAKeyNamedInItsHint_data();
    void everyCommandHasAKeyNamedInItsHint();
    void fieldButtonsRunFromTheirBox_data();
    void fieldButtonsRunFromTheirBox();
    void propertyCardByKeysAlone();
    void saveKeyLeavesTheAmountBeingTyped();
    void modifierAloneLeavesTheTotal();
    void altLetterTypesNothing();
    void searchWindowByKeys();
    void startScreenAndReceiptMenuKeys();

private:
    template <typename Card> std::unique_ptr<Card> show(std::unique_ptr<Card> card) {
        card->showScreen();
        if (!QTest::qWaitForWindowActive(card.get()))
            qFatal("the card did not become active");
        return card;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

void TestCardKeys::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    context_ = std::make_unique<AppContext>(AppContext{dir_->path(), {}, [] {}, {}, {}});
    dialogs_ = std::make_unique<ScriptedDialogs>();
}

void TestCardKeys::cleanup() {
    dialogs_.reset();
    context_.reset();
    dir_.reset();
}

void TestCardKeys::keyNames_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("control") << (Qt::CTRL | Qt::Key_S) << u"Ctrl+S"_s;
    QTest::newRow("shift") << (Qt::CTRL | Qt::SHIFT | Qt::Key_P) << u"Ctrl+Maiusc+P"_s;
    QTest::newRow("page up") << (Qt::CTRL | Qt::Key_PageUp) << u"Ctrl+PgSu"_s;
    QTest::newRow("page down") << (Qt::CTRL | Qt::Key_PageDown) << u"Ctrl+PgGiù"_s;
    QTest::newRow("end") << (Qt::CTRL | Qt::Key_End) << u"Ctrl+Fine"_s;
    QTest::newRow("arrow") << (Qt::ALT | Qt::Key_Left) << u"Alt+←"_s;
    QTest::newRow("enter") << (Qt::CTRL | Qt::Key_Return) << u"Ctrl+Invio"_s;
    QTest::newRow("function key") << QKeyCombination(Qt::Key_F1) << u"F1"_s;
    QTest::newRow("escape") << QKeyCombination(Qt::Key_Escape) << u"Esc"_s;
}

void TestCardKeys::keyNames() {
    QFETCH(QKeyCombination, key);
    QFETCH(QString, name);
    QCOMPARE(KeyName(key), name);
}

void TestCardKeys::everyCommandHasAKeyNamedInItsHint_data() {
    QTest::addColumn<int>("card");
    QTest::newRow("TfrmImmobili") << 0;
    QTest::newRow("TfrmRicevute") << 1;
    QTest::newRow("TfrmModello_F24_Elide") << 2;
}

// Each command's hint names its keys, and each key clicks the command's button, typed in a box
// too (a box keeps Ctrl+Home for itself unless the card takes it). The buttons are cut off from
// what they do, so that no window opens.
void TestCardKeys::everyCommandHasAKeyNamedInItsHint() {
    QFETCH(int, card);
    const CardKeys& keys = KeysOfCard(card);
    std::unique_ptr<CardScreen> screen = show(keys.make(*context_));
    QWidget* firstBox = screen->control(FieldName(screen->description().fields.front().name));
    QVERIFY(qobject_cast<QLineEdit*>(firstBox));

    const auto check = [&](QAbstractButton* button, const QString& hint,
                           const QList<QKeyCombination>& buttonKeys) {
        QVERIFY2(!buttonKeys.isEmpty(), qPrintable(button->objectName()));
        QStringList names;
        for (QKeyCombination key : buttonKeys)
            names << KeyName(key);
        QCOMPARE(HintOf(screen.get(), button), hint + u" ("_s + names.join(u", "_s) + u')');
        QObject::disconnect(button, &QAbstractButton::clicked, screen.get(), nullptr);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        for (QKeyCombination key : buttonKeys) {
            firstBox->setFocus();
            Press(screen.get(), key);
            QVERIFY2(clicked.size() == 1, qPrintable(button->objectName() + u' ' + KeyName(key)));
            clicked.clear();
        }
    };
    for (const card::Command& c : keys.commands) {
        QList<QKeyCombination> commandKeys;
        for (QKeyCombination key : card::KeysOf(c))
            if (key != card::kNoKey)
                commandKeys << key;
        check(screen->button(FieldName(c.name)), QString::fromUtf8(c.hint.data(), c.hint.size()),
              commandKeys);
    }
    for (const OwnButton& own : keys.ownButtons) {
        auto* button = screen->findChild<QAbstractButton*>(QLatin1StringView(own.name));
        QVERIFY2(button, own.name);
        // The hint as the card wrote it, then the key.
        const QString hint = HintOf(screen.get(), button);
        QVERIFY2(hint.endsWith(u" ("_s + KeyName(own.key) + u')'), qPrintable(hint));
        check(button, hint.left(hint.lastIndexOf(u" ("_s)), {own.key});
    }
}

void TestCardKeys::fieldButtonsRunFromTheirBox_data() {
    everyCommandHasAKeyNamedInItsHint_data();
}

// F4 in a box runs the button beside it (the buttons are cut off from what they do, so that no
// window opens); a box with no button keeps the key: a combo box opens its list.
void TestCardKeys::fieldButtonsRunFromTheirBox() {
    QFETCH(int, card);
    std::unique_ptr<CardScreen> screen = show(KeysOfCard(card).make(*context_));
    auto* property = dynamic_cast<PropertyCard*>(screen.get());
    int buttons = 0;
    for (const card::FieldButton& b : screen->description().buttons) {
        if (b.action == card::FieldAction::Picture)
            continue;
        const QString field = FieldName(b.field);
        if (property) {
            for (const card::Field& f : screen->description().fields)
                if (f.name == b.field)
                    property->selectSection(f.section);
        }
        QToolButton* button = screen->button(FieldName(b.name));
        QCOMPARE(HintOf(screen.get(), button),
                 QString::fromUtf8(b.hint.data(), b.hint.size()) + u" (F4)"_s);
        QObject::disconnect(button, &QAbstractButton::clicked, screen.get(), nullptr);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        screen->control(field)->setFocus();
        Press(screen.get(), QKeyCombination(Qt::Key_F4));
        QVERIFY2(clicked.size() == 1, qPrintable(button->objectName()));
        ++buttons;
    }
    QVERIFY(buttons >= 5);

    if (property) {
        property->selectSection(0);
        QComboBox* province = screen->comboBox(u"txtProv01");
        province->setFocus();
        Press(screen.get(), QKeyCombination(Qt::Key_F4));
        QVERIFY(province->view()->isVisible());
        province->hidePopup();
    }
}

// New, type, save, a section, save again, the moves and the exit, with no click at all.
void TestCardKeys::propertyCardByKeysAlone() {
    auto card = show(std::make_unique<PropertyCard>(*context_));
    QSignalSpy closed(card.get(), &MainScreen::closed);

    Press(card.get(), Qt::CTRL | Qt::Key_N);
    QCOMPARE(QApplication::focusWidget(), card->control(u"txtImmobile"));
    Type(card.get(), "Villa al mare");
    Press(card.get(), Qt::CTRL | Qt::Key_S);
    QCOMPARE(dialogs_->texts(), QStringList{kSavedNew});
    QCOMPARE(card->lblPosizione()->text(), u"1"_s);

    Press(card.get(), Qt::CTRL | Qt::Key_N);
    QCOMPARE(card->text(u"txtImmobile"), QString());
    Type(card.get(), "Box auto");
    // Alt and a number show a section; the keyboard goes on in its first box.
    Press(card.get(), Qt::ALT | Qt::Key_2);
    QCOMPARE(card->currentSection(), 1);
    QCOMPARE(QApplication::focusWidget(), card->control(u"txtCognomeLoc01"));
    Type(card.get(), "Rossi");
    Press(card.get(), Qt::CTRL | Qt::Key_S);
    QCOMPARE(card->lblPosizione()->text(), u"2"_s);

    RecordFile archive(dir_->path(), u"Immobili.pro"_s, PropertyRecord::kSize);
    QCOMPARE(archive.count(), 2);
    const PropertyRecord second(archive.read(1));
    QCOMPARE(second.text(u"txtImmobile"), u"Box auto"_s);
    QCOMPARE(second.text(u"txtCognomeLoc01"), u"Rossi"_s);
    archive.close();

    const std::pair<QKeyCombination, const char*> moves[] = {
        {Qt::CTRL | Qt::Key_Home, "Villa al mare"},   {Qt::CTRL | Qt::Key_PageDown, "Box auto"},
        {Qt::ALT | Qt::Key_Left, "Villa al mare"},    {Qt::ALT | Qt::Key_Right, "Box auto"},
        {Qt::CTRL | Qt::Key_PageUp, "Villa al mare"}, {Qt::CTRL | Qt::Key_End, "Box auto"},
    };
    for (const auto& [key, description] : moves) {
        Press(card.get(), key);
        QCOMPARE(card->text(u"txtImmobile"), QString::fromUtf8(description));
    }
    // Nothing but the two saves was reported.
    QCOMPARE(dialogs_->shown.size(), 2);

    Press(card.get(), QKeyCombination(Qt::Key_Escape));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!card->isVisible());
}

// Ctrl+S in an amount box saves what a click on Salva saves: the box is left first, so the
// amount takes its final form, and the balance is worked out from it.
void TestCardKeys::saveKeyLeavesTheAmountBeingTyped() {
    auto card = show(std::make_unique<F24Card>(*context_));
    card->box(u"txtCognomeCont")->setText(u"Rossi"_s);
    card->box(u"txtData")->setText(u"16/02/2026"_s);
    card->box(u"txtImporto01")->setFocus();
    Type(card.get(), "12,5");
    Press(card.get(), Qt::CTRL | Qt::Key_S);
    QCOMPARE(card->lblPosizione()->text(), u"1"_s);
    RecordFile archive(dir_->path(), u"F24_ELIDE.pro"_s, F24Record::kSize);
    const F24Record stored(archive.read(0));
    QCOMPARE(stored.text(u"txtImporto01"), u"12,50"_s);
    QCOMPARE(stored.text(u"txtTotale"), u"12,50"_s);
}

// A key typed in an amount box empties the balance worked out from the amounts; Ctrl pressed on
// its way to Ctrl+P (print what the card shows) types nothing and leaves it.
void TestCardKeys::modifierAloneLeavesTheTotal() {
    auto card = show(std::make_unique<F24Card>(*context_));
    card->box(u"txtImporto01")->setFocus();
    Type(card.get(), "7");
    Press(card.get(), QKeyCombination(Qt::Key_F9));
    QCOMPARE(card->box(u"txtTotale")->text(), u"7,00"_s);
    QTest::keyPress(card->windowHandle(), Qt::Key_Control);
    QTest::keyRelease(card->windowHandle(), Qt::Key_Control);
    QCOMPARE(card->box(u"txtTotale")->text(), u"7,00"_s);
    Type(card.get(), "1");
    QCOMPARE(card->box(u"txtTotale")->text(), QString());
}

// Alt with a letter is a reach for a key, not text; AltGr's characters still type.
void TestCardKeys::altLetterTypesNothing() {
    auto card = show(std::make_unique<PropertyCard>(*context_));
    QLineEdit* box = card->lineEdit(u"txtEmailLoc01");
    Press(card.get(), Qt::ALT | Qt::Key_2);
    box->setFocus();
    Type(card.get(), "rossi");
    QTest::keyClick(card->windowHandle(), 's', Qt::AltModifier);
    QTest::keyClick(card->windowHandle(), Qt::Key_At, Qt::AltModifier | Qt::GroupSwitchModifier);
    QCOMPARE(box->text(), u"rossi@"_s);
}

// The search over the property archive, from Ctrl+F on the card: Ctrl+Enter searches (Enter
// goes from criterion to criterion), F3 finds in the list, Ctrl+P prints it, Esc closes.
void TestCardKeys::searchWindowByKeys() {
    {
        RecordFile archive(dir_->path(), u"Immobili.pro"_s, PropertyRecord::kSize);
        for (const QString& description : {u"Villa al mare"_s, u"Box auto"_s}) {
            PropertyRecord r;
            r.setText(u"txtImmobile", description);
            archive.append(r.image());
        }
    }
    context_->findProperty = [this](QWidget* parent, const QString& tag) {
        return FindProperty(parent, *context_, tag);
    };
    auto card = show(std::make_unique<PropertyCard>(*context_));
    int selected = -1;
    bool closed = false;
    const QString opened =
        RunModal([&] { Press(card.get(), Qt::CTRL | Qt::Key_F); },
                 [&](QWidget* window) {
                     auto* criterion = window->findChild<QLineEdit*>(u"txtImmobile"_s);
                     criterion->setFocus();
                     Type(window, "a");
                     Press(window, Qt::CTRL | Qt::Key_Return);
                     auto* find = window->findChild<QLineEdit*>(u"txtTrova"_s);
                     QVERIFY(find->isVisible());
                     Type(window, "box");
                     Press(window, QKeyCombination(Qt::Key_F3));
                     selected =
                         window->findChild<QListView*>(u"lstRecords"_s)->currentIndex().row();
                     Press(window, Qt::CTRL | Qt::Key_P);
                     Press(window, QKeyCombination(Qt::Key_Escape));
                     closed = !window->isVisible();
                 });
    QCOMPARE(opened, u"TfrmTrovaImmobili"_s);
    QCOMPARE(selected, 1);
    QCOMPARE(dialogs_->printDialogs, 1);
    QVERIFY(closed);
}

// The start screen opens its entries with Alt and their number and the help with F1; the
// receipt menu has the card screens' F1 and Esc.
void TestCardKeys::startScreenAndReceiptMenuKeys() {
    StartScreen start(*context_, {StartEntry{u"Immobili"_s, u"immobili"_s},
                                  StartEntry{u"Ricevute"_s, u"ricevute"_s}});
    QSignalSpy chosen(&start, &StartScreen::entryChosen);
    start.show();
    QVERIFY(QTest::qWaitForWindowActive(&start));
    Press(&start, Qt::ALT | Qt::Key_2);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    QCOMPARE(RunModal([&] { Press(&start, QKeyCombination(Qt::Key_F1)); },
                      [](QWidget* help) { help->close(); }),
             u"TfrmGuida"_s);
    start.hide();

    ReceiptMenu menu(*context_, nullptr);
    QSignalSpy left(&menu, &ReceiptMenu::closedWithTag);
    menu.show();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QCOMPARE(RunModal([&] { Press(&menu, QKeyCombination(Qt::Key_F1)); },
                      [](QWidget* help) { help->close(); }),
             u"TfrmGuida"_s);
    menu.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    Press(&menu, QKeyCombination(Qt::Key_Escape));
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).at(0).toString(), u"avvio"_s);
}

QTEST_MAIN(TestCardKeys)
#include "tst_cardkeys.moc"
