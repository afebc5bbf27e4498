#include "common/archivegridmodel.h"

#include "common/spreadsheetexport.h"
#include "storage/windows1252.h"

#include <algorithm>
#include <climits>
#include <new>

namespace tavoredo {

namespace {
// Rows read at once for the view, in one read: a few screenfuls around the row asked for.
constexpr int kCacheRows = 64;
constexpr int kCacheRowsBefore = 16;
} // namespace

ArchiveGridModel::ArchiveGridModel(ArchiveSource source, QStringList headers, RowCells cells,
                                   QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)), headers_(std::move(headers)),
      cells_(std::move(cells)), cache_(int(std::max<qsizetype>(0, headers_.size() - 1))) {}

ArchiveGridModel::~ArchiveGridModel() = default;

bool ArchiveGridModel::load() {
    beginResetModel();
    rows_ = 0;
    loaded_ = false;
    cache_.clear();
    cacheRows_ = 0;
    try {
        const std::unique_ptr<RecordFile> archive = source_.open();
        rows_ = int(std::min<qint64>(archive->count(), INT_MAX));
        archive->close();
        loaded_ = true;
    } catch (const ArchiveAccessError&) {
        // The grid shows what was counted: nothing.
        rows_ = 0;
    }
    endResetModel();
    return loaded_;
}

int ArchiveGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int ArchiveGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

Qt::ItemFlags ArchiveGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant ArchiveGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= headers_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers_.at(section);
}

void ArchiveGridModel::fillCache(int row) const {
    cache_.clear();
    cacheFirst_ = std::max(0, row - kCacheRowsBefore);
    cacheRows_ = 0;
    const int last = std::min(rows_, cacheFirst_ + kCacheRows);
    try {
        const std::unique_ptr<RecordFile> archive = source_.open();
        const int size = source_.recordSize;
        const qint64 n = std::min<qint64>(last, archive->count()) - cacheFirst_;
        if (n > 0) {
            QByteArray block(qsizetype(n) * size, Qt::Uninitialized);
            archive->readRecords(cacheFirst_, n, block.data());
            for (qint64 i = 0; i < n; ++i)
                cells_(cache_, QByteArrayView(block).sliced(i * size, size));
        }
    } catch (const ArchiveAccessError&) {
        // Rows not read show empty cells: a view cannot show an error while it paints.
    } catch (const std::bad_alloc&) {
        cache_.clear();
    }
    // Rows that could not be read count as cached too, with empty cells, so a damaged archive
    // is not opened again for every cell.
    cacheRows_ = last - cacheFirst_;
}

QVariant ArchiveGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    if (index.column() == 0)
        return QString::number(row + 1);
    if (row < cacheFirst_ || row >= cacheFirst_ + cacheRows_)
        fillCache(row);
    return Windows1252::decode(cache_.cell(row - cacheFirst_, index.column() - 1));
}

bool ArchiveGridModel::writeRows(SpreadsheetWriter& writer) const {
    // One row at a time through a scratch row that keeps its memory.
    PackedRows row(cache_.columnCount());
    qint64 written = 0;
    const std::unique_ptr<RecordFile> archive = source_.open();
    archive->scan([&](QByteArrayView image, qint64) {
        if (written == rows_)
            return false;
        row.clear();
        cells_(row, image);
        ++written;
        return WriteRows(writer, row);
    });
    archive->close();
    // Records gone since the grid was opened show empty in the grid, and so in the file.
    row.clear();
    row.beginRow();
    for (; written < rows_ && writer.ok(); ++written)
        WriteRows(writer, row);
    return writer.ok();
}

} // namespace tavoredo
