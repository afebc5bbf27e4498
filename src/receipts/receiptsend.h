#pragma once

#include "platform/appcontext.h"
#include "receipts/receiptprint.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavoredo {

// The receipts as PDF files and by e-mail: the folder they go to, one receipt written as a file
// with the user's consent to replace an older one, and the message to the tenant that the mail
// program opens with the files attached.

// Where the folder is remembered: a section of the receipts' settings file (kNumberingFile) in
// the program folder.
inline constexpr QStringView kReceiptPdfSection = u"Ricevute PDF";
inline constexpr QStringView kReceiptPdfFolderKey = u"Cartella";

// "Ricevute PDF" in the program folder.
QString DefaultReceiptPdfFolder(const AppContext& context);
// The folder chosen earlier, or empty when none was (or the settings cannot be read).
QString StoredReceiptPdfFolder(const AppContext& context);
// The folder dialog on the folder in use (the default one, created, the first time); the choice
// is remembered. Empty when cancelled or when the choice could not be remembered (after saying
// so).
QString ChooseReceiptPdfFolder(QWidget* parent, const AppContext& context);
// The folder in use: the one chosen earlier, or the user's choice now.
QString ReceiptPdfFolder(QWidget* parent, const AppContext& context);

// How a receipt was written.
enum class PdfOutcome { Written, Declined, Failed };

// Writes the receipt's PDF into folder under its ReceiptPdfFileName, asking first when a file
// of that name is there (No keeps it: Declined); Failed after telling the user why.
PdfOutcome WriteReceiptPdfInto(QWidget* parent, const QString& folder, const ReceiptCardTexts& card,
                               ReceiptFormat format, const QImage& logo, int fallbackYear,
                               QString* path);

// The card's and the print window's "PDF": the folder in use, the file written, and the offer
// to open it. The path written, or nothing.
std::optional<QString> ExportReceiptPdf(QWidget* parent, const AppContext& context,
                                        const ReceiptCardTexts& card, ReceiptFormat format,
                                        const QImage& logo, int fallbackYear);

// --- e-mail -------------------------------------------------------------------------------------

// One plain address (name@domain.tld), without blanks, commas or a leading "-" that the mail
// tool would read as an option.
bool IsMailAddress(const QString& address);

// The arguments of xdg-email for one message: the texts in UTF-8, subject, body, each file
// attached, then the address.
QStringList ReceiptMailArguments(const QString& address, const QString& subject,
                                 const QString& body, const QStringList& attachments);

struct ReceiptMailTexts {
    QString subject;
    QString body;
};
// The message for one tenant and their receipts (one or several, in order).
ReceiptMailTexts MailTextsFor(const QList<ReceiptCardTexts>& receipts);

// Hands the message to the user's mail program through xdg-email. When it cannot be started,
// or ends with an error, the user is told, with the place of the files.
bool SendReceiptMail(QWidget* parent, const QString& address, const ReceiptMailTexts& texts,
                     const QStringList& attachments);

// The tenant's address from their property card, or why there is none, in Italian.
struct TenantAddress {
    QString address;
    QString missing; // empty when an address was found
};
TenantAddress FindTenantAddress(const AppContext& context, const ReceiptCardTexts& card);

// "Invia al conduttore": the address (proposed from the property card, open to change), the
// subject and the text of the message, and the files it carries.
class ReceiptMailWindow : public QDialog {
    Q_OBJECT
public:
    ReceiptMailWindow(const TenantAddress& address, const ReceiptMailTexts& texts,
                      const QStringList& attachments, QWidget* parent = nullptr);

private:
    void send();

    QStringList attachments_;
    QLineEdit* txtIndirizzo_ = nullptr;
    QLineEdit* txtOggetto_ = nullptr;
    QPlainTextEdit* txtMessaggio_ = nullptr;
    QLabel* lblAvviso_ = nullptr;
};

// The card's "Invia al conduttore": the receipt written as a PDF (large format), then the mail
// window.
void OpenReceiptMail(QWidget* parent, const AppContext& context, const ReceiptCardTexts& card,
                     int fallbackYear);

} // namespace tavoredo
