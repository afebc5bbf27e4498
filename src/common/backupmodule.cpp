// The entry of the backup module, the one symbol it exports.
#include "common/backup.h"

extern "C" __attribute__((visibility("default"))) const tavoredo::backup::Operations*
tavoredo_backup_operations() {
    static const tavoredo::backup::Operations operations{&tavoredo::backup::CreateBackup,
                                                         &tavoredo::backup::CheckBackup,
                                                         &tavoredo::backup::RestoreBackup};
    return &operations;
}
