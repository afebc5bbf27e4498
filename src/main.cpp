#include "app/shell.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavoredo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavoredo 5.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app.svg")));
    // Archives, settings and the password file all live beside the program.
    const QString folder = QCoreApplication::applicationDirPath();
    Shell shell({folder, InstallationSettings::load(folder), {}});
    shell.start();
    return app.exec();
}
