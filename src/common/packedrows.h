#pragma once

#include <QByteArrayView>

#include <vector>

namespace tavoredo {

class SpreadsheetWriter;

// Rows of short texts, each cell kept as its Windows-1252 bytes behind a two-byte length, all in
// one block of memory: a grid over a 100,000-card archive then costs a few bytes per character
// instead of a string object per cell. Cells of a row are added in column order.
class PackedRows {
public:
    explicit PackedRows(int columnCount) : columns_(columnCount) {}

    int columnCount() const { return columns_; }
    qsizetype rowCount() const { return qsizetype(rowStarts_.size()); }
    bool isEmpty() const { return rowStarts_.empty(); }

    // Starts a new row; the columnCount cells that follow belong to it.
    void beginRow();
    // A cell longer than 65,535 bytes is cut there.
    void addCell(QByteArrayView bytes);
    // first + separator + second, in one cell.
    void addJoinedCell(QByteArrayView first, char separator, QByteArrayView second);

    QByteArrayView cell(qsizetype row, int column) const;
    // Every cell of the row in column order, without looking each one up.
    template <typename Visit> void forEachCell(qsizetype row, Visit&& visit) const {
        if (row < 0 || row >= rowCount())
            return;
        const qsizetype end = rowEnd(row);
        qsizetype at = qsizetype(rowStarts_[std::size_t(row)]);
        for (int c = 0; c < columns_; ++c) {
            const QByteArrayView cell = cellAt(at, end);
            visit(cell);
            at += 2 + cell.size();
        }
    }

    void clear(); // keeps the memory for the next rows
    void reserve(qsizetype rows, qsizetype bytes);
    qsizetype byteSize() const { return qsizetype(bytes_.size()); }

private:
    void appendLength(qsizetype length);
    void appendBytes(QByteArrayView bytes);
    qsizetype rowEnd(qsizetype row) const;
    // The cell whose length stands at offset at; empty past the row's end.
    QByteArrayView cellAt(qsizetype at, qsizetype end) const;

    int columns_;
    std::vector<char> bytes_;
    std::vector<qint64> rowStarts_;
};

// Writes every row as a data row of the spreadsheet file. False once the device failed.
bool WriteRows(SpreadsheetWriter& writer, const PackedRows& rows);

} // namespace tavoredo
