#include "properties/propertyexportrows.h"

#include "common/packedrows.h"
#include "storage/fixedtext.h"
#include "storage/propertyrecord.h"

#include <vector>

namespace tavoredo {

QList<PropertyTextPart> ParsePropertyText(const char* pattern) {
    QList<PropertyTextPart> parts;
    const QString text = QString::fromUtf8(pattern);
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'{', at);
        if (open < 0) {
            parts.append({text.mid(at), {}});
            break;
        }
        if (open > at)
            parts.append({text.mid(at, open - at), {}});
        const qsizetype close = text.indexOf(u'}', open);
        Q_ASSERT(close > open + 1);
        parts.append({{}, text.mid(open + 1, close - open - 1)});
        at = close + 1;
    }
    return parts;
}

namespace {
// A piece of an exported cell: a literal in Windows-1252, or the field at an offset.
struct CellPiece {
    QByteArray literal;
    int offset = -1;
    int capacity = 0;
};
using CellRecipe = std::vector<CellPiece>;

// How each exported cell is made, worked out once from the record layout.
const std::vector<CellRecipe>& cellRecipes() {
    static const std::vector<CellRecipe> recipes = [] {
        std::vector<CellRecipe> out;
        const RecordLayout& layout = PropertyLayout();
        for (std::size_t i = 1; i < kPropertyExportColumns.size(); ++i) {
            CellRecipe recipe;
            for (const PropertyTextPart& part :
                 ParsePropertyText(kPropertyExportColumns[i].value)) {
                if (part.field.isEmpty()) {
                    recipe.push_back({Windows1252::encode(part.literal)});
                    continue;
                }
                const int index = layout.indexOf(part.field);
                Q_ASSERT(index >= 0);
                recipe.push_back({{}, layout.offset(index), layout.field(index).capacity});
            }
            out.push_back(std::move(recipe));
        }
        return out;
    }();
    return recipes;
}

QByteArrayView fieldBytes(QByteArrayView image, const CellPiece& piece) {
    return FixedTextBytes(image.sliced(piece.offset, piece.capacity + 1));
}

QStringList gridHeaders() {
    QStringList headers;
    for (const PropertyExportColumn& column : kPropertyExportColumns)
        headers.append(QString::fromUtf8(column.header));
    return headers;
}
} // namespace

QList<SpreadsheetColumn> PropertyExportFileColumns() {
    QList<SpreadsheetColumn> columns;
    for (std::size_t i = 1; i < kPropertyExportColumns.size(); ++i) {
        const PropertyExportColumn& column = kPropertyExportColumns[i];
        columns.append({QString::fromUtf8(column.fileHeader), column.fileWidth, CellAlignment::Left,
                        column.amount ? CellKind::Amount : CellKind::Text});
    }
    return columns;
}

void AppendPropertyExportRow(PackedRows& rows, QByteArrayView image) {
    // A joined cell is gathered here, in memory kept from row to row.
    static thread_local QByteArray joined;
    rows.beginRow();
    for (const CellRecipe& recipe : cellRecipes()) {
        if (recipe.size() == 1 && recipe.front().offset >= 0) {
            rows.addCell(fieldBytes(image, recipe.front()));
            continue;
        }
        joined.resize(0);
        for (const CellPiece& piece : recipe) {
            if (piece.offset < 0)
                joined.append(piece.literal);
            else
                joined.append(fieldBytes(image, piece));
        }
        rows.addCell(joined);
    }
}

ArchiveSource PropertyArchive(const QString& programFolder) {
    return ArchiveSource::of(PropertyLayout(), programFolder);
}

PropertyExportModel::PropertyExportModel(const QString& programFolder, QObject* parent)
    : ArchiveGridModel(PropertyArchive(programFolder), gridHeaders(), AppendPropertyExportRow,
                       parent) {}

} // namespace tavoredo
