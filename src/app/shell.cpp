#include "app/shell.h"

#include "app/passwordwindows.h"
#include "app/startscreen.h"
#include "common/restorejournal.h"
#include "f24/f24card.h"
#include "platform/dialogs.h"
#include "properties/propertycard.h"
#include "properties/propertysearch.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptmenu.h"
#include "receipts/statistics.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QTimer>

namespace tavoredo {

void ConfigureApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Tavoredo"));
}

Shell::Shell(AppContext context) : context_(std::move(context)) {
    // The property search serves the receipt and F24 ELIDE cards too: they map what it picks.
    if (!context_.findProperty)
        context_.findProperty = [this](QWidget* parent, const QString& tag) {
            return FindProperty(parent, context_, tag);
        };
    if (!context_.quit)
        context_.quit = [] { QCoreApplication::quit(); };
    SetTextConventions();
    Dialogs::setUp(context_.programFolder);

    // The login window first; the rest of the screens, in their order, after its first paint.
    password_ = std::make_unique<LoginWindow>(context_);
    connect(password_.get(), &LoginWindow::passed, this, [this] {
        buildScreens();
        avvio_->showScreen();
        password_->hide();
    });
    connect(password_.get(), &LoginWindow::changeRequested, this, [this] {
        buildScreens();
        password_->hide();
        cambiaPassword_->show();
    });
    connect(password_.get(), &LoginWindow::exitRequested, this, [this] {
        password_->hide();
        endProgram();
    });
}

void Shell::buildScreens() {
    if (screensBuilt())
        return;
    password_->removeEventFilter(this);
    // The program's icon, from a picture drawn by the SVG icon engine (a plugin of its own to
    // load): not needed for the login window's first paint.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app.svg")));
    // Creation order of the screens; the child windows are made fresh by their openers.
    avvio_ = std::make_unique<StartScreen>(context_);
    cambiaPassword_ = std::make_unique<PasswordChangeWindow>(context_);
    immobili_ = std::make_unique<PropertyCard>(context_);
    ricevute_ = std::make_unique<ReceiptCard>(context_);
    menuRicevute_ = std::make_unique<ReceiptMenu>(context_, ricevute_.get());
    statistiche_ = std::make_unique<StatisticsScreen>(context_);
    modelloF24_ = std::make_unique<F24Card>(context_);

    connect(cambiaPassword_.get(), &PasswordChangeWindow::closedWindow, this, [this] {
        cambiaPassword_->hide();
        password_->show();
    });

    // Start screen.
    connect(avvio_.get(), &StartScreen::openProperties, this,
            [this] { leaveStartScreenFor(immobili_.get()); });
    connect(avvio_.get(), &StartScreen::openReceipts, this,
            [this] { leaveStartScreenFor(menuRicevute_.get()); });
    connect(avvio_.get(), &StartScreen::openF24, this,
            [this] { leaveStartScreenFor(modelloF24_.get()); });
    connect(avvio_.get(), &StartScreen::exitRequested, this, &Shell::endProgram);

    // Receipt menu: where to go depends on the caller tag it closed with.
    connect(menuRicevute_.get(), &ReceiptMenu::closedWithTag, this, [this](const QString& tag) {
        MainScreen* next = nullptr;
        if (tag == QLatin1StringView("avvio"))
            next = avvio_.get();
        else if (tag == QLatin1StringView("ricevute"))
            next = ricevute_.get();
        else if (tag == QLatin1StringView("statistiche_ric"))
            next = statistiche_.get();
        if (!next)
            return;
        next->showScreen();
        menuRicevute_->hide();
    });

    // The card screens and the statistics screen go back to the start screen.
    for (MainScreen* screen : std::initializer_list<MainScreen*>{
             immobili_.get(), ricevute_.get(), statistiche_.get(), modelloF24_.get()}) {
        connect(screen, &MainScreen::closed, this, [this, screen] { backToStartScreen(screen); });
    }
}

Shell::~Shell() = default;

void Shell::start() {
    // A restore cut short (the program killed, the machine off) is finished, or undone, before
    // anyone logs in: until then the folder may hold part of two sets of archives, or no
    // password file.
    if (const auto recovery = backup::RecoverInterruptedRestore(context_.programFolder)) {
        if (recovery->outcome == backup::RestoreRecovery::Outcome::Failed)
            ShowError(nullptr, recovery->message);
        else
            ShowInformation(nullptr, recovery->message);
    }
    password_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = password_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        password_->move(frame.topLeft());
    }
    password_->installEventFilter(this);
    password_->show();
    password_->activateWindow();
}

bool Shell::eventFilter(QObject* watched, QEvent* event) {
    // Queued, so the login window finishes painting (its children too) before the screens are
    // made.
    if (watched == password_.get() && event->type() == QEvent::Paint) {
        password_->removeEventFilter(this);
        QTimer::singleShot(0, this, &Shell::buildScreens);
    }
    return QObject::eventFilter(watched, event);
}

StartScreen* Shell::avvio() {
    buildScreens();
    return avvio_.get();
}

PasswordChangeWindow* Shell::cambiaPassword() {
    buildScreens();
    return cambiaPassword_.get();
}

PropertyCard* Shell::immobili() {
    buildScreens();
    return immobili_.get();
}

ReceiptMenu* Shell::menuRicevute() {
    buildScreens();
    return menuRicevute_.get();
}

ReceiptCard* Shell::ricevute() {
    buildScreens();
    return ricevute_.get();
}

StatisticsScreen* Shell::statistiche() {
    buildScreens();
    return statistiche_.get();
}

F24Card* Shell::modelloF24() {
    buildScreens();
    return modelloF24_.get();
}

void Shell::leaveStartScreenFor(QWidget* screen) {
    static_cast<MainScreen*>(screen)->showScreen();
    avvio_->hide();
}

void Shell::backToStartScreen(QWidget* from) {
    avvio_->showScreen();
    from->hide();
}

void Shell::endProgram() {
    context_.quit();
}

} // namespace tavoredo
