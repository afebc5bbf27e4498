#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tavoredo {

// A backup of every archive and setting of the program folder in one standard ZIP file, with a
// manifest.json that names each file with its size, SHA-256 and, for an archive, its record
// size and record count. Nothing else of the folder (the program, Tavoredo.ini, the guide, the
// lock file) is ever copied or touched.
namespace backup {

inline constexpr const char* kManifestName = "manifest.json";

// A failure the user is shown as it is: an Italian sentence naming what is wrong.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Stopped through Progress::cancel: everything the operation had done is undone, and the message
// says so.
class Cancelled : public BackupError {
public:
    using BackupError::BackupError;
};

// How far a long operation has come, and how to stop it. The window runs the operation on a
// thread of its own, so it keeps painting and offers Annulla: report is called, and cancel read,
// on that thread, between pieces of at most a megabyte. Either may be empty.
struct Progress {
    enum class Step {
        Writing,    // the files read, compressed and written into the backup
        Checking,   // a backup read back and checked
        Extracting, // the files of a backup written beside the current ones
        Replacing,  // the current files swapped for the restored ones: no longer stopped
    };
    // The bytes done of the step's total, after each piece.
    std::function<void(Step step, qint64 done, qint64 total)> report;
    // Once true, the operation stops at its next piece and throws Cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

struct FileEntry {
    QString name;
    qint64 size = 0;
    QByteArray sha256;  // lower-case hexadecimal
    int recordSize = 0; // 0 for a file that is not an archive
    qint64 records = 0;
    // The CRC-32 its ZIP entry holds, listed since the copy is checked by it when written;
    // a manifest without it is still read.
    std::optional<quint32> crc32;
};

struct Manifest {
    QDateTime created;
    QString programVersion;
    QList<FileEntry> files;

    const FileEntry* find(const QString& name) const;
};

// The names a backup may hold: Immobili.pro, F24_ELIDE.pro, a four-digit year followed by
// ".ric", Vuvuriv.ini, Logo.bmp and the password file. Nothing else, so a crafted file can never
// name a path outside the program folder.
bool IsBackupName(const QString& name);
// The record size of an archive name, 0 for the settings, the logo and the password file.
int RecordSizeOf(const QString& name);
// The file that keeps the access password: restored only from a backup that holds one, and
// written readable by its owner alone.
bool IsPasswordFile(const QString& name);
// The files of the set present in the folder, archives first, years in order.
QStringList FilesToBackUp(const QString& programFolder);

// Writes the backup of the program folder to zipPath: first into a temporary file beside it,
// which is read back and checked against the manifest, then renamed into place. An archive is
// copied up to its last whole record (bytes after it belong to no record). On any failure no
// file is left behind and BackupError says why (Cancelled when stopped through progress).
Manifest CreateBackup(const QString& programFolder, const QString& zipPath,
                      const QString& programVersion, const QDateTime& now,
                      const Progress& progress = {});

// Reads the backup and checks all of it: a manifest, names limited to the set, no file missing
// or extra, every size and SHA-256, archives a whole number of records. Throws BackupError
// naming the fault, or Cancelled.
Manifest CheckBackup(const QString& zipPath, const Progress& progress = {});

// The words of a system failure (an errno value), for the end of an Italian sentence.
QString SystemReason(int error);

// The folder inside the program folder that receives the current files before a restore.
QString SavedFilesFolderName(const QDateTime& now);

// Restores a backup already checked by CheckBackup: extracts every file into a temporary file
// in the program folder (checking its SHA-256 again), writes a journal of what moves where
// (RestoreJournal), moves the current files of the set into the dated folder, then puts the
// restored ones in place. The password file stays when the backup holds none, so the current
// password keeps working. On any failure the previous files are put back and BackupError says
// so; a restore cut short is taken up by RecoverInterruptedRestore at the next start. Returns
// the dated folder's path. afterRename is called with each file's name after each of its renames
// (tests inject a failure, or an end, there). It can be stopped (Cancelled) until the journal is
// written, which it reports as the step Replacing.
QString RestoreBackup(const QString& programFolder, const QString& zipPath,
                      const Manifest& manifest, const QDateTime& now,
                      const std::function<void(const QString&)>& afterRename = {},
                      const Progress& progress = {});

// The three operations above as the program reaches them: they live in a module of their own
// (libtavoredo-backup.so beside the program), loaded when the backup window first needs it, so
// libzip, OpenSSL and libdeflate stay out of the program's start-up. The module's one exported
// function, kModuleEntry, returns them.
struct Operations {
    decltype(&CreateBackup) create;
    decltype(&CheckBackup) check;
    decltype(&RestoreBackup) restore;
};
inline constexpr const char* kModuleEntry = "tavoredo_backup_operations";

} // namespace backup

} // namespace tavoredo
