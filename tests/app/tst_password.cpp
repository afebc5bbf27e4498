#include "app/accesspassword.h"
#include "app/passwordwindows.h"
#include "support/files.h"
#include "support/privileges.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tavoredo;

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PasswordCheck)

namespace {
// "TAVOREDO" in the legacy form, worked out by hand from the scrambler's definition.
const QByteArray kLegacyTavoredo = "57573A2F208F5217";

const QString kWrong = u"Attenzione: password errata."_s;
const QString kReadingError =
    u"Attenzione: si è verificato un errore durante la procedura di "
    u"lettura della password. Si consiglia di reinstallare il software."_s;
const QString kOldWrong = u"Attenzione: vecchia password errata."_s;
const QString kNotConfirmed = u"Attenzione: la nuova password non è stata confermata "
                              u"correttamente. E' necessario reinserire entrambi i valori."_s;
const QString kChangeError =
    u"Attenzione: si è verificato un errore durante la procedura di "
    u"modifica della password. Si consiglia di reinstallare il software."_s;
const QString kChanged = u"Modifica della password completata con successo."_s;

QByteArray passwordFile(const QByteArray& value) {
    return "[Accesso]\r\nValore=" + value + "\r\n";
}

// A program folder with a password file holding the given bytes (none when null).
struct Folder {
    QTemporaryDir dir;
    AppContext context;

    explicit Folder(const QByteArray& fileBytes = passwordFile(kLegacyTavoredo)) {
        context.programFolder = dir.path();
        context.settings.initialPassword = u"TAVOREDO"_s;
        if (!fileBytes.isNull())
            WriteFile(file(), fileBytes);
    }
    QString file() const { return dir.filePath(u"unins000.dll"_s); }
};

template <typename T> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1StringView(name));
    if (!found)
        qFatal("missing control %s", name);
    return found;
}

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}
} // namespace

class TestPassword : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void scrambler();
    void normalize_data();
    void normalize();
    void check_data();
    void check();
    void unreadableFileIsAReadingFailure();

    void loginWindowTexts();
    void loginAcceptsNormalisedPassword();
    void loginRefusesWrongPassword();
    void loginReadingFailureKeepsText();
    void loginButtons();
    void loginNamesInitialPasswordOnlyWhileInUse_data();
    void loginNamesInitialPasswordOnlyWhileInUse();
    void loginStopsNamingInitialPasswordOnceChanged();

    void changeChecksOldPasswordFirst();
    void changeRefusesConfirmationDifferingInCase();
    void changeStoresHashKeepingRestOfFile();
    void changeReportsUnreadableValue();
    void changeReportsWriteFailure_data();
    void changeReportsWriteFailure();
    void enterWalksTheBoxesWithoutRunningOk();
    void closingWithoutChangeLeavesFileUntouched();

    void installInitialPasswordOnlyWhenMissing();

private:
    QByteArray hashOfSecret_; // "SECRET" in hashed form, made once: hashing is slow on purpose
};

void TestPassword::initTestCase() {
    Folder folder{QByteArray()};
    QVERIFY(StoreAccessPassword(folder.context.programFolder, u"secret"_s));
    const QByteArray bytes = ReadFile(folder.file());
    const qsizetype start = bytes.indexOf("Valore=") + 7;
    hashOfSecret_ = bytes.mid(start, bytes.indexOf("\r\n", start) - start);
    QVERIFY(hashOfSecret_.startsWith("$argon2id$"));
    QVERIFY(hashOfSecret_.contains("$m=65536,t=2,p=1$"));
}

