#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <stdexcept>

namespace tavoredo {

// The message shown whenever an archive cannot be used.
inline const QString kArchiveAccessMessage = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
    "programma.");

// Every failure to open, create, count, read, write, sync or close an archive.
class ArchiveAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An archive of fixed-size records in the program folder, open for one user action.
// Opening creates a missing file empty (never truncates an existing one); the destructor
// closes the file on every path. Records are counted from index 0; trailing bytes after the
// last whole record belong to no record and are overwritten by the next append.
class RecordFile {
public:
    // The most bytes a pass over many records reads at once: reads as large as cat makes keep a
    // pass at the speed of the disk, and the block stays in the processor cache while its
    // records are looked at.
    static constexpr qint64 kBlockBytes = 128 << 10;

    // Opens or creates programFolder/fileName. Throws ArchiveAccessError.
    RecordFile(const QString& programFolder, const QString& fileName, int recordSize);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const QString& path() const { return path_; }
    int recordSize() const { return recordSize_; }

    // Number of whole records.
    qint64 count() const;
    // The index after the last record read; the position of the record just read.
    qint64 currentIndex() const { return current_; }

    QByteArray read(qint64 index);
    // Reads the records first to first + n - 1 in one read into buffer (n records' bytes).
    void readRecords(qint64 first, qint64 n, char* buffer);
    // Overwrites an existing record (index below the count) and syncs it to disk.
    void write(qint64 index, QByteArrayView image);
    // Writes after the last whole record, syncs, and returns the new card's position
    // (the count before the append plus one).
    qint64 append(QByteArrayView image);

    // Reads every record from the first to the last, in large blocks. visit returns false to
    // stop early. The view is valid only during the call.
    void scan(const std::function<bool(QByteArrayView image, qint64 index)>& visit);
    // The same pass handing visit a block of whole records at a time (the records from index
    // first on), for a pass that looks at every record itself: one call a block, not a record.
    void scanBlocks(const std::function<bool(QByteArrayView records, qint64 first)>& visit);
    // The same over the records from index from to index to - 1 only (to past the last record:
    // up to the last).
    void scanBlocks(qint64 from, qint64 to,
                    const std::function<bool(QByteArrayView records, qint64 first)>& visit);

    // Closes now, reporting a failure; the destructor closes quietly otherwise.
    void close();

private:
    [[noreturn]] void fail(const char* what) const;
    void readExact(char* buffer, qint64 size, qint64 offset) const;
    void writeExact(QByteArrayView bytes, qint64 offset);

    QString path_;
    int recordSize_;
    int fd_ = -1;
    qint64 current_ = 0;
};

} // namespace tavoredo
