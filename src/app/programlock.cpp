#include "app/programlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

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

ProgramFolderLock::Outcome ProgramFolderLock::lock() {
    if (fd_ >= 0)
        return Outcome::Held;
    const QByteArray path = QFile::encodeName(path_);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A file left by another user may not be writable; the lock needs it only open.
    const bool writable = fd >= 0;
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Outcome::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Outcome::Busy;
    }
    fd_ = fd;
    if (writable) {
        // Who holds the folder, in the lines earlier versions read: process, program, host. Not
        // synced: the lock itself is the system's, and starting waits for no disk.
        const QByteArray owner =
            QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
            QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) +
            '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
        const bool emptied = ::ftruncate(fd_, 0) == 0;
        [[maybe_unused]] const ssize_t written =
            emptied ? ::pwrite(fd_, owner.constData(), std::size_t(owner.size()), 0) : -1;
    }
    return Outcome::Held;
}

QString ProgramAlreadyRunningMessage() {
    return QStringLiteral("Attenzione: Tavoredo è già aperto su questa cartella.\n\n"
                          "Chiudere il programma già aperto prima di avviarlo di nuovo.");
}

} // namespace tavoredo
