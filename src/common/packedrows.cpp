#include "common/packedrows.h"

#include "common/spreadsheetexport.h"

#include <algorithm>

namespace {
constexpr qsizetype kMaxCell = 0xFFFF;
}

void PackedRows::beginRow() {
    rowStarts_.append(bytes_.size());
}

void PackedRows::appendLength(qsizetype length) {
    bytes_.append(static_cast<char>(length & 0xFF));
    bytes_.append(static_cast<char>((length >> 8) & 0xFF));
}

void PackedRows::addCell(QByteArrayView bytes) {
    const qsizetype length = std::min(bytes.size(), kMaxCell);
    appendLength(length);
    bytes_.append(bytes.first(length));
}

void PackedRows::addJoinedCell(QByteArrayView first, char separator, QByteArrayView second) {
    const qsizetype whole = first.size() + 1 + second.size();
    if (whole > kMaxCell) {
        QByteArray joined = first.toByteArray();
        joined.append(separator);
        joined.append(second);
        addCell(joined);
        return;
    }
    appendLength(whole);
    bytes_.append(first);
    bytes_.append(separator);
    bytes_.append(second);
}

QByteArrayView PackedRows::cell(qsizetype row, int column) const {
    if (row < 0 || row >= rowStarts_.size() || column < 0 || column >= columns_)
        return {};
    const qsizetype end = row + 1 < rowStarts_.size() ? rowStarts_.at(row + 1) : bytes_.size();
    qsizetype at = rowStarts_.at(row);
    for (int c = 0;; ++c) {
        if (at + 2 > end)
            return {}; // a row that received fewer cells than columns
        const qsizetype length = static_cast<unsigned char>(bytes_[at]) |
                                 (static_cast<unsigned char>(bytes_[at + 1]) << 8);
        if (c == column)
            return QByteArrayView(bytes_).sliced(at + 2, std::min(length, end - at - 2));
        at += 2 + length;
    }
}

void PackedRows::clear() {
    // Keeps the memory: a scratch table is refilled row after row.
    bytes_.resize(0);
    rowStarts_.resize(0);
}

void PackedRows::reserve(qsizetype rows, qsizetype bytes) {
    rowStarts_.reserve(rows);
    bytes_.reserve(bytes);
}

bool WriteRows(SpreadsheetWriter& writer, const PackedRows& rows) {
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        writer.beginRow();
        for (int column = 0; column < rows.columnCount(); ++column)
            writer.addCellWindows1252(rows.cell(row, column));
        if (!writer.endRow())
            return false;
    }
    return writer.ok();
}
