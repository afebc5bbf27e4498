#pragma once

#include <QString>

namespace tavoredo {

// The backup module (libtavoredo-backup.so), loaded the first time one of its entries is asked
// for: from where the installation keeps it (installedModule, empty for a staged program), or
// from beside the program, or from the build tree for a program run where it was built. What the
// entry returns (backup::Operations for backup::kModuleEntry, pack::Operations for
// pack::kPackEntry), or nullptr with the reason in Italian, for the end of a sentence; loadedFrom,
// when given, gets the module's path.
const void* BackupModuleEntry(const QString& installedModule, const char* entry, QString* failure,
                              QString* loadedFrom = nullptr);

template <class Operations>
const Operations* BackupModuleOperations(const QString& installedModule, const char* entry,
                                         QString* failure, QString* loadedFrom = nullptr) {
    return static_cast<const Operations*>(
        BackupModuleEntry(installedModule, entry, failure, loadedFrom));
}

} // namespace tavoredo
