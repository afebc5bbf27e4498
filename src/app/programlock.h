#pragma once

#include <QString>

namespace tavoredo {

// Keeps a second copy of the program off a program folder that one copy already works on: two
// copies saving into the same archives lose each other's cards. The lock is one the system holds
// on a file in the folder for as long as the process has it open: it ends with the process,
// however the process ends (closed, killed, machine off), so a lock is never left behind. The
// file itself stays in the folder.
class ProgramFolderLock {
public:
    static constexpr const char* kFileName = "Tavoredo.lock";

    explicit ProgramFolderLock(const QString& programFolder);
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    // True when this copy now holds the folder (or already did).
    bool tryLock();

private:
    QString path_;
    int fd_ = -1;
};

// The message shown when another copy holds the folder.
QString ProgramAlreadyRunningMessage();

} // namespace tavoredo
