#pragma once

#include "platform/appcontext.h"
#include "platform/mainscreen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavoredo {

class ReceiptCard;

// The receipt menu: the year whose receipt archive opens, and the way to the income charts.
class ReceiptMenu : public MainScreen {
    Q_OBJECT
public:
    ReceiptMenu(const AppContext& context, ReceiptCard* receiptCard, QWidget* parent = nullptr);

    QString callerTag() const;

Q_SIGNALS:
    // Closed: tag "avvio" goes to the start screen, "ricevute" to the receipt card,
    // "statistiche_ric" to the statistics screen.
    void closedWithTag(const QString& tag);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openReceipts();
    void openSummaries();
    void openAccountantPack();
    void openHelp();

    const AppContext& context_;
    ReceiptCard* receiptCard_;
    QLabel* lblMemory_;
    QLineEdit* txtAnnoFatture_;
    QPushButton* btnApriFatture_;
    QPushButton* btnApriRiepStats_;
    QPushButton* btnPacchetto_;
};

} // namespace tavoredo
