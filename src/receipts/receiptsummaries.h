#pragma once

#include "platform/appcontext.h"
#include "receipts/receiptrows.h"

#include <QDialog>
#include <QPointer>
#include <QStringView>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QStackedWidget;
class QTreeWidget;

namespace tavoredo {

class ArchiveHitsModel;
class HitsList;
class ReceiptCard;

// What the summaries and the unpaid list share: the receipt list rows of the card's year over
// the positions of the receipts listed and the list search.
class ReceiptListWindow : public QDialog {
    Q_OBJECT
public:
    ReceiptListWindow(ReceiptCard* card, QWidget* parent);
    ~ReceiptListWindow() override;

    void done(int result) override;

    // The receipt picked with a double click or Enter, and its position (index + 1); nothing
    // when the window closed without a pick. The window that opened the list loads it.
    const std::optional<PickedRecord>& pick() const { return pick_; }

protected:
    // The list and its search over the receipts of the card's year, in Courier New of
    // pointSize; informationWindow: how "Trova" reports an empty list.
    HitsList* buildList(int pointSize, bool informationWindow);

    QPointer<ReceiptCard> card_;
    ArchiveHitsModel* hits_ = nullptr;
    HitsList* list_ = nullptr;
    std::optional<PickedRecord> pick_;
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
    void showSummary();
    void printSummary();
    void showHelp();
    // Starts reading the receipts of the period of that year on the list's thread; choice is
    // empty for the year.
    void startSummary(const QString& year, const QString& choice);
    // Lists the receipts of the period, with the reading started for it if there is one.
    void buildSummary(const QString& choice);
    QString year() const;

    SummaryPeriod period_;
    // The summary being read or last read, and the year and choice it was started for.
    std::shared_ptr<ReceiptSummary> summary_;
    QString summaryYear_;
    QString summaryChoice_;
    QStackedWidget* panels_ = nullptr;
    QWidget* panSelezione_ = nullptr;
    QWidget* panContainer_ = nullptr;
    QComboBox* cboSelezione_ = nullptr;
    QLabel* lblAnno_ = nullptr;
    QLabel* titTipologia_ = nullptr;
    QLabel* lblTotale_ = nullptr;
    QLabel* panInfo_ = nullptr;
};

// The unpaid receipts (frmSospeseRic): every receipt whose paid flag reads "No", and what they
// come to for each tenant and in all; a double click picks one, which OpenReceiptListWindow
// loads into the card.
class UnpaidReceiptsWindow : public ReceiptListWindow {
    Q_OBJECT
public:
    explicit UnpaidReceiptsWindow(ReceiptCard* card, QWidget* parent = nullptr);
    ~UnpaidReceiptsWindow() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Starts reading the unpaid receipts on the list's thread.
    void startUnpaid();
    void listUnpaid();
    void showTotals();
    void pickSelectedRow();

    // What the listed receipts come to; filled on the list's thread while it reads.
    std::shared_ptr<UnpaidTotals> totals_;
    QTreeWidget* lstConduttori_ = nullptr; // what each tenant owes
    QLabel* lblTotale_ = nullptr;          // what all of them owe
};

// Opens the window of one of the card's list commands (cmdTrova, cmdSospese, cmdEsporta,
// cmdRiepAnnuale, cmdRiepMensile, cmdRiepTrimestrale) modally; false for any other command.
bool OpenReceiptListWindow(ReceiptCard* card, QStringView command);

} // namespace tavoredo
