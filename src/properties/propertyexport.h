#pragma once

#include "platform/archiveexportwindow.h"
#include "properties/propertyexportrows.h"

namespace tavoredo {

// The property export window: the archive in the grid grdRecords, and its export to
// Immobili.xls in the program folder.
class PropertyExportWindow : public ArchiveExportWindow {
    Q_OBJECT
public:
    explicit PropertyExportWindow(const AppContext& context, QWidget* parent = nullptr);

    PropertyExportModel* model() const { return static_cast<PropertyExportModel*>(gridModel()); }
};

// Opens a fresh export window over parent, modally.
void OpenPropertyExport(QWidget* parent, const AppContext& context);

} // namespace tavoredo
