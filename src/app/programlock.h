#pragma once

#include <QString>

namespace tavoredo {

// Keeps a second copy of the program off a program folder that one copy already works on: two
// copies saving into the same archives lose each other's cards. The lock is one the system holds
// on a file in the folder for as long as the process has it open: it ends with the process,
// however the process ends (closed, killed, machine off), so a lock is never left behind. The
// file stays in the folder and names the process that last held it, which is how earlier
// versions of the program tell a lock left by an ended copy.
class ProgramFolderLock {
public:
    static constexpr const char* kFileName = "Tavoredo.lock";

    enum class Outcome {
        Held,        // this copy holds the folder (or already did)
        Busy,        // another copy holds it
        Unavailable, // the lock file can be neither made nor opened: the folder is not writable
        NotAFile,    // the lock file's name is taken by a link, a folder or another non-file
        Unsupported, // the folder's file system keeps no locks: nothing holds it
    };

    explicit ProgramFolderLock(const QString& programFolder);
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    Outcome lock();
    // True when this copy now holds the folder (or already did).
    bool tryLock() { return lock() == Outcome::Held; }

    const QString& folder() const { return folder_; }

    // The system call that takes the lock, flock unless a test sets one that fails as some
    // file systems do; nullptr restores flock.
    using LockCall = int (*)(int fd, int operation);
    static void setLockCall(LockCall call);

private:
    QString folder_;
    QString path_;
    int fd_ = -1;
};

// The message shown when another copy holds the folder.
QString ProgramAlreadyRunningMessage();

// Takes the folder for this copy at start-up, telling the user when it cannot: false when the
// program must stop. Where the file system keeps no locks the user may go on at their own risk.
bool ClaimProgramFolder(ProgramFolderLock& lock);

} // namespace tavoredo
