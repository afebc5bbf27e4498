// tavoredo-install-password PROGRAM_FOLDER
// Writes unins000.dll with the initial password of Tavoredo.ini, hashed, when the folder has
// no password file yet. An existing password file is never touched.
#include "app/accesspassword.h"
#include "platform/appcontext.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace tavoredo;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tavoredo-install-password PROGRAM_FOLDER\n");
        return 2;
    }
    const QString folder = args.at(1);
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "tavoredo-install-password: %s is not a folder\n", qPrintable(folder));
        return 1;
    }
    const InstallationSettings settings = InstallationSettings::load(folder);
    if (!InstallInitialPassword(folder, settings.initialPassword)) {
        std::fprintf(stderr,
                     "tavoredo-install-password: cannot write %s in %s (is PasswordIniziale set "
                     "in section Installazione of %s?)\n",
                     qPrintable(kPasswordFileName.toString()), qPrintable(folder),
                     InstallationSettings::kFileName);
        return 1;
    }
    return 0;
}
