#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class QIODevice;

namespace tavoredo {

// The spreadsheet file of the three archive exports: an HTML table with the spreadsheet
// application's XML header, in Windows-1252 ("?" for characters outside it), all on one line.
// Cell texts are escaped (& < > ") so a description holding "<" cannot break the table, and
// every data cell is marked as text so codes such as a partita IVA keep their leading zeros,
// except the cells of amount columns, marked as numbers in the Italian format ("2261,12") so a
// spreadsheet reads them as numbers that it can add.

enum class CellAlignment { Left, Right };
enum class CellKind { Text, Amount };

struct SpreadsheetColumn {
    QString title;
    int width = 0; // of the title cell
    CellAlignment alignment = CellAlignment::Left;
    CellKind kind = CellKind::Text;
};

// Writes the file piece by piece as the rows stream in: begin() writes the header and the title
// row, each row goes out as it is added, finish() writes the closing part and flushes. The first
// failure of the device is kept; every later call does nothing and ok() stays false.
class SpreadsheetWriter {
public:
    explicit SpreadsheetWriter(QIODevice* device);
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    bool begin(const QString& worksheetName, const QList<SpreadsheetColumn>& columns);

    // One data row: beginRow(), one addCell per column in order, endRow().
    void beginRow();
    // The cell text is trimmed of codes 32 and below at both ends.
    void addCell(QStringView text);
    // The same for a text already in Windows-1252 (as the archives hold it).
    void addCellWindows1252(QByteArrayView bytes);
    bool endRow();

    bool finish();
    bool ok() const { return ok_; }

private:
    void openCell();
    void closeCell();
    void appendEscaped(QStringView text);
    void appendEscapedBytes(QByteArrayView bytes);
    void put(QByteArrayView bytes);
    void putChar(char c);
    bool flush();

    QIODevice* device_;
    QList<SpreadsheetColumn> columns_;
    // Output gathers here and reaches the device a block at a time.
    std::vector<char> buffer_;
    qsizetype used_ = 0;
    int column_ = 0;
    bool ok_ = true;
};

// Creates or replaces the file at path and writes it whole: the opening part and title row,
// the data rows that writeRows streams in (it returns false once the writer failed), and the
// closing part. The new file takes the place of an earlier one only once it is complete (see
// FileReplacement). False when the file cannot be created or written; an earlier file of that
// name is then as it was. Whatever writeRows throws (an archive failure) reaches the caller, with
// the earlier file as it was and nothing else left behind.
bool WriteSpreadsheetFile(const QString& path, const QString& worksheetName,
                          const QList<SpreadsheetColumn>& columns,
                          const std::function<bool(SpreadsheetWriter&)>& writeRows);

} // namespace tavoredo
