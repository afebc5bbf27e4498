#include "app/shell.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ConfigureApplication();
    // Archives, settings and the password file all live beside the program.
    const QString folder = QCoreApplication::applicationDirPath();
    Shell shell({folder, InstallationSettings::load(folder), {}});
    shell.start();
    return app.exec();
}
