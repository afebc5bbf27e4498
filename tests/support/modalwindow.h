#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs open(), which is expected to show a modal window and wait for it, and hands that window
// to act() once it is up; act closes it (or it is closed after act, so a failing action cannot
// leave the test waiting). Returns the window name (objectName, or for Qt's own dialogs the
// class name) of the modal window that came up, or an empty text when none did.
inline QString RunModal(const std::function<void()>& open,
                        const std::function<void(QWidget*)>& act) {
    QString windowName;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            return;
        poll.stop();
        windowName = window->objectName();
        if (windowName.isEmpty()) // Qt's own dialogs have no name: their class tells them apart
            windowName = QString::fromLatin1(window->metaObject()->className());
        // Activation comes after showing: wait for it, so keys and clicks reach the window.
        (void)QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
        act(window);
        if (window->isVisible())
            window->close(); // the action failed: do not leave the test waiting
    });
    poll.start();
    open();
    poll.stop();
    return windowName;
}
