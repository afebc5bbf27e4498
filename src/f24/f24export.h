#pragma once

#include "common/packedrows.h"

#include <QAbstractTableModel>
#include <QDialog>

struct AppContext;
class QLabel;
class QTableView;

// The F24 ELIDE archive as the export grid shows it: the row number and the twenty exported
// cells of every card, read once in one pass over the archive and kept packed in Windows-1252.
// Cells are turned into text only when the view asks for them. Read-only: the file takes what
// the archive holds.
class F24ExportModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit F24ExportModel(QObject* parent = nullptr);

    // Reads the archive in the program folder; a failure keeps the rows read until then.
    void load(const QString& programFolder);
    const PackedRows& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    PackedRows rows_;
};

// The F24 ELIDE export window: the archive in the grid grdRecords, and its export to
// Versamenti.xls in the program folder.
class TfrmExpF24 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExpF24(const AppContext& context, QWidget* parent = nullptr);
    ~TfrmExpF24() override;

    F24ExportModel* model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdEsportaClick();

    const AppContext& context_;
    F24ExportModel* model_ = nullptr;
    QTableView* grdRecords_ = nullptr;
    QLabel* panInfo_ = nullptr;
};

// Opens a fresh export window over parent, modally.
void OpenF24Export(QWidget* parent, const AppContext& context);
