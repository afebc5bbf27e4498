#pragma once

#include "storage/recordfile.h"
#include "storage/recordlayout.h"

#include <QString>

#include <memory>

namespace tavoredo {

// Which archive a list or grid reads: a record file in the program folder. Every read opens the
// file for that one action and closes it again; no window keeps an archive open.
struct ArchiveSource {
    QString folder;
    QString fileName;
    int recordSize = 0;

    // The archive of a layout's records in folder: its file name and record size are the
    // layout's, so they cannot drift from the table. fileName names the file only for the
    // archives whose layout names none (the yearly receipt files).
    static ArchiveSource of(const RecordLayout& layout, QString folder, QString fileName = {}) {
        if (fileName.isEmpty())
            fileName = layout.fileName();
        return {std::move(folder), std::move(fileName), layout.size()};
    }

    // Opens (or creates, empty) the archive. Throws ArchiveAccessError.
    std::unique_ptr<RecordFile> open() const {
        return std::make_unique<RecordFile>(folder, fileName, recordSize);
    }
};

} // namespace tavoredo
