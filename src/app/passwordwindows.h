#pragma once

#include "app/appcontext.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

// The login window, the application's main window, shown first at start-up.
class TfrmPassword : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPassword(const AppContext& context, QWidget* parent = nullptr);

Q_SIGNALS:
    void passed();          // correct password: the shell shows the start screen
    void changeRequested(); // "Cambia Password": the shell shows the change window
    void exitRequested();   // "Esci": the shell ends the program

protected:
    void showEvent(QShowEvent* event) override;

private:
    // implementation detail: owned controls, handlers (cmdOKClick, ...)
    struct Private;
    Private* d;
};

// The window that changes the access password.
class TfrmCambiaPassword : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(const AppContext& context, QWidget* parent = nullptr);

Q_SIGNALS:
    void closedWindow(); // closed for whatever reason: the shell brings back the login window

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Private;
    Private* d;
};
