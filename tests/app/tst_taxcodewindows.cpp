#include "platform/taxcodewindows.h"

#include "support/geometry.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tavoredo;

Q_DECLARE_METATYPE(MessageKind)

namespace {

const QString kValidPartitaIva =
    QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                   "E' stato rilasciato dall'Ufficio IVA del Comune di ");
const QString kWrongPartitaIva =
    QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                   "Non è quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha "
                   "rilasciato.");

QLineEdit* box(QWidget* window) {
    auto* edit = window->findChild<QLineEdit*>(QStringLiteral("txtCodFisc"));
    return edit ? edit : window->findChild<QLineEdit*>(QStringLiteral("txtPartitaIva"));
}

QPushButton* button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QLatin1StringView(name));
}

// Presses Controlla by mouse, or from the box by Enter (which only moves the focus) and a
// second Enter on the button.
void pressControlla(QWidget* window, bool byKeyboard) {
    QPushButton* controlla = button(window, "btnControlla");
    if (!byKeyboard) {
        QTest::mouseClick(controlla, Qt::LeftButton);
        return;
    }
    QLineEdit* edit = box(window);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(controlla->hasFocus());
    QTest::keyClick(controlla, Qt::Key_Return);
}

// QTest::keyClicks takes ASCII only; an accented letter goes as a key without a key code.
void type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

std::unique_ptr<QDialog> makeWindow(const QString& kind, QWidget* parent = nullptr) {
    if (kind == u"cf")
        return std::make_unique<CodiceFiscaleWindow>(parent);
    return std::make_unique<PartitaIvaWindow>(parent);
}

} // namespace

class TestTaxCodeWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowLook_data();
    void windowLook();
    void codiceFiscale_data();
    void codiceFiscale();
    void codiceFiscaleKeepsCursor();
    void enterOnlyMovesFocus_data();
    void enterOnlyMovesFocus();
    void partitaIva_data();
    void partitaIva();
    void partitaIvaEditingKeysPass();
    void chiudiClosesSilently_data();
    void chiudiClosesSilently();
    void openChoosesWindow_data();
    void openChoosesWindow();
};

void TestTaxCodeWindows::windowLook_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("widest"); // the widest text the box takes

    QTest::newRow("codice fiscale")
        << QStringLiteral("cf") << QStringLiteral(" Controllo codice fiscale")
        << QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo.")
        << QStringLiteral("txtCodFisc") << 16 << QString(16, u'W');
    QTest::newRow("partita IVA")
        << QStringLiteral("piva") << QStringLiteral(" Controllo partita IVA")
        << QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo.")
        << QStringLiteral("txtPartitaIva") << 11 << QString(11, u'8');
}

void TestTaxCodeWindows::windowLook() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, boxName);
    QFETCH(int, maxLength);
    QFETCH(QString, widest);

    // An opener in a corner of the screen: the window still comes up in the middle.
    QWidget opener;
    opener.setGeometry(0, 0, 200, 150);
    opener.show();
    const auto window = makeWindow(kind, &opener);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->windowFlags(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text(), title);
    QCOMPARE(button(window.get(), "btnControlla")->text(), QStringLiteral("Controlla"));
    QCOMPARE(button(window.get(), "btnChiudi")->text(), QStringLiteral("Chiudi"));
    QLineEdit* edit = window->findChild<QLineEdit*>(boxName);
    QVERIFY(edit);
    QCOMPARE(edit->maxLength(), maxLength);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(window->minimumSize(), window->maximumSize());
    edit->setText(widest);
    QVERIFY2(edit->fontMetrics().horizontalAdvance(widest) <= TextRoom(edit),
             qPrintable(QStringLiteral("needs %1, has %2")
                            .arg(edit->fontMetrics().horizontalAdvance(widest))
                            .arg(TextRoom(edit))));
    const QPoint centre = window->screen()->availableGeometry().center();
    QVERIFY2((window->geometry().center() - centre).manhattanLength() < 40,
             qPrintable(QStringLiteral("window centre %1,%2")
                            .arg(window->geometry().center().x())
                            .arg(window->geometry().center().y())));
}