void TestPassword::scrambler() {
    QCOMPARE(TCrypt::Encripta(u"TAVOREDO"), QString::fromLatin1(kLegacyTavoredo));
    QCOMPARE(TCrypt::Desencripta(QString::fromLatin1(kLegacyTavoredo)).value_or(u"-"_s),
             u"TAVOREDO"_s);
    // Latin-1 letters survive; each scrambled byte depends on the bytes before it.
    QCOMPARE(TCrypt::Encripta(u"PASSWORD È"), u"531198F3368FE6DC8984"_s);
    QCOMPARE(TCrypt::Desencripta(u"531198F3368FE6DC8984").value_or(u"-"_s), u"PASSWORD È"_s);
    // An odd last character is ignored; a pair that is not hexadecimal is refused.
    QCOMPARE(TCrypt::Desencripta(u"4244027").value_or(u"-"_s), u"ABC"_s);
    QVERIFY(!TCrypt::Desencripta(u"42G402"));
    // The 8-bit character counter: 255 characters at most.
    const QString longText(300, u'X');
    const QString scrambled = TCrypt::Encripta(longText);
    QCOMPARE(scrambled.size(), 510);
    QCOMPARE(TCrypt::Desencripta(scrambled + u"0000"_s).value_or(u"-"_s), longText.left(255));
}

void TestPassword::normalize_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("lower case and blanks") << u" \ttavoredo \r\n"_s << u"TAVOREDO"_s;
    QTest::newRow("inner blanks kept") << u"la mia casa"_s << u"LA MIA CASA"_s;
    QTest::newRow("accented letters keep their case") << u"città è"_s << u"CITTà è"_s;
    QTest::newRow("blank only") << u"  \t "_s << QString();
}

void TestPassword::normalize() {
    QFETCH(QString, typed);
    QFETCH(QString, normalized);
    QCOMPARE(NormalizePassword(typed), normalized);
}

void TestPassword::check_data() {
    QTest::addColumn<QByteArray>("fileBytes"); // null: no file
    QTest::addColumn<QString>("typed");
    QTest::addColumn<PasswordCheck>("result");

    const auto legacy = passwordFile(kLegacyTavoredo);
    QTest::newRow("legacy") << legacy << u"TAVOREDO"_s << PasswordCheck::Match;
    QTest::newRow("legacy, lower case with blanks")
        << legacy << u"  tavoredo\t"_s << PasswordCheck::Match;
    QTest::newRow("legacy, wrong") << legacy << u"TAVOREDO2"_s << PasswordCheck::NoMatch;
    QTest::newRow("legacy, blank typed") << legacy << u"  "_s << PasswordCheck::NoMatch;
    QTest::newRow("legacy, pair not hexadecimal")
        << passwordFile("57573A2F208F52G7") << u"TAVOREDO"_s << PasswordCheck::ReadingFailure;
    QTest::newRow("legacy, lower-case digits")
        << passwordFile("57573a2f208f5217") << u"TAVOREDO"_s << PasswordCheck::ReadingFailure;
    QTest::newRow("hashed") << passwordFile(hashOfSecret_) << u" Secret "_s << PasswordCheck::Match;
    QTest::newRow("hashed, wrong")
        << passwordFile(hashOfSecret_) << u"SECRET2"_s << PasswordCheck::NoMatch;
    QTest::newRow("hashed, broken")
        << passwordFile(hashOfSecret_.left(hashOfSecret_.lastIndexOf('$'))) << u"SECRET"_s
        << PasswordCheck::ReadingFailure;
    // Costs far beyond what the program writes would freeze the login: unreadable instead.
    QTest::newRow("hashed, 4 GiB of memory")
        << passwordFile(QByteArray(hashOfSecret_).replace("m=65536,", "m=4194304,")) << u"SECRET"_s
        << PasswordCheck::ReadingFailure;
    QTest::newRow("hashed, 100000 passes")
        << passwordFile(QByteArray(hashOfSecret_).replace(",t=2,", ",t=100000,")) << u"SECRET"_s
        << PasswordCheck::ReadingFailure;
    QTest::newRow("hashed, unknown scheme") << passwordFile("$2y$10$abcdefghijklmnopqrstuv")
                                            << u"SECRET"_s << PasswordCheck::ReadingFailure;
    QTest::newRow("no file") << QByteArray() << u"TAVOREDO"_s << PasswordCheck::NoMatch;
    QTest::newRow("no section") << QByteArray("[Altro]\r\nValore=57573A2F208F5217\r\n")
                                << u"TAVOREDO"_s << PasswordCheck::NoMatch;
    QTest::newRow("empty value") << passwordFile("") << u"TAVOREDO"_s << PasswordCheck::NoMatch;
}

