#include "app/accesspassword.h"
#include "app/passwordwindows.h"
#include "app/shell.h"
#include "app/startscreen.h"
#include "common/clock.h"
#include "common/restorejournal.h"
#include "f24/f24card.h"
#include "platform/picturebutton.h"
#include "properties/propertycard.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptmenu.h"
#include "receipts/statistics.h"
#include "support/files.h"
#include "support/geometry.h"
#include "support/scripteddialogs.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

using namespace tavoredo;

class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void otherScreensFollowTheLoginPaint();
    void cleanup();

    void loginLeadsToTheStartScreen();
    void restoreCutShortIsFinishedBeforeTheLogin();
    void startScreenEntriesAndBack_data();
    void startScreenEntriesAndBack();
    void startScreenExits();
    void startScreenShowsAnEntryPerRegistration();
    void startScreenByKeyboard_data();
    void startScreenByKeyboard();
    void receiptMenuShowsTheCurrentYear();
    void receiptMenuYearBoxTakesDigitsOnly();
    void receiptMenuRefusesAShortYear();
    void receiptMenuHandsTheYearOver();
    void receiptMenuOpensStatisticsOrGoesBack();
    void restoredWindowsKeepWhatWasTyped();
    void captionsGetNoApplicationName();
    void screensFitASmallDisplay_data();
    void screensFitASmallDisplay();

private:
    void passLogin();
    template <typename T> T* child(QWidget* screen, const char* name) {
        auto* widget = screen->findChild<T*>(QLatin1StringView(name));
        if (!widget)
            qFatal("missing control %s", name);
        return widget;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    int quits_ = 0;
};

void TestShell::init() {
    Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(InstallInitialPassword(dir_->path(), QStringLiteral("PROVA")));
    dialogs_ = std::make_unique<ScriptedDialogs>();
    quits_ = 0;
    AppContext context{dir_->path(), {}, [this] { ++quits_; }, {}, {}};
    shell_ = std::make_unique<Shell>(context);
    shell_->start();
    // The other screens follow the login window's first paint.
    QTRY_VERIFY(shell_->screensBuilt());
}

// Only the login window exists until it has painted; the rest follows without anyone asking, and
// a screen asked for sooner is made at once.
void TestShell::otherScreensFollowTheLoginPaint() {
    shell_.reset();
    AppContext context{dir_->path(), {}, [this] { ++quits_; }, {}, {}};
    shell_ = std::make_unique<Shell>(context);
    QVERIFY(!shell_->screensBuilt());
    shell_->start();
    QVERIFY(!shell_->screensBuilt());
    QVERIFY(QTest::qWaitForWindowExposed(shell_->password()));
    QTRY_VERIFY(shell_->screensBuilt());

    Shell asked(context);
    QVERIFY(asked.immobili());
    QVERIFY(asked.screensBuilt());
}

void TestShell::cleanup() {
    shell_.reset();
    dialogs_.reset();
    dir_.reset();
    Clock::reset();
}

void TestShell::passLogin() {
    auto* box = child<QLineEdit>(shell_->password(), "txtPassword");
    QTest::keyClicks(box, QStringLiteral("prova"));
    QTest::mouseClick(child<QPushButton>(shell_->password(), "cmdOK"), Qt::LeftButton);
    QVERIFY(shell_->avvio()->isVisible());
}

void TestShell::loginLeadsToTheStartScreen() {
    QVERIFY(shell_->password()->isVisible());
    QVERIFY(!shell_->avvio()->isVisible());
    passLogin();
    QVERIFY(!shell_->password()->isVisible());
    QCOMPARE(shell_->avvio()->windowTitle(), QStringLiteral(" Tavoredo 5.0"));
}

