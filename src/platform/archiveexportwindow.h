#pragma once

#include "common/spreadsheetexport.h"
#include "platform/helpwindows.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QTableView;

namespace tavoredo {

struct AppContext;
class ArchiveGridModel;

// What an archive export window shows and writes.
struct ArchiveExportDescription {
    QString objectName;
    QString caption;
    HelpTopic help;
    QList<int> gridWidths; // every grid column's width, the row number's first
    bool alternatingRows = false;
    QString fileName; // in the program folder, for instance "Versamenti.xls"
    QString worksheetName;
    QList<SpreadsheetColumn> fileColumns;
};

// An archive export window: the whole archive in the grid grdRecords (a view over the archive,
// filled when the window opens), Esporta writing the grid's cells to the spreadsheet file in
// the program folder, help and exit, with the hints in the information bar. An archive that
// cannot be read is said when the window opens, and Esporta then writes nothing, so an earlier
// file is never replaced by one of titles only.
class ArchiveExportWindow : public QDialog {
    Q_OBJECT
public:
    // The window owns model.
    ArchiveExportWindow(const AppContext& context, ArchiveExportDescription description,
                        ArchiveGridModel* model, QWidget* parent);
    ~ArchiveExportWindow() override;

protected:
    ArchiveGridModel* gridModel() const { return model_; }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void exportArchive();

    const AppContext& context_;
    ArchiveExportDescription description_;
    ArchiveGridModel* model_;
    QTableView* grdRecords_ = nullptr;
    QLabel* panInfo_ = nullptr;
};

} // namespace tavoredo
