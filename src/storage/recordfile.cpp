#include "storage/recordfile.h"

#include "storage/memorypages.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tavoredo {

namespace {
// Longest archive path the program has always accepted.
constexpr qsizetype kMaxPathLength = 259;

void syncFolder(const QString& folder) {
    const int dir =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
} // namespace

RecordFile::RecordFile(const QString& programFolder, const QString& fileName, int recordSize)
    : path_(QDir(programFolder).filePath(fileName)), recordSize_(recordSize) {
    if (recordSize_ <= 0)
        throw ArchiveAccessError("record size must be positive");
    if (path_.size() > kMaxPathLength)
        throw ArchiveAccessError("archive path too long: " + path_.toStdString());
    const QByteArray native = QFile::encodeName(path_);
    fd_ = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) {
        fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            syncFolder(programFolder);
    }
    if (fd_ < 0)
        fail("cannot open");
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw ArchiveAccessError("not a regular file: " + path_.toStdString());
    }
}

RecordFile::~RecordFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void RecordFile::fail(const char* what) const {
    throw ArchiveAccessError(std::string(what) + " " + path_.toStdString() + ": " +
                             std::strerror(errno));
}

qint64 RecordFile::count() const {
    if (fd_ < 0)
        throw ArchiveAccessError("archive closed: " + path_.toStdString());
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail("cannot measure");
    return static_cast<qint64>(st.st_size) / recordSize_;
}

void RecordFile::readExact(char* buffer, qint64 size, qint64 offset) const {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd_, buffer + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot read");
        if (n == 0)
            throw ArchiveAccessError("record shorter than expected in " + path_.toStdString());
        done += n;
    }
}

void RecordFile::writeExact(QByteArrayView bytes, qint64 offset) {
    if (bytes.size() != recordSize_)
        throw ArchiveAccessError("record image of the wrong size for " + path_.toStdString());
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done,
                                   static_cast<size_t>(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot write");
        done += n;
    }
    if (::fsync(fd_) != 0)
        fail("cannot sync");
}

QByteArray RecordFile::read(qint64 index) {
    if (index < 0 || index >= count())
        throw ArchiveAccessError("no record at index " + std::to_string(index) + " in " +
                                 path_.toStdString());
    QByteArray image(recordSize_, Qt::Uninitialized);
    readExact(image.data(), recordSize_, index * recordSize_);
    current_ = index + 1;
    return image;
}

void RecordFile::readRecords(qint64 first, qint64 n, char* buffer) {
    if (n <= 0)
        return;
    if (first < 0 || first > count() - n)
        throw ArchiveAccessError("no records " + std::to_string(first) + " to " +
                                 std::to_string(first + n - 1) + " in " + path_.toStdString());
    readExact(buffer, n * recordSize_, first * recordSize_);
    current_ = first + n;
}

void RecordFile::write(qint64 index, QByteArrayView image) {
    if (index < 0 || index >= count())
        throw ArchiveAccessError("no record at index " + std::to_string(index) + " in " +
                                 path_.toStdString());
    writeExact(image, index * recordSize_);
    current_ = index + 1;
}

qint64 RecordFile::append(QByteArrayView image) {
    const qint64 index = count();
    writeExact(image, index * recordSize_);
    current_ = index + 1;
    return index + 1;
}

void RecordFile::scan(const std::function<bool(QByteArrayView, qint64)>& visit) {
    scanBlocks([&](QByteArrayView records, qint64 first) {
        for (qsizetype at = 0; at < records.size(); at += recordSize_, ++first) {
            current_ = first + 1;
            if (!visit(records.sliced(at, recordSize_), first))
                return false;
        }
        return true;
    });
}

void RecordFile::scanBlocks(const std::function<bool(QByteArrayView, qint64)>& visit) {
    scanBlocks(0, count(), visit);
}

void RecordFile::scanBlocks(qint64 from, qint64 to,
                            const std::function<bool(QByteArrayView, qint64)>& visit) {
    const qint64 total = std::min(to, count());
    from = std::max<qint64>(0, from);
    const qint64 perBlock = std::max<qint64>(1, kBlockBytes / recordSize_);
    QByteArray block(
        static_cast<qsizetype>(std::clamp<qint64>(total - from, 0, perBlock) * recordSize_),
        Qt::Uninitialized);
    PopulatePages(block.data(), std::size_t(block.size()));
    current_ = from;
    for (qint64 first = from; first < total; first += perBlock) {
        const qint64 n = std::min(perBlock, total - first);
        readExact(block.data(), n * recordSize_, first * recordSize_);
        current_ = first + n;
        if (!visit(QByteArrayView(block.constData(), n * recordSize_), first))
            return;
    }
}

void RecordFile::close() {
    if (fd_ < 0)
        return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("cannot close");
}

} // namespace tavoredo