// A restore killed after it had moved the password file away and before the restored one took
// its place: no password would be accepted. The next start finishes it, says so once, and the
// restored password logs in.
void TestShell::restoreCutShortIsFinishedBeforeTheLogin() {
    shell_.reset();
    const QDir folder(dir_->path());
    QTemporaryDir restoredFolder;
    QVERIFY(InstallInitialPassword(restoredFolder.path(), QStringLiteral("NUOVA")));
    const QByteArray restoredPassword =
        ReadFile(QDir(restoredFolder.path()).filePath(QStringLiteral("unins000.dll")));
    const QByteArray restoredCards(6653 * 2, 'R');
    const auto sha = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    const QString saved = QStringLiteral("prima del ripristino 2026-12-14 09-59-00");
    WriteFile(folder.filePath(QStringLiteral("Immobili.pro")), QByteArray(6653, 'A'));
    backup::RestoreJournal journal{
        saved,
        QDateTime(QDate(2026, 12, 1), QTime(18, 30)),
        {QStringLiteral("Immobili.pro"), QStringLiteral("unins000.dll")},
        {{QStringLiteral("Immobili.pro"), restoredCards.size(), sha(restoredCards)},
         {QStringLiteral("unins000.dll"), restoredPassword.size(), sha(restoredPassword)}},
        false};
    QVERIFY(journal.write(dir_->path()));
    // Where it stopped: both current files moved, the restored cards in place, the restored
    // password file still staged.
    QVERIFY(folder.mkdir(saved));
    for (const char* name : {"Immobili.pro", "unins000.dll"})
        QVERIFY(QFile::rename(folder.filePath(QLatin1StringView(name)),
                              QDir(folder.filePath(saved)).filePath(QLatin1StringView(name))));
    WriteFile(folder.filePath(QStringLiteral("Immobili.pro")), restoredCards);
    WriteFile(folder.filePath(QStringLiteral(".unins000.dll.ripristino")), restoredPassword);

    AppContext context{dir_->path(), {}, [this] { ++quits_; }, {}, {}};
    shell_ = std::make_unique<Shell>(context);
    shell_->start();
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->last().kind, MessageKind::Information);
    QVERIFY(dialogs_->last().text.contains(QStringLiteral("Il ripristino è stato completato ora")));
    QVERIFY(shell_->password()->isVisible());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Tavoredo.ripristino"))));
    QCOMPARE(ReadFile(folder.filePath(QStringLiteral("Immobili.pro"))), restoredCards);

    auto* box = child<QLineEdit>(shell_->password(), "txtPassword");
    QTest::keyClicks(box, QStringLiteral("nuova"));
    QTest::mouseClick(child<QPushButton>(shell_->password(), "cmdOK"), Qt::LeftButton);
    QVERIFY(shell_->avvio()->isVisible());
    QCOMPARE(dialogs_->shown.size(), 1);
}

void TestShell::startScreenEntriesAndBack_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("exit");
    for (const char* c : {"imgImmobili", "btnImmobili", "infImmobili"})
        QTest::newRow(c) << QString::fromLatin1(c) << QStringLiteral("TfrmImmobili")
                         << QStringLiteral("cmdEsci");
    for (const char* c : {"imgModelloF24", "btnModelloF24", "infModelloF24"})
        QTest::newRow(c) << QString::fromLatin1(c) << QStringLiteral("TfrmModello_F24_Elide")
                         << QStringLiteral("cmdEsci");
    for (const char* c : {"imgRicevute", "btnRicevute", "infRicevute"})
        QTest::newRow(c) << QString::fromLatin1(c) << QStringLiteral("TfrmMenuRicevute")
                         << QStringLiteral("imgEsci");
}

void TestShell::startScreenEntriesAndBack() {
    QFETCH(QString, control);
    QFETCH(QString, screen);
    QFETCH(QString, exit);
    passLogin();
    QWidget* target = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == screen)
            target = w;
    QVERIFY(target);

    QTest::mouseClick(shell_->avvio()->findChild<PictureButton*>(control), Qt::LeftButton);
    QVERIFY(target->isVisible());
    QVERIFY(!shell_->avvio()->isVisible());

    auto* exitControl = target->findChild<QWidget*>(exit);
    QVERIFY(exitControl);
    QTest::mouseClick(exitControl, Qt::LeftButton);
    QVERIFY(!target->isVisible());
    QVERIFY(shell_->avvio()->isVisible());
    QCOMPARE(quits_, 0);
}

void TestShell::startScreenExits() {
    passLogin();
    QTest::mouseClick(child<PictureButton>(shell_->avvio(), "imgEsci"), Qt::LeftButton);
    QCOMPARE(quits_, 1);
    shell_->avvio()->close(); // the title bar
    QCOMPARE(quits_, 2);
}

