#include "app/programlock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavoredo {

ProgramFolderLock::ProgramFolderLock(const QString& programFolder)
    : path_(QDir(programFolder).filePath(QString::fromLatin1(kFileName))) {}

ProgramFolderLock::~ProgramFolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

bool ProgramFolderLock::tryLock() {
    if (fd_ >= 0)
        return true;
    // Nothing is written into the file: the lock is the system's, and starting the program
    // waits for no disk.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

QString ProgramAlreadyRunningMessage() {
    return QStringLiteral("Attenzione: Tavoredo è già aperto su questa cartella.\n\n"
                          "Chiudere il programma già aperto prima di avviarlo di nuovo.");
}

} // namespace tavoredo
