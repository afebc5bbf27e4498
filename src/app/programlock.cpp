#include "app/programlock.h"

#include <QDir>

namespace tavoredo {

ProgramFolderLock::ProgramFolderLock(const QString& programFolder)
    : lock_(QDir(programFolder).filePath(QString::fromLatin1(kFileName))) {
    // The lock is held for as long as the program runs: only a lock whose process has ended is
    // stale, never one that is merely old.
    lock_.setStaleLockTime(0);
}

bool ProgramFolderLock::tryLock() {
    return lock_.isLocked() || lock_.tryLock(0);
}

QString ProgramAlreadyRunningMessage() {
    return QStringLiteral("Attenzione: Tavoredo è già aperto su questa cartella.\n\n"
                          "Chiudere il programma già aperto prima di avviarlo di nuovo.");
}

} // namespace tavoredo
