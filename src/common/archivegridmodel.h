#pragma once

#include "common/archivesource.h"
#include "common/packedrows.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

namespace tavoredo {

class SpreadsheetWriter;

// An export window's grid over a whole archive: the row number, then the cells of one record per
// row. The grid holds no records: opening counts them, and a row's cells are read from the
// archive when the view asks for them, a window of rows at a time. Read-only. The export streams
// the same cells from the archive, so the file holds exactly what the grid shows.
class ArchiveGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Appends the record's cells (the grid's columns after the number) as one row of cells.
    using RowCells = std::function<void(PackedRows& row, QByteArrayView image)>;

    // headers: every grid column's title, the number's first.
    ArchiveGridModel(ArchiveSource source, QStringList headers, RowCells cells,
                     QObject* parent = nullptr);
    ~ArchiveGridModel() override;

    // Counts the archive's records: one grid row each. A failure leaves the grid empty and
    // returns false; loaded() tells afterwards whether the last load succeeded.
    bool load();
    bool loaded() const { return loaded_; }

    // Writes every grid row, in order, as a data row of the file, reading the records again as
    // it goes. False when the writer failed; throws ArchiveAccessError when the archive fails.
    bool writeRows(SpreadsheetWriter& writer) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void fillCache(int row) const;

    ArchiveSource source_;
    QStringList headers_;
    RowCells cells_;
    int rows_ = 0;
    bool loaded_ = false;

    // The cells of rows cacheFirst_ onwards; a row that could not be read has none.
    mutable int cacheFirst_ = 0;
    mutable int cacheRows_ = 0;
    mutable PackedRows cache_;
};

} // namespace tavoredo
