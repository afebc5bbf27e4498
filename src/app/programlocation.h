#pragma once

#include "platform/appcontext.h"

#include <QString>

namespace tavoredo {

// Where the program's own files are and where the user's archives live.
//
// Staged (scripts/stage.sh, or a build tree) everything lies in one folder, the executable's:
// the program, the backup module, the guide, the settings and the archives.
//
// Installed from the package the executable is <prefix>/bin/tavoredo, its files are under
// <prefix>/lib/<triplet>/tavoredo and <prefix>/share/tavoredo and never written, and each user's
// archives are in that user's program folder: $TAVOREDO_HOME when set, ~/Tavoredo otherwise,
// the same folder that staging uses, so a user can move from one way to the other.
struct ProgramLocation {
    bool installed = false;
    QString programFolder; // archives, settings, password file
    QString dataFolder;    // installed: the guide and the default settings
    ProgramFiles files;    // the guide and the backup module
    QString failure;       // why the program cannot start from here, in Italian; empty if it can
};

// The installed layout, relative to the folder of the executable; the private library folder is
// the multiarch one (lib/x86_64-linux-gnu/tavoredo) in the package.
inline constexpr const char* kInstalledDataFolder = "../share/tavoredo";

// Decides from the executable's folder, with links resolved: the program is installed when that
// folder is named bin and the installation's settings are in the data folder beside it, so
// neither a variable nor a link can make a staged program read another installation's files.
// homeVariable is the value of $TAVOREDO_HOME (relative: from the current folder, as the staging
// scripts take it), home the user's home folder. An installed program refuses a program folder
// inside its own installation: it never writes there.
ProgramLocation LocateProgram(const QString& executableFolder, const QString& homeVariable,
                              const QString& home);

// Makes the installed program's folder ready on its first start, as staging does: creates the
// folder (readable by its owner only), copies the default settings when it has none, and writes
// the password file with their initial password when it has none. Nothing already there is
// changed. False, with the reason in Italian, when the folder cannot be made ready.
bool PrepareProgramFolder(const ProgramLocation& location, QString* failure);

} // namespace tavoredo