// Codes typed into the box, then checked. Valid check characters computed by hand with the
// published tables.
void TestTaxCodeWindows::codiceFiscale_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("inBox");
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");

    const QString valid = QStringLiteral("Il codice fiscale digitato è VALIDO.");
    const QString wrong = QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO.");
    const QString length = QStringLiteral(
        "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");

    QTest::newRow("valid, lower case typed")
        << QStringLiteral("rssmra85t10a562s") << false << QStringLiteral("RSSMRA85T10A562S")
        << MessageKind::Information << valid << true;
    QTest::newRow("valid, by keyboard")
        << QStringLiteral("RSSMRA85T10A562S") << true << QStringLiteral("RSSMRA85T10A562S")
        << MessageKind::Information << valid << true;
    QTest::newRow("blanks typed around are dropped")
        << QStringLiteral("  bncgli70a41f205d ") << false << QStringLiteral("BNCGLI70A41F205D")
        << MessageKind::Information << valid << true;
    QTest::newRow("homocode") << QStringLiteral("RSSMRA85T10A5RNS") << false
                              << QStringLiteral("RSSMRA85T10A5RNS") << MessageKind::Information
                              << valid << true;
    QTest::newRow("wrong sixteenth character")
        << QStringLiteral("rssmra85t10a562t") << true << QStringLiteral("RSSMRA85T10A562T")
        << MessageKind::Warning << wrong << true;
    QTest::newRow("15 characters")
        << QStringLiteral("RSSMRA85T10A562") << false << QStringLiteral("RSSMRA85T10A562")
        << MessageKind::Warning << length << false;
    QTest::newRow("empty") << QString() << true << QString() << MessageKind::Warning << length
                           << false;
    // Accented letters keep their case and have no value: reported as wrong, not as too short.
    QTest::newRow("accented letter")
        << QStringLiteral("rssmrà85t10a562s") << false << QStringLiteral("RSSMRà85T10A562S")
        << MessageKind::Warning << wrong << true;
}

void TestTaxCodeWindows::codiceFiscale() {
    QFETCH(QString, typed);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, inBox);
    QFETCH(MessageKind, kind);
    QFETCH(QString, message);
    QFETCH(bool, closes);

    ScriptedDialogs dialogs;
    CodiceFiscaleWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit* edit = box(&window);
    type(edit, typed);
    QCOMPARE(edit->text(), inBox);

    pressControlla(&window, byKeyboard);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.last().kind, kind);
    QCOMPARE(dialogs.last().text, message);
    QCOMPARE(window.isVisible(), !closes);
    if (!closes) {
        QCOMPARE(edit->text(), inBox);
        QVERIFY(edit->hasFocus());
    }
}

// Tidying the text after each key must not throw the cursor to the end.
void TestTaxCodeWindows::codiceFiscaleKeepsCursor() {
    CodiceFiscaleWindow window;
    window.setCode(QStringLiteral("RSS"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit* edit = box(&window);
    edit->setCursorPosition(1);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QCOMPARE(edit->text(), QStringLiteral("RABSS"));
    QCOMPARE(edit->cursorPosition(), 3);
}

void TestTaxCodeWindows::enterOnlyMovesFocus_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("codice fiscale") << QStringLiteral("cf");
    QTest::newRow("partita IVA") << QStringLiteral("piva");
}

void TestTaxCodeWindows::enterOnlyMovesFocus() {
    QFETCH(QString, kind);
    ScriptedDialogs dialogs;
    const auto window = makeWindow(kind);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClicks(box(window.get()), QStringLiteral("123"));
    QTest::keyClick(box(window.get()), Qt::Key_Enter);
    QVERIFY(button(window.get(), "btnControlla")->hasFocus());
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(window->isVisible());
}

// Check digits computed by hand with the Luhn rule over the first ten digits.
void TestTaxCodeWindows::partitaIva_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("inBox");
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");

    const QString length =
        QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");

    QTest::newRow("letters typed are swallowed")
        << QStringLiteral("1a2b3c4d5è6f7g0h9i6j7 ") << QString() << false
        << QStringLiteral("12345670967") << MessageKind::Information
        << kValidPartitaIva + QStringLiteral("Monza (Milano 2).") << true;
    QTest::newRow("office 120, by keyboard")
        << QStringLiteral("12345671205") << QString() << true << QStringLiteral("12345671205")
        << MessageKind::Information << kValidPartitaIva + QStringLiteral("Bologna 2.") << true;
    QTest::newRow("check digit 0")
        << QStringLiteral("10000070150") << QString() << false << QStringLiteral("10000070150")
        << MessageKind::Information << kValidPartitaIva + QStringLiteral("Milano 1.") << true;
    QTest::newRow("unknown office")
        << QStringLiteral("12345671106") << QString() << false << QStringLiteral("12345671106")
        << MessageKind::Information << kValidPartitaIva + u'.' << true;
    QTest::newRow("wrong check digit")
        << QStringLiteral("12345670968") << QString() << false << QStringLiteral("12345670968")
        << MessageKind::Warning << kWrongPartitaIva << true;
    QTest::newRow("10 digits") << QStringLiteral("1234567096") << QString() << false
                               << QStringLiteral("1234567096") << MessageKind::Warning << length
                               << false;
    // A card box may hand over letters, which the keyboard would have kept out.
    QTest::newRow("letter from the opener")
        << QString() << QStringLiteral("1234567096A") << false << QStringLiteral("1234567096A")
        << MessageKind::Warning << kWrongPartitaIva << true;
}

