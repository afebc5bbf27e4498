#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class SpreadsheetWriter;

// Rows of short texts, each cell kept as its Windows-1252 bytes behind a two-byte length, all in
// one block of memory: a grid over a 100,000-card archive then costs a few bytes per character
// instead of a string object per cell. Cells of a row are added in column order.
class PackedRows {
public:
    explicit PackedRows(int columnCount) : columns_(columnCount) {}

    int columnCount() const { return columns_; }
    qsizetype rowCount() const { return rowStarts_.size(); }
    bool isEmpty() const { return rowStarts_.isEmpty(); }

    // Starts a new row; the columnCount cells that follow belong to it.
    void beginRow();
    // A cell longer than 65,535 bytes is cut there.
    void addCell(QByteArrayView bytes);
    // first + separator + second, in one cell.
    void addJoinedCell(QByteArrayView first, char separator, QByteArrayView second);

    QByteArrayView cell(qsizetype row, int column) const;
    void clear(); // keeps the memory for the next rows
    void reserve(qsizetype rows, qsizetype bytes);
    qsizetype byteSize() const { return bytes_.size(); }

private:
    void appendLength(qsizetype length);

    int columns_;
    QByteArray bytes_;
    QList<qint64> rowStarts_;
};

// Writes every row as a data row of the spreadsheet file. False once the device failed.
bool WriteRows(SpreadsheetWriter& writer, const PackedRows& rows);
