#pragma once

#include "platform/appcontext.h"
#include "receipts/receiptprint.h"

#include <QDialog>
#include <QImage>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tavoredo {

// The texts of a stored receipt as the card shows them once loaded and totalled, with the
// hidden total without ISTAT.
ReceiptCardTexts StoredReceiptTexts(const QByteArray& image);

// The receipts of a year's archive dated in month (1 to 12), and describing unit when one is
// given, in archive order. Throws ArchiveAccessError when the archive cannot be read.
QList<ReceiptCardTexts> ReceiptsOfMonth(const QString& archivePath, int month,
                                        const QString& unit = {});

// "Ricevute del mese" (frmRicevuteMese): the PDF files of every receipt of a month, of every
// property or one, written at once into the receipts' PDF folder with a progress bar and
// Annulla, and on request one e-mail per tenant with their receipts attached.
class MonthReceiptsWindow : public QDialog {
    Q_OBJECT
public:
    MonthReceiptsWindow(const AppContext& context, const QString& archivePath, int year,
                        QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    void fillUnits();
    void chooseFolder();
    void showFolder();
    void run();
    void sendMails(const QList<std::pair<ReceiptCardTexts, QString>>& written);

    const AppContext& context_;
    QString archivePath_;
    int year_ = 0;
    QImage logo_;
    QString folder_;
    bool running_ = false;
    bool cancelled_ = false;

    QComboBox* cmbMese_ = nullptr;
    QComboBox* cmbImmobile_ = nullptr;
    QCheckBox* chkInvia_ = nullptr;
    QLabel* lblCartella_ = nullptr;
    QPushButton* btnCartella_ = nullptr;
    QProgressBar* prgAvanzamento_ = nullptr;
    QLabel* lblStato_ = nullptr;
    QPushButton* btnAnnulla_ = nullptr;
    QPushButton* btnCrea_ = nullptr;
};

} // namespace tavoredo
