// tavoredo-install-password PROGRAM_FOLDER
// Writes unins000.dll with the initial password of Tavoredo.ini, hashed, when the folder has
// no password file yet. An existing password file is never touched. Prints one line saying which
// password the login window takes now, for the staging script to pass on.
#include "app/accesspassword.h"
#include "common/programfiles.h"
#include "platform/appcontext.h"

#include <QCoreApplication>
#include <QDir>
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
    const QFileInfo passwordFile(QDir(folder).filePath(kPasswordFileName.toString()));
    const bool kept = passwordFile.exists() || passwordFile.isSymLink();
    if (!InstallInitialPassword(folder, settings.initialPassword)) {
        std::fprintf(stderr,
                     "tavoredo-install-password: cannot write %s in %s (is PasswordIniziale set "
                     "in section Installazione of %s?)\n",
                     qPrintable(kPasswordFileName.toString()), qPrintable(folder),
                     InstallationSettings::kFileName);
        return 1;
    }
    // The login window compares passwords in capitals, trimmed: any case is accepted.
    const QString initial = settings.initialPassword.trimmed();
    if (kept)
        std::printf("Password: the one last chosen with \"Cambia Password\" in the login window, "
                    "or %s if it was never changed (the folder's password file %s is kept).\n",
                    qPrintable(initial), qPrintable(kPasswordFileName.toString()));
    else
        std::printf("Password: the first time, type %s in the login window (capital or small "
                    "letters alike); \"Cambia Password\" there sets your own.\n",
                    qPrintable(initial));
    return 0;
}
