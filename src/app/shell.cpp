#include "app/shell.h"

#include "app/passwordwindows.h"
#include "app/startscreen.h"
#include "common/clock.h"
#include "common/restorejournal.h"
#include "deadlines/deadlineswindow.h"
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
#include <QThread>
#include <QTimer>

#include <optional>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

// Where a screen's own closing leads.
enum class OnClose {
    Wired,       // where its maker connected it (the login window, the screen a menu names)
    StartScreen, // back to the start screen
};

// One long-lived screen: its object name (how the shell finds it), how it is made (with the
// connections only it has), where its closing leads and its entry on the start screen, if any.
// A screen that closes to the start screen or has an entry there is a MainScreen.
struct Registration {
    QStringView name;
    std::unique_ptr<QWidget> (*make)(Shell& shell);
    OnClose onClose = OnClose::Wired;
    std::optional<StartEntry> start = std::nullopt;
};

template <typename Screen> std::unique_ptr<QWidget> Make(Shell& shell) {
    return std::make_unique<Screen>(shell.context());
}

// The screens after the start screen, in their order of creation (a maker may ask for a screen
// made before it); the start screen shows the entries in this order too.
const std::vector<Registration>& Registrations() {
    static const std::vector<Registration> table = {
        {u"TfrmCambiaPassword",
         [](Shell& shell) -> std::unique_ptr<QWidget> {
             auto window = std::make_unique<PasswordChangeWindow>(shell.context());
             QObject::connect(window.get(), &PasswordChangeWindow::closedWindow, &shell,
                              [&shell, w = window.get()] {
                                  w->hide();
                                  shell.password()->show();
                              });
             return window;
         }},
        {u"TfrmImmobili", &Make<PropertyCard>, OnClose::StartScreen,
         StartEntry{u"Immobili"_s, u"immobili"_s}},
        {u"TfrmRicevute", &Make<ReceiptCard>, OnClose::StartScreen},
        {u"TfrmMenuRicevute",
         [](Shell& shell) -> std::unique_ptr<QWidget> {
             auto menu = std::make_unique<ReceiptMenu>(shell.context(), shell.ricevute());
             // Where to go depends on the caller tag it closed with.
             QObject::connect(menu.get(), &ReceiptMenu::closedWithTag, &shell,
                              [&shell, m = menu.get()](const QString& tag) {
                                  MainScreen* next = nullptr;
                                  if (tag == u"avvio")
                                      next = shell.avvio();
                                  else if (tag == u"ricevute")
                                      next = shell.ricevute();
                                  else if (tag == u"statistiche_ric")
                                      next = shell.statistiche();
                                  if (!next)
                                      return;
                                  next->showScreen();
                                  m->hide();
                              });
             return menu;
         },
         OnClose::Wired, StartEntry{u"Ricevute"_s, u"ricevute"_s}},
        {u"TfrmStatisticheRic", &Make<StatisticsScreen>, OnClose::StartScreen},
        {u"TfrmModello_F24_Elide", &Make<F24Card>, OnClose::StartScreen,
         StartEntry{u"ModelloF24"_s, u"f24"_s}},
    };
    return table;
}

} // namespace

void ConfigureApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Tavoredo"));
}

