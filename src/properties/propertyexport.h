#pragma once

#include "properties/propertyexportrows.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace tavoredo {

struct AppContext;

// The property export window: the archive in the grid grdRecords, and its export to
// Immobili.xls in the program folder.
class PropertyExportWindow : public QDialog {
    Q_OBJECT
public:
    explicit PropertyExportWindow(const AppContext& context, QWidget* parent = nullptr);
    ~PropertyExportWindow() override;

    PropertyExportModel* model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdEsportaClick();

    const AppContext& context_;
    PropertyExportModel* model_ = nullptr;
    QTableView* grdRecords_ = nullptr;
    QLabel* panInfo_ = nullptr;
};

// Opens a fresh export window over parent, modally.
void OpenPropertyExport(QWidget* parent, const AppContext& context);

} // namespace tavoredo
