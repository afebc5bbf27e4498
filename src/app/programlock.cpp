#include "app/programlock.h"

#include "platform/dialogs.h"
#include "storage/recordfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
ProgramFolderLock::LockCall& lockCall() {
    static ProgramFolderLock::LockCall call = nullptr;
    return call;
}

int takeLock(int fd) {
    const ProgramFolderLock::LockCall call = lockCall();
    return call ? call(fd, LOCK_EX | LOCK_NB) : ::flock(fd, LOCK_EX | LOCK_NB);
}

bool isPlainFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// Something other than a plain file under the name: a link (the open refuses to follow it),
// a folder, a pipe, a socket or a device.
bool nameTakenByNoPlainFile(const char* path) {
    struct stat status {};
    return ::lstat(path, &status) == 0 && !S_ISREG(status.st_mode);
}
} // namespace

ProgramFolderLock::ProgramFolderLock(const QString& programFolder)
    : folder_(programFolder), path_(QDir(programFolder).filePath(QString::fromLatin1(kFileName))) {}

ProgramFolderLock::~ProgramFolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

ProgramFolderLock::Outcome ProgramFolderLock::lock() {
    if (fd_ >= 0)
        return Outcome::Held;
    const QByteArray path = QFile::encodeName(path_);
    // The holder is written into the file, so a link under its name must not be followed: it
    // would overwrite whatever file the link points to. Nor may a named pipe keep the start
    // waiting for a writer.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | kFlags, 0666);
    // A file left by another user may not be writable; the lock needs it only open.
    const bool writable = fd >= 0;
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | kFlags);
    if (fd < 0)
        return nameTakenByNoPlainFile(path.constData()) ? Outcome::NotAFile : Outcome::Unavailable;
    if (!isPlainFile(fd)) {
        ::close(fd);
        return Outcome::NotAFile;
    }
    if (takeLock(fd) != 0) {
        const int error = errno;
        ::close(fd);
        // Only a lock someone holds is a copy at work; anything else (ENOLCK, EOPNOTSUPP on
        // network and FUSE file systems) means this folder cannot be locked at all.
        return error == EWOULDBLOCK ? Outcome::Busy : Outcome::Unsupported;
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

void ProgramFolderLock::setLockCall(LockCall call) {
    lockCall() = call;
}

QString ProgramAlreadyRunningMessage() {
    return QStringLiteral("Attenzione: Tavoredo è già aperto su questa cartella.\n\n"
                          "Chiudere il programma già aperto prima di avviarlo di nuovo.");
}

bool ClaimProgramFolder(ProgramFolderLock& lock) {
    const QString folder = QDir::toNativeSeparators(lock.folder());
    switch (lock.lock()) {
    case ProgramFolderLock::Outcome::Held:
        return true;
    case ProgramFolderLock::Outcome::Busy:
        ShowMessage(nullptr, ProgramAlreadyRunningMessage());
        return false;
    case ProgramFolderLock::Outcome::Unavailable:
        // Nothing could be saved here either.
        ShowMessage(nullptr, kArchiveAccessMessage);
        return false;
    case ProgramFolderLock::Outcome::NotAFile:
        ShowMessage(nullptr,
                    u"Attenzione: nella cartella del programma\n\n%1\n\n%2 non è un file ma un "
                    u"collegamento, una cartella o un altro elemento. Tavoredo scrive in questo "
                    u"file per impedire che due copie del programma lavorino sugli stessi "
                    u"archivi, e non lo fa attraverso un collegamento.\n\nEliminare o rinominare "
                    u"%2, quindi avviare di nuovo il programma."_s.arg(
                        folder, QString::fromLatin1(ProgramFolderLock::kFileName)));
        return false;
    case ProgramFolderLock::Outcome::Unsupported:
        // Refusing would keep the program off such a folder for good; the user knows
        // whether another copy could be working on it.
        return AskQuestion(
            nullptr,
            u"Attenzione: la cartella del programma\n\n%1\n\nsi trova su un disco che non "
            u"supporta il blocco dei file, con cui Tavoredo impedisce che due copie del "
            u"programma lavorino sugli stessi archivi. Se un'altra copia è aperta su questa "
            u"cartella, le modifiche salvate da una delle due possono andare perse.\n\n"
            u"Si vuole avviare comunque il programma?"_s.arg(folder));
    }
    return false;
}

} // namespace tavoredo