// The start screen lays out the entries it is given, in their order, each with its three
// pictures opening the same screen: a fourth registration gets a fourth column. The shell finds
// its screens by name.
void TestShell::startScreenShowsAnEntryPerRegistration() {
    StartScreen avvio(shell_->context(), {{QStringLiteral("Immobili"), QStringLiteral("immobili")},
                                          {QStringLiteral("Ricevute"), QStringLiteral("ricevute")},
                                          {QStringLiteral("ModelloF24"), QStringLiteral("f24")},
                                          {QStringLiteral("Prova"), QStringLiteral("immobili")}});
    avvio.show();
    QVERIFY(QTest::qWaitForWindowExposed(&avvio));
    QList<int> chosen;
    connect(&avvio, &StartScreen::entryChosen, this, [&chosen](int index) { chosen << index; });
    for (const char* name : {"imgProva", "btnProva", "infProva", "btnImmobili", "infModelloF24"})
        QTest::mouseClick(child<PictureButton>(&avvio, name), Qt::LeftButton);
    QCOMPARE(chosen, (QList<int>{3, 3, 3, 0, 2}));
    int left = -1;
    for (const char* name : {"btnImmobili", "btnRicevute", "btnModelloF24", "btnProva"}) {
        const int x = child<PictureButton>(&avvio, name)->mapTo(&avvio, QPoint()).x();
        QVERIFY2(x > left, name);
        left = x;
    }
    QCOMPARE(avvio.focusWidget(), child<PictureButton>(&avvio, "btnImmobili"));

    QCOMPARE(shell_->screen(u"TfrmImmobili"), static_cast<QWidget*>(shell_->immobili()));
    QCOMPARE(shell_->screen(u"TfrmModello_F24_Elide"), static_cast<QWidget*>(shell_->modelloF24()));
    QVERIFY(!shell_->screen(u"TfrmAltro"));
}

void TestShell::startScreenByKeyboard_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens"); // the screen shown, or "end" for the end of the program
    QTest::newRow("Return on the properties")
        << "btnImmobili" << int(Qt::Key_Return) << "TfrmImmobili";
    QTest::newRow("Space on the receipts")
        << "btnRicevute" << int(Qt::Key_Space) << "TfrmMenuRicevute";
    QTest::newRow("keypad Enter on the F24 ELIDE form")
        << "btnModelloF24" << int(Qt::Key_Enter) << "TfrmModello_F24_Elide";
    QTest::newRow("Space on the exit") << "imgEsci" << int(Qt::Key_Space) << "end";
}

// The pictures are reached with Tab from the first entry, show a focus frame and are pressed
// with Enter or Space.
void TestShell::startScreenByKeyboard() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, opens);
    passLogin();
    StartScreen* avvio = shell_->avvio();
    QVERIFY(QTest::qWaitForWindowActive(avvio));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnImmobili"));

    auto* target = child<PictureButton>(avvio, control.toLatin1().constData());
    for (int tabs = 0; tabs < 12 && !target->hasFocus(); ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(target->hasFocus());
    const QImage focused = target->grab().toImage();
    QTest::keyClick(target, Qt::Key_Tab);
    QVERIFY(!target->hasFocus());
    QVERIFY(target->grab().toImage() != focused);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(target->hasFocus());

    QTest::keyClick(target, Qt::Key(key));
    if (opens == u"end") {
        QCOMPARE(quits_, 1);
        return;
    }
    QWidget* screen = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == opens)
            screen = w;
    QVERIFY(screen && screen->isVisible());
    QVERIFY(!avvio->isVisible());
    QCOMPARE(quits_, 0);
}

void TestShell::receiptMenuShowsTheCurrentYear() {
    passLogin();
    QTest::mouseClick(child<PictureButton>(shell_->avvio(), "btnRicevute"), Qt::LeftButton);
    auto* menu = shell_->menuRicevute();
    auto* year = child<QLineEdit>(menu, "txtAnnoFatture");
    QCOMPARE(year->text(), QStringLiteral("2026"));
    QCOMPARE(year->maxLength(), 4);
    QCOMPARE(menu->callerTag(), QStringLiteral("avvio"));
    QCOMPARE(menu->focusWidget(), year);

    // Through the receipt card and back: the start screen, then the menu shows the year again.
    year->setText(QStringLiteral("2024"));
    QTest::mouseClick(child<QPushButton>(menu, "btnApriFatture"), Qt::LeftButton);
    QVERIFY(shell_->ricevute()->isVisible());
    shell_->ricevute()->close();
    QVERIFY(shell_->avvio()->isVisible());
    QVERIFY(!menu->isVisible());
    QTest::mouseClick(child<PictureButton>(shell_->avvio(), "btnRicevute"), Qt::LeftButton);
    QCOMPARE(year->text(), QStringLiteral("2026"));
    QCOMPARE(menu->callerTag(), QStringLiteral("avvio"));
}

