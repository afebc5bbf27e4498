#pragma once

#include "platform/appcontext.h"
#include "receipts/receiptprint.h"

#include <QDialog>
#include <QImage>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace tavoredo {

// The two small windows of the receipt card that print the receipt (frmStampaRic) and show its
// preview (frmAnteprimaRic). Each takes the card's texts as they are when it is opened and loads
// the landlord's logo (Logo.bmp, or the default one) as it is created.
class ReceiptOutputWindow : public QDialog {
    Q_OBJECT
public:
    void setCard(const ReceiptCardTexts& card) { card_ = card; }
    // The logo the receipt will carry.
    const QImage& logo() const { return logo_; }

protected:
    struct Texts {
        QString objectName;
        QString caption;
        QString title;
        QStringList explanation;
        QStringList instructions;
        QString button;
        QString picture; // an icon of the program's pictures
    };
    ReceiptOutputWindow(const AppContext& context, const Texts& texts, QWidget* parent);

    // What the right button does.
    virtual void run() = 0;
    // Room under the explanation for the window's own choices.
    void addOptions(QWidget* options);
    // A button of the window's own, left of the right button.
    void addButton(QPushButton* button);
    const AppContext& context() const { return context_; }
    const ReceiptCardTexts& card() const { return card_; }

    // The report of the format, filled with the card and the logo and prepared.
    Report filledReport(ReceiptFormat format) const;

    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnStampa = nullptr;

private:
    const AppContext& context_;
    ReceiptCardTexts card_;
    QImage logo_;
    QVBoxLayout* options_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
};

// "Stampa ricevuta d'affitto": the large format (optUno) or the small one with two copies
// (optDue), printed through the print dialog, or written as a PDF file (btnPDF).
class ReceiptPrintWindow : public ReceiptOutputWindow {
    Q_OBJECT
public:
    explicit ReceiptPrintWindow(const AppContext& context, QWidget* parent = nullptr);

    // "uno" or "due", as the hidden label lblMemory holds it.
    QString choice() const;

protected:
    void run() override;

private:
    void writePdf();

    QRadioButton* optUno = nullptr;
    QPushButton* btnPDF = nullptr;
    QRadioButton* optDue = nullptr;
    QLabel* lblMemory = nullptr;
};

// "Anteprima di stampa": the large format in the preview window.
class ReceiptPreviewWindow : public ReceiptOutputWindow {
    Q_OBJECT
public:
    explicit ReceiptPreviewWindow(const AppContext& context, QWidget* parent = nullptr);

protected:
    void run() override;
};

// The card's buttons: each opens its window, fresh and modal, and destroys it when it closes.
void OpenReceiptPrint(QWidget* parent, const AppContext& context, const ReceiptCardTexts& card);
void OpenReceiptPreview(QWidget* parent, const AppContext& context, const ReceiptCardTexts& card);

} // namespace tavoredo
