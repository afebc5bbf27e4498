#include "platform/mainscreen.h"

#include <QCloseEvent>
#include <QIcon>

MainScreen::MainScreen(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/app.svg")));
    setMinimumSize(1000, 700);
}

void MainScreen::showScreen() {
    showMaximized();
}

void MainScreen::closeEvent(QCloseEvent* event) {
    event->accept();
    Q_EMIT closed();
}
