#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <QStringView>

#include <optional>

class QIODevice;

namespace tavoredo {

// What every temporary file of a replacement carries after the target's name:
// "Logo.bmp.tavoredo-tmp-XXXXXX" (six letters and digits). Nothing a user names a file holds it,
// so the leftovers of a replacement cut short can be told from the user's own files.
inline constexpr QStringView kReplacementMarker = u".tavoredo-tmp-";

// Replaces a file whole, so that a failure at any point (a full disk, a folder without write
// permission, the program killed half-way) leaves the previous file, or none, as it was.
//
// open() clears the leftovers of earlier replacements of the same file and creates a temporary
// file beside it, with O_EXCL (it never opens an existing file, nor follows a link put in its
// place); the contents go into device(); commit() syncs the temporary file to the disk, renames
// it over the target and syncs the folder, so the target is either the old file or the whole new
// one. Until commit() succeeds the temporary file is removed on any failure and when the
// replacement is destroyed (an exception while writing included).
class FileReplacement {
public:
    // permissions, when given, are the new file's from its creation on; otherwise it takes the
    // permission bits of the file it replaces, or the default (0666 less the umask) when there
    // is none.
    explicit FileReplacement(const QString& target,
                             std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool open();
    // Where the contents go, unbuffered, so a write the disk refuses fails at once. Valid after
    // a successful open() until commit().
    QIODevice* device() { return &file_; }
    bool commit();
    // Why open() or commit() failed, or why the device stopped writing.
    QString errorString() const { return error_; }

private:
    bool fail(const QString& what);
    void discard();

    QString target_;
    QString temporary_;
    std::optional<QFileDevice::Permissions> permissions_;
    int fd_ = -1;
    QFile file_;
    QString error_;
};

// Replaces the file at target with bytes as FileReplacement does. False, with the reason in
// error when given, when the file could not be replaced; the old file is then as it was.
bool ReplaceFile(const QString& target, QByteArrayView bytes,
                 std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                 QString* error = nullptr);

// Removes the temporary files that replacements of target left beside it when cut short: only
// regular files named after the target followed by kReplacementMarker and six letters or digits
// (and, for a ZIP, libzip's own file beside it: that name, a dot and six more).
// Only one copy of the program works on a folder at a time, so none is still being written.
void RemoveReplacementLeftovers(const QString& target);

} // namespace tavoredo
