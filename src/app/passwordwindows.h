#pragma once

#include "platform/appcontext.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace tavoredo {

// The login window, the application's main window, shown first at start-up.
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(const AppContext& context, QWidget* parent = nullptr);

Q_SIGNALS:
    void passed();          // correct password: the shell shows the start screen
    void changeRequested(); // "Cambia Password": the shell shows the change window
    void exitRequested();   // "Esci": the shell ends the program
    // The lines naming the initial password (lblRigo03, lblRigo04) were shown or hidden, once
    // the password file had been looked at after the window was shown.
    void firstAccessLinesChecked(bool shown);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "Esci" closes the window; so does the window manager, and either way the program ends.
    void closeEvent(QCloseEvent* event) override;
    // Escape would close the dialog; it is left only through its buttons.
    void keyPressEvent(QKeyEvent* event) override;

    struct Private; // controls and handlers; a child QObject, deleted with the window
    Private* d;
};

// The window that changes the access password.
class PasswordChangeWindow : public QDialog {
    Q_OBJECT
public:
    explicit PasswordChangeWindow(const AppContext& context, QWidget* parent = nullptr);

Q_SIGNALS:
    void closedWindow(); // closed for whatever reason: the shell brings back the login window

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    struct Private; // controls and handlers; a child QObject, deleted with the window
    Private* d;
};

} // namespace tavoredo
