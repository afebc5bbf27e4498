#include "common/backupmoduleloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace tavoredo {

using namespace Qt::StringLiterals;

const void* BackupModuleEntry(const QString& installedModule, const char* entry, QString* failure,
                              QString* loadedFrom) {
    static QLibrary library;
    QStringList candidates{
        installedModule.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(u"libtavoredo-backup.so"_s)
            : installedModule};
#ifdef TAVOREDO_BACKUP_MODULE_BUILT
    candidates << QString::fromUtf8(TAVOREDO_BACKUP_MODULE_BUILT);
#endif
    *failure = u"il file %1 manca"_s.arg(QDir::toNativeSeparators(candidates.constFirst()));
    if (library.isLoaded())
        candidates = {library.fileName()};
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        library.setFileName(path);
        using Entry = const void* (*)();
        const auto function = reinterpret_cast<Entry>(library.resolve(entry));
        if (function) {
            if (const void* operations = function()) {
                if (loadedFrom)
                    *loadedFrom = path;
                return operations;
            }
        }
        *failure = u"il modulo %1 non si può caricare (%2)"_s.arg(path, library.errorString());
    }
    return nullptr;
}

} // namespace tavoredo
