#pragma once

#include <QDialog>

class QLabel;
class QTableView;
class ReceiptExportModel;
class TfrmRicevute;

// The receipt export window: the year's archive of the receipt card in the grid grdRecords, and
// its export to Ricevute.xls in the program folder.
class TfrmExpRicevute : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExpRicevute(TfrmRicevute* card, QWidget* parent = nullptr);
    ~TfrmExpRicevute() override;

    ReceiptExportModel* model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdEsportaClick();

    TfrmRicevute* card_;
    ReceiptExportModel* model_ = nullptr;
    QTableView* grdRecords_ = nullptr;
    QLabel* panInfo_ = nullptr;
};

// Opens a fresh export window over the card's year, modally.
void OpenReceiptExport(TfrmRicevute* card);
