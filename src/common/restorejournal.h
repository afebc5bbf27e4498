#pragma once

#include "common/backup.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavoredo {

namespace backup {

// A restore swaps a whole set of files by renames: the current files of the set go into a dated
// folder, then the restored ones, extracted and checked beside them as hidden files, take their
// place. A restore cut short between the first and the last rename (the program killed, the
// machine off) would leave the folder with part of one set and part of the other, or none.
// Before the first rename the restore writes this journal, synced, into the program folder; it
// names what moves where, so the next start can finish the swap (or undo it) from wherever it
// stopped. Every step is a rename that can be taken again, so finishing twice is harmless.
struct RestoreJournal {
    static constexpr const char* kFileName = "Tavoredo.ripristino";

    struct Restored {
        QString name;
        qint64 size = 0;
        QByteArray sha256; // lower-case hexadecimal
    };

    QString savedFolder;      // the dated folder's name, inside the program folder
    QDateTime backupCreated;  // when the backup being restored was made
    QStringList moved;        // current files that go into the dated folder
    QList<Restored> restored; // files that come out of the backup
    bool rollingBack = false; // the swap is being undone, not finished

    // The hidden file beside the target that holds a restored file until it takes its place.
    static QString stagedName(const QString& name);

    // Writes the journal into the folder through ReplaceFile (beside it first, synced, then
    // renamed) and syncs the folder; false with errno set when it cannot.
    bool write(const QString& programFolder) const;
    // The journal of the folder; nullopt when there is none. A journal that cannot be read or
    // names anything outside the set of a backup throws BackupError.
    static std::optional<RestoreJournal> read(const QString& programFolder);
    static bool remove(const QString& programFolder);

    // The remaining renames of the swap, in order: the current files away, then the restored
    // ones in. afterRename, when set, is called with each file's name after its rename. Throws
    // BackupError naming the file a rename fails on.
    void finish(const QString& programFolder,
                const std::function<void(const QString&)>& afterRename = {}) const;
    // Undoes the swap: restored files taken out (the backup still holds them), the current ones
    // put back, the dated folder removed when it is empty. False when a file could not be put
    // back; the journal stays then, so the next start tries again.
    bool rollBack(const QString& programFolder) const;
    // True when every restored file not yet in place is still beside it, whole: the size and the
    // SHA-256 the journal lists.
    bool stagedFilesIntact(const QString& programFolder) const;
};

// What the start of the program found and did about a restore cut short.
struct RestoreRecovery {
    enum class Outcome { Finished, RolledBack, Failed };
    Outcome outcome = Outcome::Failed;
    QString message; // in Italian, for the user
};

// Looks for a restore cut short in the program folder and finishes it, or undoes it when the
// restored files are no longer whole or it was being undone; nullopt when there was none. Runs
// before the login window, while this copy holds the folder.
std::optional<RestoreRecovery> RecoverInterruptedRestore(const QString& programFolder);

} // namespace backup

} // namespace tavoredo
