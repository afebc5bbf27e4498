#pragma once

#include <QLockFile>
#include <QString>

namespace tavoredo {

// Keeps a second copy of the program off a program folder that one copy already works on: two
// copies saving into the same archives lose each other's cards. The lock is a file in the
// folder; a lock left by a copy that ended without releasing it (killed, machine off) is taken
// over, since the process it names no longer runs.
class ProgramFolderLock {
public:
    static constexpr const char* kFileName = "Tavoredo.lock";

    explicit ProgramFolderLock(const QString& programFolder);

    // True when this copy now holds the folder (or already did).
    bool tryLock();

private:
    QLockFile lock_;
};

// The message shown when another copy holds the folder.
QString ProgramAlreadyRunningMessage();

} // namespace tavoredo
