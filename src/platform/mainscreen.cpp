#include "platform/mainscreen.h"

#include <QCloseEvent>
#include <QIcon>

namespace tavoredo {

MainScreen::MainScreen(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/app.svg")));
    // Small enough for 1366 x 768 at 125 % (1093 x 614 logical pixels) with a title bar and a
    // panel; a screen's layout may ask for more where its content cannot shrink.
    setMinimumSize(800, 480);
}

void MainScreen::showScreen() {
    showMaximized();
}

void MainScreen::closeEvent(QCloseEvent* event) {
    event->accept();
    Q_EMIT closed();
}

} // namespace tavoredo
