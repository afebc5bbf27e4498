#pragma once

#include "platform/appcontext.h"

#include <QObject>
#include <QStringView>

#include <memory>
#include <vector>

class QThread;
class QWidget;

namespace tavoredo {

class LoginWindow;
class StartScreen;
class PasswordChangeWindow;
class PropertyCard;
class ReceiptMenu;
class ReceiptCard;
class StatisticsScreen;
class F24Card;

// Creates the long-lived screens once, in their fixed order, shows the login window first and
// moves between screens by showing and hiding them. The login window is made at once; the start
// screen and the screens of the shell's table (shell.cpp: how each is made, whether its closing
// leads back to the start screen, its start-screen entry) right after it has painted for the
// first time (or sooner, when something asks for one), so the window the user waits for appears
// without waiting for the big cards. Child windows are not created here: each opener makes a
// fresh modal instance when it needs one.
class Shell : public QObject {
    Q_OBJECT
public:
    explicit Shell(AppContext context);
    ~Shell() override;

    // Takes up a restore cut short, if any, then shows the login window, centred, with the focus
    // in its password box; the other screens follow its first paint.
    void start();

    // Creates the screens after the login window, once; later calls do nothing.
    void buildScreens();
    bool screensBuilt() const { return avvio_ != nullptr; }

    const AppContext& context() const { return context_; }
    LoginWindow* password() const { return password_.get(); }
    // The other screens, created first if they do not exist yet.
    StartScreen* avvio();
    // A screen of the table by its object name ("TfrmImmobili"); nullptr for a name the table
    // does not hold. The typed accessors below look their screen up here.
    QWidget* screen(QStringView objectName);
    PasswordChangeWindow* cambiaPassword();
    PropertyCard* immobili();
    ReceiptMenu* menuRicevute();
    ReceiptCard* ricevute();
    StatisticsScreen* statistiche();
    F24Card* modelloF24();

    // The deadlines window over parent's screen; a card picked there is shown in the property
    // card, an F24 ELIDE form prepared in the F24 ELIDE card.
    void openDeadlines(QWidget* parent);
    // The start screen's line counts what is overdue or due within these days.
    static constexpr int kDeadlineLineDays = 15;

Q_SIGNALS:
    // The count behind the start screen's line, once it is known.
    void deadlinesCounted(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveStartScreenFor(QWidget* screen);
    void backToStartScreen(QWidget* from);
    void endProgram();
    void countDeadlines();

    AppContext context_;
    std::unique_ptr<LoginWindow> password_;
    std::unique_ptr<StartScreen> avvio_;
    std::vector<std::unique_ptr<QWidget>> screens_; // in the order of the table
    std::unique_ptr<QThread> deadlineCount_;
};

// The program's name (its icon comes with the screens after the login window's first
// paint). No display name is set: the desktop would append it to every
// window caption (" Tavoredo 5.0 - Autenticazione — Tavoredo 5.0"), and the captions are exact.
void ConfigureApplication();

} // namespace tavoredo