void TestPassword::check() {
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, typed);
    QFETCH(PasswordCheck, result);
    Folder folder(fileBytes);
    QCOMPARE(CheckAccessPassword(folder.context.programFolder, typed), result);
}

void TestPassword::unreadableFileIsAReadingFailure() {
    Folder folder;
    QVERIFY(QFile::setPermissions(folder.file(), QFileDevice::WriteOwner));
    WithoutPermissionOverrides unprivileged;
    QCOMPARE(CheckAccessPassword(folder.context.programFolder, u"TAVOREDO"_s),
             PasswordCheck::ReadingFailure);
}

void TestPassword::loginWindowTexts() {
    Folder folder;
    LoginWindow window(folder.context);
    QCOMPARE(window.windowTitle(), u" Tavoredo 5.0 - Autenticazione"_s);
    QCOMPARE(child<QLabel>(window, "lblRigo01")->text(),
             u"E' possibile proteggere l'accesso al programma"_s);
    QCOMPARE(child<QLabel>(window, "lblRigo02")->text(), u"con una password di propria scelta."_s);
    QCOMPARE(child<QLabel>(window, "lblRigo03")->text(),
             u"Per il primo accesso dopo ogni installazione del software,"_s);
    QCOMPARE(child<QLabel>(window, "lblRigo04")->text(),
             u"usare la password \"TAVOREDO\" (senza le virgolette)."_s);
    QCOMPARE(child<QLabel>(window, "lblRigo05")->text(), u"Immettere la password e premere OK."_s);
    QCOMPARE(child<QLineEdit>(window, "txtPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QPushButton>(window, "btnCambiaPassword")->text(), u"Cambia Password"_s);
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // The two lines beside the padlock read as one sentence: no gap opens between them.
    showActive(window);
    const QRect line1 = child<QLabel>(window, "lblRigo01")->geometry();
    const QRect line2 = child<QLabel>(window, "lblRigo02")->geometry();
    QVERIFY2(line2.top() - line1.bottom() <= 4, "lblRigo02 drifts away from lblRigo01");

    // The highlight frame follows the focus.
    auto* box = child<QLineEdit>(window, "txtPassword");
    auto* frame = child<QFrame>(window, "effPassword");
    QVERIFY(box->hasFocus());
    QVERIFY(frame->isVisible());
    QVERIFY(frame->geometry().contains(box->geometry()));
    child<QPushButton>(window, "cmdEsci")->setFocus();
    QVERIFY(!frame->isVisible());
    box->setFocus();
    QVERIFY(frame->isVisible());
}

void TestPassword::loginAcceptsNormalisedPassword() {
    Folder folder;
    ScriptedDialogs dialogs;
    LoginWindow window(folder.context);
    QSignalSpy passed(&window, &LoginWindow::passed);
    showActive(window);
    auto* box = child<QLineEdit>(window, "txtPassword");
    auto* ok = child<QPushButton>(window, "cmdOK");

    QVERIFY(!ok->isEnabled());
    QTest::keyClicks(box, u"   "_s);
    QVERIFY(!ok->isEnabled());
    QTest::keyClick(box, Qt::Key_Return); // blank: Enter does nothing
    QVERIFY(dialogs.shown.isEmpty());
    QTest::keyClicks(box, u"tavoredo "_s);
    QVERIFY(ok->isEnabled());
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(passed.count(), 1);
    QVERIFY(dialogs.shown.isEmpty());
}

void TestPassword::loginRefusesWrongPassword() {
    // A missing file matches nothing, like a wrong password.
    for (const QByteArray& bytes : {passwordFile(kLegacyTavoredo), QByteArray()}) {
        Folder folder(bytes);
        ScriptedDialogs dialogs;
        LoginWindow window(folder.context);
        QSignalSpy passed(&window, &LoginWindow::passed);
        showActive(window);
        auto* box = child<QLineEdit>(window, "txtPassword");
        QTest::keyClicks(box, bytes.isNull() ? u"TAVOREDO"_s : u"sbagliata"_s);
        QTest::mouseClick(child<QPushButton>(window, "cmdOK"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{kWrong});
        QCOMPARE(dialogs.last().kind, MessageKind::Warning);
        QVERIFY(box->text().isEmpty());
        QVERIFY(box->hasFocus());
        QVERIFY(!child<QPushButton>(window, "cmdOK")->isEnabled());
        QCOMPARE(passed.count(), 0);
    }
}

void TestPassword::loginReadingFailureKeepsText() {
    Folder folder(passwordFile("57573A2F208F52G7"));
    ScriptedDialogs dialogs;
    LoginWindow window(folder.context);
    QSignalSpy passed(&window, &LoginWindow::passed);
    showActive(window);
    auto* box = child<QLineEdit>(window, "txtPassword");
    QTest::keyClicks(box, u"tavoredo"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(dialogs.texts(), QStringList{kReadingError});
    QCOMPARE(dialogs.last().kind, MessageKind::Plain);
    QCOMPARE(box->text(), u"tavoredo"_s);
    QVERIFY(window.isVisible());
    QCOMPARE(passed.count(), 0);
}

void TestPassword::loginButtons() {
    Folder folder;
    LoginWindow window(folder.context);
    QSignalSpy change(&window, &LoginWindow::changeRequested);
    QSignalSpy exit(&window, &LoginWindow::exitRequested);
    showActive(window);
    auto* box = child<QLineEdit>(window, "txtPassword");

    QTest::keyClick(box, Qt::Key_Escape); // left only through its buttons
    QVERIFY(window.isVisible());
    QCOMPARE(exit.count(), 0);

    QTest::mouseClick(child<QPushButton>(window, "btnCambiaPassword"), Qt::LeftButton);
    QCOMPARE(change.count(), 1);
    QCOMPARE(exit.count(), 0);

    // Shown again after the change window: the box is empty and has the focus.
    QTest::keyClicks(box, u"abc"_s);
    window.hide();
    window.show();
    QVERIFY(box->text().isEmpty());
    QCOMPARE(window.focusWidget(), box);

    QTest::mouseClick(child<QPushButton>(window, "cmdEsci"), Qt::LeftButton);
    QCOMPARE(exit.count(), 1);
    QVERIFY(!window.isVisible());
}

namespace {
// The change window of a folder, shown, with the three boxes at hand.
struct ChangeWindow {
    PasswordChangeWindow window;
    QSignalSpy closed{&window, &PasswordChangeWindow::closedWindow};
    QLineEdit* old = child<QLineEdit>(window, "txtPasswordOld");
    QLineEdit* fresh = child<QLineEdit>(window, "txtPasswordNew");
    QLineEdit* confirm = child<QLineEdit>(window, "txtConferma");
    QPushButton* ok = child<QPushButton>(window, "cmdOK");

    explicit ChangeWindow(const AppContext& context) : window(context) { showActive(window); }

    void fill(const QString& oldText, const QString& newText, const QString& confirmText) {
        QTest::keyClicks(old, oldText);
        QTest::keyClicks(fresh, newText);
        QTest::keyClicks(confirm, confirmText);
    }
};
} // namespace

namespace {
// The lines naming the initial password, as the login window shows them once it has looked at
// the password file: waits for that look.
bool firstAccessLinesShown(LoginWindow& window, QSignalSpy& checked, int looks = 1) {
    if (!QTest::qWaitFor([&] { return checked.count() >= looks; }, 20000)) {
        qWarning("the password file was never looked at");
        return false;
    }
    const bool shown = checked.last().at(0).toBool();
    if (child<QLabel>(window, "lblRigo03")->isVisible() != shown ||
        child<QLabel>(window, "lblRigo04")->isVisible() != shown) {
        qWarning("the lines disagree with the signal");
        return !shown;
    }
    return shown;
}
} // namespace

void TestPassword::loginNamesInitialPasswordOnlyWhileInUse_data() {
    QTest::addColumn<QByteArray>("fileBytes"); // null: none; "initial": installed, hashed
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("shown");
    QTest::newRow("legacy value of the initial password")
        << passwordFile(kLegacyTavoredo) << u"TAVOREDO"_s << true;
    QTest::newRow("initial password written in lower case")
        << passwordFile(kLegacyTavoredo) << u" tavoredo "_s << true;
    QTest::newRow("initial password installed, hashed")
        << QByteArray("initial") << u"TAVOREDO"_s << true;
    QTest::newRow("changed") << passwordFile(hashOfSecret_) << u"TAVOREDO"_s << false;
    QTest::newRow("no password file") << QByteArray() << u"TAVOREDO"_s << false;
    QTest::newRow("unreadable value") << passwordFile("ZZ") << u"TAVOREDO"_s << false;
    QTest::newRow("no initial password") << passwordFile(kLegacyTavoredo) << QString() << false;
}

// Once the password has been changed, sending the user to the initial password would only earn
// a "password errata": the lines say it while it still opens the program, and no visible text
// names the initial password otherwise.
void TestPassword::loginNamesInitialPasswordOnlyWhileInUse() {
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, initial);
    QFETCH(bool, shown);
    Folder folder(fileBytes == "initial" ? QByteArray() : fileBytes);
    folder.context.settings.initialPassword = initial;
    if (fileBytes == "initial")
        QVERIFY(InstallInitialPassword(folder.context.programFolder, initial));
    QCOMPARE(InitialPasswordInUse(folder.context.programFolder, initial), shown);

    LoginWindow window(folder.context);
    QSignalSpy checked(&window, &LoginWindow::firstAccessLinesChecked);
    showActive(window);
    QCOMPARE(firstAccessLinesShown(window, checked), shown);
    QCOMPARE(checked.count(), 1);
    if (shown) {
        QCOMPARE(child<QLabel>(window, "lblRigo04")->text(),
                 u"usare la password \"%1\" (senza le virgolette)."_s.arg(initial));
        // Grown to hold them, between the padlock lines and the password box.
        const QRect line = child<QLabel>(window, "lblRigo04")->geometry();
        QVERIFY(window.rect().contains(line));
        QVERIFY(line.bottom() < child<QLabel>(window, "lblRigo05")->geometry().top());
    }
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && !initial.trimmed().isEmpty())
            QCOMPARE(label->text().contains(initial.trimmed(), Qt::CaseInsensitive),
                     shown && label->objectName() == u"lblRigo04"_s);
    // The window still fits what it shows.
    QVERIFY(window.rect().contains(child<QPushButton>(window, "btnCambiaPassword")->geometry()));
}

// The login window comes back after a change: it looks at the file again.
void TestPassword::loginStopsNamingInitialPasswordOnceChanged() {
    Folder folder;
    ScriptedDialogs dialogs;
    LoginWindow login(folder.context);
    QSignalSpy checked(&login, &LoginWindow::firstAccessLinesChecked);
    showActive(login);
    QVERIFY(firstAccessLinesShown(login, checked));
    const int tallest = login.height();
    login.hide();
    {
        ChangeWindow change(folder.context);
        change.fill(u"TAVOREDO"_s, u"nuova"_s, u"nuova"_s);
        QTest::mouseClick(change.ok, Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{kChanged});
    }
    showActive(login);
    QVERIFY(!firstAccessLinesShown(login, checked, 2));
    QVERIFY(login.height() < tallest);
}

void TestPassword::changeChecksOldPasswordFirst() {
    Folder folder;
    const QByteArray before = ReadFile(folder.file());
    ScriptedDialogs dialogs;
    ChangeWindow change(folder.context);
    QCOMPARE(change.window.windowTitle(), u" Modifica Password"_s);
    QVERIFY(change.old->hasFocus());
    QVERIFY(child<QFrame>(change.window, "effPasswordOld")->isVisible());
    QVERIFY(!child<QFrame>(change.window, "effPasswordNew")->isVisible());

    // The confirmation differs too, but the old password is looked at first.
    change.fill(u"sbagliata"_s, u"NUOVA"_s, u"ALTRA"_s);
    QVERIFY(change.ok->isEnabled());
    QTest::mouseClick(change.ok, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList{kOldWrong});
    QCOMPARE(dialogs.last().kind, MessageKind::Plain);
    QVERIFY(change.old->text().isEmpty());
    QVERIFY(change.old->hasFocus());
    QCOMPARE(change.fresh->text(), u"NUOVA"_s);
    QVERIFY(!change.ok->isEnabled());
    QCOMPARE(change.closed.count(), 0);
    QCOMPARE(ReadFile(folder.file()), before);
}

void TestPassword::changeRefusesConfirmationDifferingInCase() {
    Folder folder;
    const QByteArray before = ReadFile(folder.file());
    ScriptedDialogs dialogs;
    ChangeWindow change(folder.context);
    change.fill(u"tavoredo"_s, u"Nuova"_s, u"NUOVA"_s);
    QTest::mouseClick(change.ok, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList{kNotConfirmed});
    QCOMPARE(dialogs.last().kind, MessageKind::Plain);
    QVERIFY(change.fresh->text().isEmpty());
    QVERIFY(change.confirm->text().isEmpty());
    QCOMPARE(change.old->text(), u"tavoredo"_s);
    QVERIFY(change.fresh->hasFocus());
    QCOMPARE(change.closed.count(), 0);
    QCOMPARE(ReadFile(folder.file()), before);
}

void TestPassword::changeStoresHashKeepingRestOfFile() {
    Folder folder("; installato\r\n[Altro]\r\nChiave=1\r\n[Accesso]\r\nValore=" + kLegacyTavoredo +
                  "\r\nExtra=2\r\n");
    ScriptedDialogs dialogs;
    {
        ChangeWindow change(folder.context);
        // Blanks around the confirmation do not count.
        change.fill(u"TAVOREDO"_s, u"casa mia"_s, u" casa mia "_s);
        QTest::mouseClick(change.ok, Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{kChanged});
        QCOMPARE(change.closed.count(), 1);
        QVERIFY(!change.window.isVisible());
    }

    const QByteArray bytes = ReadFile(folder.file());
    QVERIFY(
        bytes.startsWith("; installato\r\n[Altro]\r\nChiave=1\r\n[Accesso]\r\nValore=$argon2id$"));
    QVERIFY(bytes.endsWith("\r\nExtra=2\r\n"));
    QVERIFY(!bytes.contains("CASA"));
    QCOMPARE(FileMode(folder.file()), 0600);

    // The new password logs in, the old one no longer does.
    dialogs.shown.clear();
    LoginWindow login(folder.context);
    QSignalSpy passed(&login, &LoginWindow::passed);
    showActive(login);
    auto* box = child<QLineEdit>(login, "txtPassword");
    QTest::keyClicks(box, u"tavoredo"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(dialogs.texts(), QStringList{kWrong});
    QTest::keyClicks(box, u"CASA MIA"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(passed.count(), 1);
}

void TestPassword::changeReportsUnreadableValue() {
    Folder folder(passwordFile("ZZ"));
    const QByteArray before = ReadFile(folder.file());
    ScriptedDialogs dialogs;
    ChangeWindow change(folder.context);
    change.fill(u"TAVOREDO"_s, u"NUOVA"_s, u"NUOVA"_s);
    QTest::mouseClick(change.ok, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList{kChangeError});
    QCOMPARE(change.old->text(), u"TAVOREDO"_s);
    QVERIFY(change.window.isVisible());
    QCOMPARE(change.closed.count(), 0);
    QCOMPARE(ReadFile(folder.file()), before);
}

void TestPassword::changeReportsWriteFailure_data() {
    QTest::addColumn<bool>("diskFull"); // otherwise a folder the user cannot write into
    QTest::newRow("read-only folder") << false;
    QTest::newRow("full disk") << true;
}

void TestPassword::changeReportsWriteFailure() {
    QFETCH(bool, diskFull);
    Folder folder;
    const QByteArray before = ReadFile(folder.file());
    if (!diskFull)
        QVERIFY(QFile::setPermissions(folder.dir.path(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ScriptedDialogs dialogs;
    {
        WithoutPermissionOverrides unprivileged;
        ChangeWindow change(folder.context);
        change.fill(u"TAVOREDO"_s, u"NUOVA"_s, u"NUOVA"_s);
        {
            std::optional<DiskFullAfter> full;
            if (diskFull)
                full.emplace(8);
            QTest::mouseClick(change.ok, Qt::LeftButton);
        }
        QCOMPARE(dialogs.texts(), QStringList{kChangeError});
        QVERIFY(change.window.isVisible());
        QCOMPARE(change.closed.count(), 0);
    }
    QVERIFY(QFile::setPermissions(folder.dir.path(), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner));
    QCOMPARE(ReadFile(folder.file()), before);
    QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{u"unins000.dll"_s});
    // The old password still opens the program.
    QCOMPARE(CheckAccessPassword(folder.context.programFolder, u"TAVOREDO"_s),
             PasswordCheck::Match);
}

void TestPassword::enterWalksTheBoxesWithoutRunningOk() {
    Folder folder;
    ScriptedDialogs dialogs;
    ChangeWindow change(folder.context);
    change.fill(u"TAVOREDO"_s, u"NUOVA"_s, u"NUOVA"_s);
    change.old->setFocus();
    QTest::keyClick(change.old, Qt::Key_Return);
    QVERIFY(change.fresh->hasFocus());
    QVERIFY(child<QFrame>(change.window, "effPasswordNew")->isVisible());
    QVERIFY(!child<QFrame>(change.window, "effPasswordOld")->isVisible());
    QTest::keyClick(change.fresh, Qt::Key_Return);
    QVERIFY(change.confirm->hasFocus());
    QTest::keyClick(change.confirm, Qt::Key_Enter);
    QVERIFY(change.old->hasFocus());
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(change.closed.count(), 0);
}

void TestPassword::closingWithoutChangeLeavesFileUntouched() {
    Folder folder;
    const QByteArray before = ReadFile(folder.file());
    ScriptedDialogs dialogs;
    ChangeWindow change(folder.context);
    change.fill(u"TAVOREDO"_s, u"NUOVA"_s, u"NUOVA"_s);
    QTest::keyClick(change.confirm, Qt::Key_Escape); // left only through its buttons
    QVERIFY(change.window.isVisible());
    QTest::mouseClick(child<QPushButton>(change.window, "cmdEsci"), Qt::LeftButton);
    QCOMPARE(change.closed.count(), 1);
    QVERIFY(!change.window.isVisible());
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(ReadFile(folder.file()), before);

    // Shown again, it starts empty.
    change.window.show();
    QCOMPARE(change.window.focusWidget(), change.old);
    QVERIFY(change.old->text().isEmpty() && change.fresh->text().isEmpty() &&
            change.confirm->text().isEmpty());
    QVERIFY(!change.ok->isEnabled());
}

void TestPassword::installInitialPasswordOnlyWhenMissing() {
    Folder missing{QByteArray()};
    QVERIFY(InstallInitialPassword(missing.context.programFolder, u"tavoredo"_s));
    QVERIFY(ReadFile(missing.file()).startsWith("[Accesso]\r\nValore=$argon2id$"));
    QCOMPARE(FileMode(missing.file()), 0600);
    QCOMPARE(CheckAccessPassword(missing.context.programFolder, u"Tavoredo"_s),
             PasswordCheck::Match);

    Folder existing;
    const QByteArray before = ReadFile(existing.file());
    QVERIFY(InstallInitialPassword(existing.context.programFolder, u"ALTRA"_s));
    QCOMPARE(ReadFile(existing.file()), before);

    Folder noPassword{QByteArray()};
    QVERIFY(!InstallInitialPassword(noPassword.context.programFolder, u"  "_s));
    QVERIFY(!QFile::exists(noPassword.file()));
}

QTEST_MAIN(TestPassword)
#include "tst_password.moc"
