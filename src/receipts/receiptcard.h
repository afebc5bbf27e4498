#pragma once

#include "platform/cardscreen.h"

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tavoredo {

// The receipt card of one year: one receipt at a time, new or stored in the year's archive
// (yyyy.ric), whose full path the receipt menu hands over in lblFile. The child windows opened
// from it read and write its 38 controls, named after their record fields, its position label
// lblPosizione and the hidden labels lblFile, lblAnno, lblInizio and txtTotImporti.
class ReceiptCard : public CardScreen {
    Q_OBJECT
public:
    explicit ReceiptCard(const AppContext& context, QWidget* parent = nullptr);
    ~ReceiptCard() override;

    // The receipt-year hand-over: archive path, year and caption. The file is not opened here.
    void openYear(const QString& programFolder, const QString& year);
    QString archivePath() const;
    QString year() const;

    // A text box by its name ("txtImporto01"), or nullptr.
    QLineEdit* box(QStringView name) const { return lineEdit(name); }

    // "Calcola totale >>": the total, the total without ISTAT, the cents and the words from the
    // amounts. Save, print and preview run it first.
    void computeTotal();
    void importFromProperty();
    // "Calcola >>": the ISTAT adjustment of line 1 from its amount and the percentage.
    void applyIstatUpdate();
    // "Nuova dalla precedente": the receipt of the next period of the lease shown, not saved.
    void newFromPrevious();
    // The picture button btnCalcoloIstat: the calculator (frmAggiornamentoIstat) for the lease of
    // the property this receipt is for (found in Immobili.pro by contract code, or by landlord,
    // tenant and property); its "Applica" writes the percentage and works the adjustment out.
    void openIstatCalculator();

protected:
    QWidget* buildForm() override;
    QString archiveFileName() const override;
    void commandClicked(card::CommandId command) override;
    void fieldButtonClicked(card::ButtonId button) override;
    void onNewRecord() override;
    void beforeSave() override;
    bool checkBeforeSave() override;
    void amountEdited(QLineEdit* box) override;
    void afterClear() override;
    void afterLoad() override;

private:
    // The start number of the receipts as Vuvuriv.ini holds it (empty when it holds none), or
    // nothing after saying that the file cannot be read.
    std::optional<QString> numberingStart();
    void fillToday();
    void openNumbering();
    void openExpenseItems(const QString& tag);
    void openLogo();
    // The card's texts as the outputs take them: the total worked out first, with the hidden
    // total without ISTAT and the archive's year.
    QHash<QString, QString> outputTexts();
    // The stamp-duty text and hint the total calls for, unless the user chose a text.
    void proposeStampDuty();

    QLabel* lblFile_ = nullptr;
    QLabel* lblAnno_ = nullptr;
    QLabel* lblInizio_ = nullptr;
    QLabel* txtTotImporti_ = nullptr;
    QPushButton* cmdCalcola_ = nullptr;
    QPushButton* cmdIstat_ = nullptr;
    // The stamp-duty text the card itself put in the box; nothing once the text is the user's
    // (typed, picked from the list, or stored with the receipt), which is never replaced.
    std::optional<QString> stampDutyProposed_;
    QToolButton* btnCalcoloIstat_ = nullptr;
};

} // namespace tavoredo