Shell::Shell(AppContext context) : context_(std::move(context)) {
    // The property search serves the receipt and F24 ELIDE cards too: they map what it picks.
    if (!context_.findProperty)
        context_.findProperty = [this](QWidget* parent, const QString& tag) {
            return FindProperty(parent, context_, tag);
        };
    // The deadlines window, from the start screen and the property card; the shell opens what
    // is picked there.
    if (!context_.openDeadlines)
        context_.openDeadlines = [this](QWidget* parent) { openDeadlines(parent); };
    if (!context_.quit)
        context_.quit = [] { QCoreApplication::quit(); };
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
        cambiaPassword()->show();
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

    // The start screen first, with an entry for each screen of the table that has one; then the
    // table's screens in its order. The child windows are made fresh by their openers.
    const std::vector<Registration>& table = Registrations();
    QList<StartEntry> entries;
    std::vector<std::size_t> entryScreens; // the table's place of each entry's screen
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].start) {
            entries << *table[i].start;
            entryScreens.push_back(i);
        }
    }
    avvio_ = std::make_unique<StartScreen>(context_, entries);
    screens_.reserve(table.size());
    for (const Registration& registration : table) {
        screens_.push_back(registration.make(*this));
        Q_ASSERT(screens_.back()->objectName() == registration.name);
    }

    connect(avvio_.get(), &StartScreen::entryChosen, this, [this, entryScreens](int index) {
        leaveStartScreenFor(screens_[entryScreens[std::size_t(index)]].get());
    });
    connect(avvio_.get(), &StartScreen::exitRequested, this, &Shell::endProgram);
    connect(avvio_.get(), &StartScreen::deadlinesRequested, this,
            [this] { context_.openDeadlines(avvio_.get()); });

    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].onClose != OnClose::StartScreen)
            continue;
        auto* screen = qobject_cast<MainScreen*>(screens_[i].get());
        Q_ASSERT(screen);
        connect(screen, &MainScreen::closed, this, [this, screen] { backToStartScreen(screen); });
    }
    countDeadlines();
}

void Shell::countDeadlines() {
    // On a thread of its own: the archive may be large, and the screens must not wait for it.
    const QString folder = context_.programFolder;
    const QDate today = Clock::today();
    deadlineCount_.reset(QThread::create([this, folder, today] {
        int count = 0;
        try {
            count = DeadlinesDueWithin(folder, today, kDeadlineLineDays);
        } catch (const std::exception&) {
            count = 0; // the window itself reports an archive it cannot read
        }
        QMetaObject::invokeMethod(
            this,
            [this, count] {
                if (avvio_)
                    avvio_->setDeadlinesLine(DeadlinesDueText(count, kDeadlineLineDays));
                Q_EMIT deadlinesCounted(count);
            },
            Qt::QueuedConnection);
    }));
    deadlineCount_->start(QThread::LowPriority);
}

void Shell::openDeadlines(QWidget* parent) {
    const std::optional<DeadlinePick> pick = RunDeadlinesWindow(parent, context_);
    if (!pick)
        return;
    auto* from = qobject_cast<MainScreen*>(parent ? parent->window() : nullptr);
    const auto moveTo = [this, from](MainScreen* screen) {
        if (from == screen)
            return;
        screen->showScreen();
        if (from)
            from->hide();
        else
            avvio_->hide();
    };
    if (pick->action == DeadlinePick::Action::OpenCard) {
        PropertyCard* card = immobili();
        moveTo(card);
        card->loadRecord(pick->image, pick->position);
        return;
    }
    F24Card* f24 = modelloF24();
    moveTo(f24);
    f24->prepareRegistrationTax(pick->image, pick->annuality);
}

QWidget* Shell::screen(QStringView objectName) {
    buildScreens();
    const std::vector<Registration>& table = Registrations();
    for (std::size_t i = 0; i < table.size() && i < screens_.size(); ++i)
        if (table[i].name == objectName)
            return screens_[i].get();
    return nullptr;
}

Shell::~Shell() {
    if (deadlineCount_)
        deadlineCount_->wait();
    // The later screens first, as they may hold one made before them (the receipt menu its
    // card).
    while (!screens_.empty())
        screens_.pop_back();
}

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
    return qobject_cast<PasswordChangeWindow*>(screen(u"TfrmCambiaPassword"));
}

PropertyCard* Shell::immobili() {
    return qobject_cast<PropertyCard*>(screen(u"TfrmImmobili"));
}

ReceiptMenu* Shell::menuRicevute() {
    return qobject_cast<ReceiptMenu*>(screen(u"TfrmMenuRicevute"));
}

ReceiptCard* Shell::ricevute() {
    return qobject_cast<ReceiptCard*>(screen(u"TfrmRicevute"));
}

StatisticsScreen* Shell::statistiche() {
    return qobject_cast<StatisticsScreen*>(screen(u"TfrmStatisticheRic"));
}

F24Card* Shell::modelloF24() {
    return qobject_cast<F24Card*>(screen(u"TfrmModello_F24_Elide"));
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
