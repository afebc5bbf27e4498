#pragma once

#include "common/backup.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace tavoredo {

// Writing the files of a pack handed to someone else (the accountant's pack of a year's
// receipts): a spreadsheet through libxlsxwriter and one ZIP through libzip, with a manifest of
// the SHA-256 of each file. Both live in the backup module beside the backup, so their libraries
// stay out of the program's start-up. Failures are backup::BackupError (Cancelled when stopped).
namespace pack {

struct SheetCell {
    enum class Kind : quint8 {
        Empty,
        Text,
        Heading,       // bold text
        Count,         // a whole number
        Amount,        // euros with two decimals, "#.##0,00" where the decimal comma is used
        AmountFormula, // text is the formula ("=SUM(F2:F9)"), value its result
        TotalFormula,  // the same, bold
    };
    Kind kind = Kind::Empty;
    QString text;
    double value = 0;
};

struct SheetDescription {
    QString name;
    QList<double> widths; // of the columns, in characters
    qsizetype rows = 0;
    // Fills the cells of one row (0 to rows - 1), in order: the rows are written one at a time
    // and not kept, so a sheet of any length takes the same memory.
    std::function<void(qsizetype row, QList<SheetCell>& cells)> row;
};

// Writes the workbook to path (a new file; libxlsxwriter keeps its own temporary files in
// tempFolder while it works).
void WriteWorkbook(const QString& path, const QList<SheetDescription>& sheets,
                   const QString& tempFolder);

struct ZipItem {
    QString name; // inside the ZIP, "/" between folders
    // The contents, made when the ZIP comes to the item, so that one item at a time is held.
    std::function<QByteArray()> bytes;
    QString file; // or a file on disk to take whole
    bool compress = true;
};

// Writes the items into a new ZIP at zipPath and, after them, manifestName: one line
// "<sha256>  <name>" for each item, as sha256sum writes and checks them. The ZIP goes first
// into a temporary file beside zipPath, renamed into place once whole and synced; on any failure
// no file is left and the error says why. Progress reports items done of all, as Writing.
void WritePackZip(const QString& zipPath, const QList<ZipItem>& items, const QString& manifestName,
                  const backup::Progress& progress);

// The two as the program reaches them, from the backup module (kPackEntry).
struct Operations {
    decltype(&WriteWorkbook) workbook;
    decltype(&WritePackZip) zip;
};
inline constexpr const char* kPackEntry = "tavoredo_pack_operations";

} // namespace pack

} // namespace tavoredo
