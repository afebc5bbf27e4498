// The entries of the backup module, the symbols it exports: the backup and the files of a pack.
#include "common/backup.h"
#include "common/packfiles.h"

extern "C" __attribute__((visibility("default"))) const tavoredo::backup::Operations*
tavoredo_backup_operations() {
    static const tavoredo::backup::Operations operations{&tavoredo::backup::CreateBackup,
                                                         &tavoredo::backup::CheckBackup,
                                                         &tavoredo::backup::RestoreBackup};
    return &operations;
}

extern "C" __attribute__((visibility("default"))) const tavoredo::pack::Operations*
tavoredo_pack_operations() {
    static const tavoredo::pack::Operations operations{&tavoredo::pack::WriteWorkbook,
                                                       &tavoredo::pack::WritePackZip};
    return &operations;
}
