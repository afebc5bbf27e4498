#pragma once

#include "receipts/receiptrows.h"

#include <QDialog>
#include <QPointer>
#include <QStringView>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace tavoredo {

class ArchiveHitsModel;
class ReceiptCard;

// What the summaries and the unpaid list share: the receipt list rows of the card's year over
// the positions of the receipts listed, the list search and the list report.
class ReceiptListWindow : public QDialog {
    Q_OBJECT
public:
    ReceiptListWindow(ReceiptCard* card, QWidget* parent);
    ~ReceiptListWindow() override;

    void done(int result) override;

protected:
    // The list, its font size and whether the row keys are kept (for loading a row).
    QListView* buildList(int pointSize, bool withKeys);
    // The two lines of the list search, the box and "Trova".
    QWidget* buildFindLine();
    // "Trova": the list search; on an empty list its message, plain or as information.
    void btnTrovaClick(bool informationWindow);
    // Empties the list and forgets the last search text, before a list is built.
    void resetList();
    int selectedRow() const;

    QPointer<ReceiptCard> card_;
    ArchiveHitsModel* hits_ = nullptr;
    QListView* lstRecords_ = nullptr;
    QLineEdit* txtTrova_ = nullptr;
    QPushButton* btnTrova_ = nullptr;
    QString lastFind_;
};

// The annual (frmRiepAnnualeRic), monthly (frmRiepMensileRic) and quarterly
// (frmRiepTrimestraleRic) summaries: the receipts of the year, of a month or of a quarter with
// the sum of their totals. The annual summary lists at once; the others after a choice.
class ReceiptSummaryWindow : public ReceiptListWindow {
    Q_OBJECT
public:
    ReceiptSummaryWindow(SummaryPeriod period, ReceiptCard* card, QWidget* parent = nullptr);
    ~ReceiptSummaryWindow() override;

    // The year summarised (lblAnno); the monthly and quarterly windows take it from the card.
    void setYear(const QString& year);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildChoicePanel();
    QWidget* buildListPanel();
    void btnVisualizzaClick();
    void btnStampaClick();
    void showHelp();
    // Lists the receipts of the period; choice is empty for the year.
    void buildSummary(const QString& choice);
    QString year() const;

    SummaryPeriod period_;
    QStackedWidget* panels_ = nullptr;
    QWidget* panSelezione_ = nullptr;
    QWidget* panContainer_ = nullptr;
    QComboBox* cboSelezione_ = nullptr;
    QLabel* lblAnno_ = nullptr;
    QLabel* titTipologia_ = nullptr;
    QLabel* lblTotale_ = nullptr;
    QLabel* panInfo_ = nullptr;
};

// The unpaid receipts (frmSospeseRic): every receipt whose paid flag reads "No"; a double click
// loads one into the card.
class UnpaidReceiptsWindow : public ReceiptListWindow {
    Q_OBJECT
public:
    explicit UnpaidReceiptsWindow(ReceiptCard* card, QWidget* parent = nullptr);
    ~UnpaidReceiptsWindow() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listUnpaid();
    void lstRecordsDblClick();
};

// Opens the window of one of the card's list commands (cmdTrova, cmdSospese, cmdEsporta,
// cmdRiepAnnuale, cmdRiepMensile, cmdRiepTrimestrale) modally; false for any other command.
bool OpenReceiptListWindow(ReceiptCard* card, QStringView command);

} // namespace tavoredo
