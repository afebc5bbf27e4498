#include "f24/f24exportrows.h"

#include "common/packedrows.h"
#include "f24/f24searchrows.h"
#include "storage/f24record.h"
#include "storage/fixedtext.h"
#include "storage/recordfile.h"

#include <algorithm>

namespace tavoredo {

namespace {
struct FieldSlot {
    int offset = -1;
    int capacity = 0;
};

struct CellSource {
    FieldSlot first;
    FieldSlot second; // offset -1 when the cell has one field
};

FieldSlot slotOf(QLatin1StringView name) {
    if (name.isEmpty())
        return {};
    const RecordLayout& layout = F24Layout();
    const int index = layout.indexOf(QString(name));
    return {layout.offset(index), layout.field(index).capacity};
}

// Where each exported cell is read, worked out once from the record layout.
const std::array<CellSource, kF24ExportColumns.size() - 1>& cellSources() {
    static const auto sources = [] {
        std::array<CellSource, kF24ExportColumns.size() - 1> out{};
        for (std::size_t i = 1; i < kF24ExportColumns.size(); ++i)
            out[i - 1] = {slotOf(kF24ExportColumns[i].field), slotOf(kF24ExportColumns[i].joined)};
        return out;
    }();
    return sources;
}

// The text of a fixed text field, trimmed, as bytes.
QByteArrayView fieldBytes(QByteArrayView image, const FieldSlot& slot) {
    return FixedTextBytes(image.sliced(slot.offset, slot.capacity + 1));
}
} // namespace

QList<SpreadsheetColumn> F24ExportFileColumns() {
    QList<SpreadsheetColumn> columns;
    for (std::size_t i = 1; i < kF24ExportColumns.size(); ++i) {
        const QLatin1StringView field = kF24ExportColumns[i].field;
        const bool amount = field == QLatin1StringView("txtImporto01") ||
                            field == QLatin1StringView("txtImporto02") ||
                            field == QLatin1StringView("txtTotale");
        columns.append({QString(kF24ExportColumns[i].header), kF24ExportColumns[i].fileWidth,
                        CellAlignment::Left, amount ? CellKind::Amount : CellKind::Text});
    }
    return columns;
}

namespace {
QStringList gridHeaders() {
    QStringList headers;
    for (const F24ExportColumn& column : kF24ExportColumns)
        headers.append(QString(column.header));
    return headers;
}
} // namespace

F24ExportModel::F24ExportModel(const QString& programFolder, QObject* parent)
    : ArchiveGridModel(F24Archive(programFolder), gridHeaders(), AppendF24ExportRow, parent) {}

void AppendF24ExportRow(PackedRows& rows, QByteArrayView image) {
    rows.beginRow();
    for (const CellSource& source : cellSources()) {
        if (source.second.offset < 0)
            rows.addCell(fieldBytes(image, source.first));
        else
            rows.addJoinedCell(fieldBytes(image, source.first), ' ',
                               fieldBytes(image, source.second));
    }
}

bool WriteF24ArchiveRows(RecordFile& archive, SpreadsheetWriter& writer) {
    // One row at a time through a scratch table that keeps its memory.
    PackedRows row(int(kF24ExportColumns.size()) - 1);
    archive.scan([&](QByteArrayView image, qint64) {
        row.clear();
        AppendF24ExportRow(row, image);
        return WriteRows(writer, row);
    });
    return writer.ok();
}

} // namespace tavoredo
