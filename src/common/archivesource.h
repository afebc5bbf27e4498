#pragma once

#include "storage/recordfile.h"

#include <QString>

#include <memory>

namespace tavoredo {

// Which archive a list or grid reads: a record file in the program folder. Every read opens the
// file for that one action and closes it again; no window keeps an archive open.
struct ArchiveSource {
    QString folder;
    QString fileName;
    int recordSize = 0;

    // Opens (or creates, empty) the archive. Throws ArchiveAccessError.
    std::unique_ptr<RecordFile> open() const {
        return std::make_unique<RecordFile>(folder, fileName, recordSize);
    }
};

} // namespace tavoredo
