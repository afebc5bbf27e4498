#pragma once

#include "f24/f24exportrows.h"
#include "platform/archiveexportwindow.h"

namespace tavoredo {

// The F24 ELIDE export window: the archive in the grid grdRecords, and its export to
// Versamenti.xls in the program folder.
class F24ExportWindow : public ArchiveExportWindow {
    Q_OBJECT
public:
    explicit F24ExportWindow(const AppContext& context, QWidget* parent = nullptr);

    F24ExportModel* model() const { return static_cast<F24ExportModel*>(gridModel()); }
};

// Opens a fresh export window over parent, modally.
void OpenF24Export(QWidget* parent, const AppContext& context);

} // namespace tavoredo