void TestTaxCodeWindows::partitaIva() {
    QFETCH(QString, typed);
    QFETCH(QString, preset);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, inBox);
    QFETCH(MessageKind, kind);
    QFETCH(QString, message);
    QFETCH(bool, closes);

    ScriptedDialogs dialogs;
    PartitaIvaWindow window;
    window.setNumber(preset);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit* edit = box(&window);
    type(edit, typed);
    QCOMPARE(edit->text(), inBox);

    pressControlla(&window, byKeyboard);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.last().kind, kind);
    QCOMPARE(dialogs.last().text, message);
    QCOMPARE(window.isVisible(), !closes);
    if (!closes) {
        QCOMPARE(edit->text(), inBox);
        QVERIFY(edit->hasFocus());
    }
}

void TestTaxCodeWindows::partitaIvaEditingKeysPass() {
    PartitaIvaWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit* edit = box(&window);
    QTest::keyClicks(edit, QStringLiteral("123456"));
    QTest::keyClick(edit, Qt::Key_Backspace); // 12345|
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Left);   // 123|45
    QTest::keyClick(edit, Qt::Key_Delete); // 123|5
    QTest::keyClick(edit, Qt::Key_Right);  // 1235|
    QTest::keyClicks(edit, QStringLiteral("9x"));
    QCOMPARE(edit->text(), QStringLiteral("12359"));
}

void TestTaxCodeWindows::chiudiClosesSilently_data() {
    enterOnlyMovesFocus_data();
}

void TestTaxCodeWindows::chiudiClosesSilently() {
    QFETCH(QString, kind);
    ScriptedDialogs dialogs;
    const auto window = makeWindow(kind);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClicks(box(window.get()), QStringLiteral("123"));
    QTest::mouseClick(button(window.get(), "btnChiudi"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(dialogs.shown.isEmpty());
}

void TestTaxCodeWindows::openChoosesWindow_data() {
    QTest::addColumn<bool>("partitaIvaButton");
    QTest::addColumn<QString>("cardBox");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("inBox");

    QTest::newRow("11 digits") << false << QStringLiteral(" 12345670967 ")
                               << QStringLiteral("TfrmPartitaIva") << QStringLiteral("12345670967");
    QTest::newRow("few digits") << false << QStringLiteral("123")
                                << QStringLiteral("TfrmPartitaIva") << QStringLiteral("123");
    QTest::newRow("letters") << false << QStringLiteral("RSSMRA85T10A562S ")
                             << QStringLiteral("TfrmCodFisc") << QStringLiteral("RSSMRA85T10A562S");
    QTest::newRow("digits and a letter")
        << false << QStringLiteral("1234567096A") << QStringLiteral("TfrmCodFisc")
        << QStringLiteral("1234567096A");
    QTest::newRow("empty") << false << QString() << QStringLiteral("TfrmCodFisc") << QString();
    QTest::newRow("blanks only") << false << QStringLiteral("   ") << QStringLiteral("TfrmCodFisc")
                                 << QString();
    QTest::newRow("partita IVA button, letters")
        << true << QStringLiteral(" RSSMRA85T10 ") << QStringLiteral("TfrmPartitaIva")
        << QStringLiteral("RSSMRA85T10");
}

void TestTaxCodeWindows::openChoosesWindow() {
    QFETCH(bool, partitaIvaButton);
    QFETCH(QString, cardBox);
    QFETCH(QString, windowClass);
    QFETCH(QString, inBox);

    QWidget card;
    card.show();
    QPointer<QWidget> opened;
    QString openedClass;
    QString openedBox;
    QTimer::singleShot(0, this, [&] {
        opened = QApplication::activeModalWidget();
        if (!opened)
            return;
        openedClass = opened->objectName();
        openedBox = box(opened)->text();
        QTest::mouseClick(button(opened, "btnChiudi"), Qt::LeftButton);
    });
    if (partitaIvaButton)
        OpenPartitaIvaCheck(&card, cardBox);
    else
        OpenTaxCodeCheck(&card, cardBox);

    QCOMPARE(openedClass, windowClass);
    QCOMPARE(openedBox, inBox);
    QVERIFY2(opened.isNull(), "the window outlives its closing");
}

QTEST_MAIN(TestTaxCodeWindows)
#include "tst_taxcodewindows.moc"
