#include "common/filereplace.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
constexpr int kRandomLength = 6;
constexpr QStringView kRandomCharacters =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QString lastSystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

mode_t modeOf(QFileDevice::Permissions permissions) {
    struct Bit {
        QFileDevice::Permissions from;
        mode_t to;
    };
    // Owner and user are the same person for a file of ours.
    static constexpr Bit kBits[] = {
        {QFileDevice::ReadOwner | QFileDevice::ReadUser, S_IRUSR},
        {QFileDevice::WriteOwner | QFileDevice::WriteUser, S_IWUSR},
        {QFileDevice::ExeOwner | QFileDevice::ExeUser, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP},
        {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},
        {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    mode_t mode = 0;
    for (const Bit& bit : kBits) {
        if (permissions & bit.from)
            mode |= bit.to;
    }
    return mode;
}

bool isRandomPart(QStringView part) {
    if (part.size() != kRandomLength)
        return false;
    for (QChar c : part) {
        if (!kRandomCharacters.contains(c))
            return false;
    }
    return true;
}

// Ours: the prefix and six letters or digits, and the file libzip writes a ZIP of that name
// through before it renames it (the same name, a dot and six more).
bool isLeftoverName(QStringView name, QStringView prefix) {
    if (!name.startsWith(prefix))
        return false;
    const QStringView rest = name.sliced(prefix.size());
    if (rest.size() == kRandomLength)
        return isRandomPart(rest);
    return rest.size() == 2 * kRandomLength + 1 && rest.at(kRandomLength) == u'.' &&
           isRandomPart(rest.first(kRandomLength)) && isRandomPart(rest.sliced(kRandomLength + 1));
}

// Makes what the folder holds (the new name of a renamed file) survive a power cut. Some file
// systems cannot sync a folder; the file itself is in place and whole by then, so a failure
// here changes nothing for the caller.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

FileReplacement::FileReplacement(const QString& target,
                                 std::optional<QFileDevice::Permissions> permissions)
    : target_(QFileInfo(target).absoluteFilePath()), permissions_(permissions) {}

FileReplacement::~FileReplacement() {
    discard();
}

bool FileReplacement::fail(const QString& what) {
    error_ = what;
    discard();
    return false;
}

void FileReplacement::discard() {
    if (file_.isOpen())
        file_.close();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
}

bool FileReplacement::open() {
    discard();
    error_.clear();
    RemoveReplacementLeftovers(target_);

    // The mode the new file ends with; exact when it must not be narrowed by the umask.
    mode_t mode = 0666;
    bool exact = false;
    if (permissions_) {
        mode = modeOf(*permissions_);
        exact = true;
    } else if (struct stat old{};
               ::stat(QFile::encodeName(target_).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
        exact = true;
    }

    const QString prefix = target_ + kReplacementMarker.toString();
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < kRandomLength; ++i)
            name += kRandomCharacters[QRandomGenerator::global()->bounded(
                static_cast<int>(kRandomCharacters.size()))];
        // Created with the final mode (less the umask), so a password file is never readable
        // by others, not even while empty.
        fd_ = ::open(QFile::encodeName(name).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ >= 0)
            temporary_ = name;
        else if (errno != EEXIST)
            return fail(u"%1: %2"_s.arg(target_, lastSystemError()));
    }
    if (fd_ < 0)
        return fail(u"%1: no free name for a temporary file"_s.arg(target_));
    if (exact && ::fchmod(fd_, mode) != 0)
        return fail(u"%1: %2"_s.arg(temporary_, lastSystemError()));
    if (!file_.open(fd_, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::DontCloseHandle))
        return fail(u"%1: %2"_s.arg(temporary_, file_.errorString()));
    return true;
}

bool FileReplacement::commit() {
    if (fd_ < 0)
        return fail(u"%1: not open"_s.arg(target_));
    if (file_.error() != QFileDevice::NoError)
        return fail(u"%1: %2"_s.arg(temporary_, file_.errorString()));
    file_.close();
    // On the disk before it takes the old file's place, or a power cut could leave the new
    // name on a file without contents.
    int synced;
    do {
        synced = ::fsync(fd_);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0)
        return fail(u"%1: %2"_s.arg(temporary_, lastSystemError()));
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR)
        return fail(u"%1: %2"_s.arg(temporary_, lastSystemError()));
    if (::rename(QFile::encodeName(temporary_).constData(),
                 QFile::encodeName(target_).constData()) != 0)
        return fail(u"%1: %2"_s.arg(target_, lastSystemError()));
    temporary_.clear();
    syncFolder(QFileInfo(target_).absolutePath());
    return true;
}

bool ReplaceFile(const QString& target, QByteArrayView bytes,
                 std::optional<QFileDevice::Permissions> permissions, QString* error) {
    FileReplacement replacement(target, permissions);
    const bool replaced = replacement.open() &&
                          replacement.device()->write(bytes.data(), bytes.size()) == bytes.size() &&
                          replacement.commit();
    if (!replaced && error) {
        *error = replacement.errorString().isEmpty() ? replacement.device()->errorString()
                                                     : replacement.errorString();
    }
    return replaced;
}

void RemoveReplacementLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = info.fileName() + kReplacementMarker.toString();
    QDirIterator it(info.absolutePath(),
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        if (isLeftoverName(it.fileName(), prefix))
            QFile::remove(it.filePath());
    }
}

} // namespace tavoredo
