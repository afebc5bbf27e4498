#pragma once

#include <QString>

namespace tavoredo {

// The backup module (libtavoredo-backup.so), loaded the first time one of its entries is asked
// for: from the program's folder, or from the build tree for a program run where it was built.
// What the entry returns (backup::Operations for backup::kModuleEntry, pack::Operations for
// pack::kPackEntry), or nullptr with the reason in Italian, for the end of a sentence.
const void* BackupModuleEntry(const char* entry, QString* failure);

template <class Operations>
const Operations* BackupModuleOperations(const char* entry, QString* failure) {
    return static_cast<const Operations*>(BackupModuleEntry(entry, failure));
}

} // namespace tavoredo
