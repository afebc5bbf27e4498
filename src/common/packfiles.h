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
    QString file; // a file on disk to take whole; empty: the contents come from ZipItems::bytes
    bool compress = true;
};

// The items of a ZIP, made one at a time as the ZIP comes to them, so that a ZIP of any number
// of files holds neither their contents nor their names but the one being written (libzip
// itself keeps each entry's name and place until it closes the file).
struct ZipItems {
    qsizetype count = 0;
    // The k-th item, asked for once for each k, in order, before any is written.
    std::function<ZipItem(qsizetype k)> item;
    // The contents of the k-th item (one without a file), asked for when it is written.
    std::function<QByteArray(qsizetype k)> bytes;
};

// Writes the items into a new ZIP at zipPath and, after them, manifestName: one line
// "<sha256>  <name>" for each item, as sha256sum writes and checks them, gathered in files of
// tempFolder as the items are written and streamed into the ZIP at the end. The ZIP goes first
// into a temporary file beside zipPath, renamed into place once whole and synced; on any failure
// no file is left and the error says why. Progress reports items done of all, as Writing.
void WritePackZip(const QString& zipPath, const ZipItems& items, const QString& manifestName,
                  const QString& tempFolder, const backup::Progress& progress);

// The two as the program reaches them, from the backup module (kPackEntry).
struct Operations {
    decltype(&WriteWorkbook) workbook;
    decltype(&WritePackZip) zip;
};
inline constexpr const char* kPackEntry = "tavoredo_pack_operations";

} // namespace pack

} // namespace tavoredo
