#pragma once

#include "f24/f24exportrows.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace tavoredo {

struct AppContext;

// The F24 ELIDE export window: the archive in the grid grdRecords, and its export to
// Versamenti.xls in the program folder.
class F24ExportWindow : public QDialog {
    Q_OBJECT
public:
    explicit F24ExportWindow(const AppContext& context, QWidget* parent = nullptr);
    ~F24ExportWindow() override;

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

} // namespace tavoredo