void TestShell::receiptMenuYearBoxTakesDigitsOnly() {
    passLogin();
    QTest::mouseClick(child<PictureButton>(shell_->avvio(), "btnRicevute"), Qt::LeftButton);
    auto* menu = shell_->menuRicevute();
    auto* year = child<QLineEdit>(menu, "txtAnnoFatture");
    year->clear();
    QTest::keyClicks(year, QStringLiteral("2a0-2 5,"));
    QCOMPARE(year->text(), QStringLiteral("2025"));
    QTest::keyClick(year, Qt::Key_Backspace);
    QCOMPARE(year->text(), QStringLiteral("202"));
    QTest::keyClick(year, Qt::Key_Return);
    auto* open = child<QPushButton>(menu, "btnApriFatture");
    QCOMPARE(menu->focusWidget(), open);
    QVERIFY(menu->isVisible());
    QVERIFY(dialogs_->shown.isEmpty());
    // A second Enter presses the focused "Apri": the three digits are refused.
    QTest::keyClick(open, Qt::Key_Return);
    QCOMPARE(dialogs_->texts(),
             QStringList{
                 QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.")});
    QCOMPARE(menu->focusWidget(), year);

    // Pasted text obeys the same rule: "rice" would have named an archive rice.ric.
    for (const auto& [pasted, expected] : {std::pair{"rice", ""}, {"20.1", ""}, {"2031", "2031"}}) {
        year->clear();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
        QTest::keyClick(year, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(year->text(), QString::fromLatin1(expected));
    }
}

void TestShell::receiptMenuRefusesAShortYear() {
    passLogin();
    QTest::mouseClick(child<PictureButton>(shell_->avvio(), "btnRicevute"), Qt::LeftButton);
    auto* menu = shell_->menuRicevute();
    auto* year = child<QLineEdit>(menu, "txtAnnoFatture");
    year->setText(QStringLiteral("202"));
    QTest::mouseClick(child<QPushButton>(menu, "btnApriFatture"), Qt::LeftButton);
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->last().kind, MessageKind::Warning);
    QCOMPARE(dialogs_->last().text,
             QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
    QVERIFY(menu->isVisible());
    QVERIFY(!shell_->ricevute()->isVisible());
    QCOMPARE(menu->focusWidget(), year);
}

void TestShell::receiptMenuHandsTheYearOver() {
    passLogin();
    QTest::mouseClick(child<PictureButton>(shell_->avvio(), "btnRicevute"), Qt::LeftButton);
    auto* menu = shell_->menuRicevute();
    child<QLineEdit>(menu, "txtAnnoFatture")->setText(QStringLiteral("0000"));
    QTest::mouseClick(child<QPushButton>(menu, "btnApriFatture"), Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    QVERIFY(shell_->ricevute()->isVisible());
    QCOMPARE(child<QLabel>(shell_->ricevute(), "lblFile")->text(),
             QDir(dir_->path()).filePath(QStringLiteral("0000.ric")));
    QCOMPARE(child<QLabel>(shell_->ricevute(), "lblAnno")->text(), QStringLiteral("0000"));
    QCOMPARE(shell_->ricevute()->windowTitle(),
             QStringLiteral(" Tavoredo 5.0 - Archivio ricevute d'affitto anno 0000"));
    // The archive is not opened by the menu.
    QVERIFY(!QFile::exists(QDir(dir_->path()).filePath(QStringLiteral("0000.ric"))));
}

void TestShell::receiptMenuOpensStatisticsOrGoesBack() {
    passLogin();
    auto* menu = shell_->menuRicevute();
    QTest::mouseClick(child<PictureButton>(shell_->avvio(), "btnRicevute"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(menu, "btnApriRiepStats"), Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    QVERIFY(shell_->statistiche()->isVisible());
    shell_->statistiche()->close();
    QVERIFY(shell_->avvio()->isVisible());

    QTest::mouseClick(child<PictureButton>(shell_->avvio(), "infRicevute"), Qt::LeftButton);
    QTest::mouseClick(child<PictureButton>(menu, "imgEsci"), Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    QVERIFY(shell_->avvio()->isVisible());
    QVERIFY(!shell_->ricevute()->isVisible());
}

// The window manager restores a minimised window with a spontaneous show: no new opening, so
// nothing typed is lost.
void TestShell::restoredWindowsKeepWhatWasTyped() {
    const auto restore = [](QWidget* window) {
        QShowEvent show;
        QSpontaneKeyEvent::setSpontaneous(&show);
        QApplication::instance()->notify(window, &show);
    };
    auto* password = child<QLineEdit>(shell_->password(), "txtPassword");
    QTest::keyClicks(password, QStringLiteral("pro"));
    restore(shell_->password());
    QCOMPARE(password->text(), QStringLiteral("pro"));
    password->clear();

    passLogin();
    QTest::mouseClick(child<PictureButton>(shell_->avvio(), "btnRicevute"), Qt::LeftButton);
    auto* menu = shell_->menuRicevute();
    auto* year = child<QLineEdit>(menu, "txtAnnoFatture");
    year->setText(QStringLiteral("2023"));
    restore(menu);
    QCOMPARE(year->text(), QStringLiteral("2023"));
    QTest::mouseClick(child<QPushButton>(menu, "btnApriFatture"), Qt::LeftButton);
    QCOMPARE(shell_->ricevute()->year(), QStringLiteral("2023"));
}

// A display name of the application would be appended by the desktop to every caption; only
// without one does the display name follow the plain application name.
void TestShell::captionsGetNoApplicationName() {
    ConfigureApplication();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tavoredo"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavoredo"));
}

void TestShell::screensFitASmallDisplay_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    // 1366 x 768 at 125 % leaves 1093 x 614 logical pixels; the cards must also stay usable
    // with a title bar and a panel taken off that.
    const QSize small(1093, 614);
    for (const char* screen :
         {"TfrmPassword", "TfrmCambiaPassword", "TfrmAvvio", "TfrmMenuRicevute",
          "TfrmModello_F24_Elide", "TfrmImmobili", "TfrmRicevute", "TfrmStatisticheRic"})
        QTest::newRow(screen) << QString::fromLatin1(screen) << small;
    QTest::newRow("TfrmModello_F24_Elide, lower still")
        << QStringLiteral("TfrmModello_F24_Elide") << QSize(1093, 540);
}

// Every button and the information bar lie wholly inside the window, not cut by its edge nor
// scrolled out of sight; where the form cannot fit it scrolls between the command bar and the
// information bar, which stay in view.
void TestShell::screensFitASmallDisplay() {
    QFETCH(QString, screen);
    QFETCH(QSize, size);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == screen)
            window = w;
    QVERIFY(window);
    window->show();
    window->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    QVERIFY2(window->width() <= size.width() && window->height() <= size.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));
    QVERIFY(window->minimumWidth() <= size.width() && window->minimumHeight() <= size.height());

    const bool formScrolls = size.height() < 614;
    QList<QWidget*> controls;
    for (auto* button : window->findChildren<QAbstractButton*>())
        controls << button;
    for (auto* picture : window->findChildren<PictureButton*>())
        controls << picture;
    if (auto* info = window->findChild<QLabel*>(QStringLiteral("panInfo")))
        controls << info;
    int checked = 0;
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(window))
            continue;
        // Below a screen's full height only the command bar and the information bar must show.
        if (formScrolls && control->objectName() != u"panInfo" &&
            !control->parentWidget()->objectName().startsWith(u"panComandi"))
            continue;
        const QRect shown = ShownRect(control);
        QVERIFY2(WhollyShown(control), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 shows %6x%7")
                                                      .arg(control->objectName())
                                                      .arg(control->mapTo(window, QPoint()).x())
                                                      .arg(control->mapTo(window, QPoint()).y())
                                                      .arg(control->width())
                                                      .arg(control->height())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
        ++checked;
    }
    QVERIFY(checked > 0);

    // A box that takes the focus is scrolled into view.
    if (formScrolls) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* form = window->findChild<QWidget*>(QStringLiteral("panScheda"));
        QVERIFY(form);
        for (auto* box : form->findChildren<QLineEdit*>()) {
            box->setFocus(Qt::TabFocusReason);
            QVERIFY(box->hasFocus());
            QVERIFY2(WhollyShown(box), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 shows %6x%7")
                                                      .arg(box->objectName())
                                                      .arg(box->mapTo(window, QPoint()).x())
                                                      .arg(box->mapTo(window, QPoint()).y())
                                                      .arg(box->width())
                                                      .arg(box->height())
                                                      .arg(ShownRect(box).width())
                                                      .arg(ShownRect(box).height())));
        }
    }
    window->hide();
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
