/*
 * Packs rows of cells into one byte vector, each cell as its length followed by its bytes, with
 * rowStarts_ holding the offset where each row begins. beginRow() has to come before the cells of
 * its row. Reading steps from length to length, so a later column takes more steps. The views
 * handed out point into bytes_ and must not be kept across calls that add cells or clear the rows.
 */
#include "common/packedrows.h"

#include "common/spreadsheetexport.h"

#include <algorithm>

namespace tavoredo {

namespace {
constexpr qsizetype kMaxCell = 0xFFFF;
}

void PackedRows::beginRow() {
    rowStarts_.push_back(qint64(bytes_.size()));
}

void PackedRows::appendLength(qsizetype length) {
    // Low byte first: 300 is stored as 44 and 1, and cellAt() reads it back as 44 + 256.
    bytes_.push_back(static_cast<char>(length & 0xFF));
    bytes_.push_back(static_cast<char>((length >> 8) & 0xFF));
}

void PackedRows::appendBytes(QByteArrayView bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void PackedRows::addCell(QByteArrayView bytes) {
    const qsizetype length = std::min(bytes.size(), kMaxCell);
    appendLength(length);
    appendBytes(bytes.first(length));
}

void PackedRows::addJoinedCell(QByteArrayView first, char separator, QByteArrayView second) {
    const qsizetype whole = first.size() + 1 + second.size();
    // Only a cell over the limit is joined in a temporary, so that addCell() can cut it; others
    // are written straight into place.
    if (whole > kMaxCell) {
        QByteArray joined = first.toByteArray();
        joined.append(separator);
        joined.append(second);
        addCell(joined);
        return;
    }
    appendLength(whole);
    appendBytes(first);
    bytes_.push_back(separator);
    appendBytes(second);
}

qsizetype PackedRows::rowEnd(qsizetype row) const {
    return row + 1 < rowCount() ? qsizetype(rowStarts_[std::size_t(row + 1)])
                                : qsizetype(bytes_.size());
}

QByteArrayView PackedRows::cellAt(qsizetype at, qsizetype end) const {
    if (at + 2 > end)
        return {}; // a row that received fewer cells than columns
    const qsizetype length = static_cast<unsigned char>(bytes_[std::size_t(at)]) |
                             (static_cast<unsigned char>(bytes_[std::size_t(at + 1)]) << 8);
    // The minimum keeps the view inside its row, whatever length was read.
    return QByteArrayView(bytes_.data() + at + 2, std::min(length, end - at - 2));
}

QByteArrayView PackedRows::cell(qsizetype row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_)
        return {};
    const qsizetype end = rowEnd(row);
    qsizetype at = qsizetype(rowStarts_[std::size_t(row)]);
    // Each step skips the two length bytes and the cell: after cells of 3 and 5 bytes, column 2
    // starts 12 bytes into the row.
    for (int c = 0; c < column; ++c)
        at += 2 + cellAt(at, end).size();
    return cellAt(at, end);
}

void PackedRows::clear() {
    bytes_.clear();
    rowStarts_.clear();
}

void PackedRows::reserve(qsizetype rows, qsizetype bytes) {
    rowStarts_.reserve(std::size_t(rows));
    bytes_.reserve(std::size_t(bytes));
}

bool WriteRows(SpreadsheetWriter& writer, const PackedRows& rows) {
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        writer.beginRow();
        rows.forEachCell(row, [&writer](QByteArrayView cell) { writer.addCellWindows1252(cell); });
        if (!writer.endRow())
            return false;
    }
    return writer.ok();
}

} // namespace tavoredo
