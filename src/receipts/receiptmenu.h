#pragma once

#include "platform/appcontext.h"
#include "platform/mainscreen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TfrmRicevute;

// The receipt menu: the year whose receipt archive opens, and the way to the income charts.
class TfrmMenuRicevute : public MainScreen {
    Q_OBJECT
public:
    TfrmMenuRicevute(const AppContext& context, TfrmRicevute* receiptCard,
                     QWidget* parent = nullptr);

    QString callerTag() const;

Q_SIGNALS:
    // Closed: tag "avvio" goes to the start screen, "ricevute" to the receipt card,
    // "statistiche_ric" to the statistics screen.
    void closedWithTag(const QString& tag);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnApriFattureClick();
    void btnApriRiepStatsClick();
    void imgGuidaClick();

    const AppContext& context_;
    TfrmRicevute* receiptCard_;
    QLabel* lblMemory_;
    QLineEdit* txtAnnoFatture_;
    QPushButton* btnApriFatture_;
    QPushButton* btnApriRiepStats_;
};
