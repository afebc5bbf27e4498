#pragma once

#include <QDialog>

class QLabel;
class QTableView;

namespace tavoredo {

class ReceiptExportModel;
class ReceiptCard;

// The receipt export window: the year's archive of the receipt card in the grid grdRecords, and
// its export to Ricevute.xls in the program folder.
class ReceiptExportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReceiptExportWindow(ReceiptCard* card, QWidget* parent = nullptr);
    ~ReceiptExportWindow() override;

    ReceiptExportModel* model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdEsportaClick();

    ReceiptCard* card_;
    ReceiptExportModel* model_ = nullptr;
    QTableView* grdRecords_ = nullptr;
    QLabel* panInfo_ = nullptr;
};

// Opens a fresh export window over the card's year, modally.
void OpenReceiptExport(ReceiptCard* card);

} // namespace tavoredo
