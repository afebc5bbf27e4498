#include "receipts/receiptsend.h"

#include "common/helpers.h"
#include "common/inifile.h"
#include "common/programfiles.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "receipts/logo.h"
#include "receipts/receiptpdf.h"
#include "receipts/tenantproperty.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

QString settingsPath(const AppContext& context) {
    return context.filePath(QString::fromLatin1(kNumberingFile));
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The settings file holds Windows-1252 text: a path it cannot hold as it is is kept as a file
// URL, whose percent escapes it can.
QString storedForm(const QString& folder) {
    IniFile probe;
    probe.setValue(kReceiptPdfSection, kReceiptPdfFolderKey, folder);
    if (IniFile::parse(probe.serialize()).value(kReceiptPdfSection, kReceiptPdfFolderKey) == folder)
        return folder;
    return QString::fromLatin1(QUrl::fromLocalFile(folder).toEncoded());
}

QString fromStoredForm(const QString& value) {
    if (value.startsWith(u"file:"_s))
        return QUrl(value).toLocalFile();
    return value;
}

QString tenantName(const ReceiptCardTexts& card) {
    return JoinedWords(card.value(u"txtNomeCon01"_s), card.value(u"txtCognomeCon01"_s));
}

QString landlordName(const ReceiptCardTexts& card) {
    return JoinedWords(card.value(u"txtNomeLoc01"_s), card.value(u"txtCognomeLoc01"_s));
}

} // namespace

QString DefaultReceiptPdfFolder(const AppContext& context) {
    return context.filePath(u"Ricevute PDF"_s);
}

QString StoredReceiptPdfFolder(const AppContext& context) {
    try {
        return fromStoredForm(IniFile::load(settingsPath(context))
                                  .value(kReceiptPdfSection, kReceiptPdfFolderKey)
                                  .trimmed());
    } catch (const IniFileError&) {
        return {};
    }
}

QString ChooseReceiptPdfFolder(QWidget* parent, const AppContext& context) {
    QString start = StoredReceiptPdfFolder(context);
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        start = DefaultReceiptPdfFolder(context);
        QDir().mkpath(start); // shown in the dialog, ready to take the first files
    }
    const QString folder =
        Dialogs::provider().folderName(parent, u"Cartella dei file PDF delle ricevute"_s, start);
    if (folder.isEmpty())
        return {};
    try {
        IniFile settings = IniFile::load(settingsPath(context));
        settings.setValue(kReceiptPdfSection, kReceiptPdfFolderKey, storedForm(folder));
        settings.save(settingsPath(context));
    } catch (const IniFileError&) {
        ShowWarning(parent, u"Impossibile memorizzare la cartella scelta per i file PDF delle "
                            u"ricevute:\n\n%1\n\nAccertarsi di possedere i privilegi di scrittura "
                            u"nella cartella di installazione del programma."_s.arg(shown(folder)));
        return {};
    }
    return folder;
}

QString ReceiptPdfFolder(QWidget* parent, const AppContext& context) {
    const QString stored = StoredReceiptPdfFolder(context);
    return stored.isEmpty() ? ChooseReceiptPdfFolder(parent, context) : stored;
}

PdfOutcome WriteReceiptPdfInto(QWidget* parent, const QString& folder, const ReceiptCardTexts& card,
                               ReceiptFormat format, const QImage& logo, int fallbackYear,
                               QString* path) {
    const QString file = QDir(folder).filePath(ReceiptPdfFileName(card, fallbackYear));
    if (path)
        *path = file;
    if (QFileInfo::exists(file) &&
        !AskQuestion(parent, u"Il file\n\n%1\n\nesiste già. Sostituirlo con la ricevuta?"_s.arg(
                                 shown(file))))
        return PdfOutcome::Declined;
    QString error;
    if (!WriteReceiptPdf(card, format, logo, file, &error)) {
        ShowError(parent, error);
        return PdfOutcome::Failed;
    }
    return PdfOutcome::Written;
}

std::optional<QString> ExportReceiptPdf(QWidget* parent, const AppContext& context,
                                        const ReceiptCardTexts& card, ReceiptFormat format,
                                        const QImage& logo, int fallbackYear) {
    const QString folder = ReceiptPdfFolder(parent, context);
    if (folder.isEmpty())
        return std::nullopt;
    QString path;
    if (WriteReceiptPdfInto(parent, folder, card, format, logo, fallbackYear, &path) !=
        PdfOutcome::Written)
        return std::nullopt;
    if (AskQuestion(parent, u"La ricevuta è stata esportata nel file PDF:\n\n%1\n\nSi vuole aprire "
                            u"il file?"_s.arg(shown(path))))
        TMisc::Open(path);
    return path;
}

// --- e-mail -------------------------------------------------------------------------------------

bool IsMailAddress(const QString& address) {
    static const QRegularExpression plain(
        uR"(^[A-Za-z0-9._%+'=!#$&*/?^`{|}~][A-Za-z0-9._%+'=!#$&*/?^`{|}~-]*@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$)"_s);
    return address.size() <= 254 && plain.match(address).hasMatch();
}

QStringList ReceiptMailArguments(const QString& address, const QString& subject,
                                 const QString& body, const QStringList& attachments) {
    QStringList arguments{u"--utf8"_s, u"--subject"_s, subject, u"--body"_s, body};
    for (const QString& file : attachments)
        arguments << u"--attach"_s << QFileInfo(file).absoluteFilePath();
    arguments << address;
    return arguments;
}

ReceiptMailTexts MailTextsFor(const QList<ReceiptCardTexts>& receipts) {
    if (receipts.isEmpty())
        return {};
    const ReceiptCardTexts& first = receipts.front();
    const QString greeting = tenantName(first).isEmpty() ? u"Gentile Conduttore,"_s
                                                         : u"Gentile %1,"_s.arg(tenantName(first));
    const QString signature = landlordName(first).isEmpty()
                                  ? u"Cordiali saluti."_s
                                  : u"Cordiali saluti,\n%1"_s.arg(landlordName(first));
    const QString unit = first.value(u"txtImmobile"_s).trimmed();
    const QString forUnit = unit.isEmpty() ? QString() : u" relativa a: %1"_s.arg(unit);
    auto describe = [](const ReceiptCardTexts& r) {
        return u"n. %1 del %2"_s.arg(r.value(u"txtNumRic"_s).trimmed(),
                                     r.value(u"txtData"_s).trimmed());
    };
    ReceiptMailTexts out;
    if (receipts.size() == 1) {
        out.subject = u"Ricevuta d'affitto %1"_s.arg(describe(first));
        out.body =
            u"%1\n\nin allegato trova la ricevuta d'affitto %2%3, in formato PDF.\n\n%4"_s.arg(
                greeting, describe(first), forUnit, signature);
        return out;
    }
    QStringList list;
    for (const ReceiptCardTexts& r : receipts)
        list << u"- ricevuta %1"_s.arg(describe(r));
    out.subject = u"Ricevute d'affitto (%1)"_s.arg(receipts.size());
    out.body = u"%1\n\nin allegato trova, in formato PDF, le ricevute d'affitto:\n%2\n\n%3"_s.arg(
        greeting, list.join(u'\n'), signature);
    return out;
}

bool SendReceiptMail(QWidget* parent, const QString& address, const ReceiptMailTexts& texts,
                     const QStringList& attachments) {
    const QString where =
        attachments.size() == 1
            ? u"Il file PDF della ricevuta si trova in:\n\n%1"_s.arg(shown(attachments.front()))
            : u"I file PDF delle ricevute si trovano nella cartella:\n\n%1"_s.arg(
                  shown(QFileInfo(attachments.value(0)).absolutePath()));
    const QString failed =
        u"Impossibile aprire un nuovo messaggio di posta elettronica per %1: il sistema non ha "
        u"un programma di posta elettronica che sia possibile avviare.\n\n%2"_s.arg(address, where);
    if (TMisc::Run(u"xdg-email"_s,
                   ReceiptMailArguments(address, texts.subject, texts.body, attachments), failed))
        return true;
    ShowWarning(parent, failed);
    return false;
}

TenantAddress FindTenantAddress(const AppContext& context, const ReceiptCardTexts& card) {
    const TenantLookup lookup = FindTenantProperty(
        context.programFolder, {card.value(u"txtCodFiscCon01"_s), card.value(u"txtCognomeCon01"_s),
                                card.value(u"txtNomeCon01"_s), card.value(u"txtImmobile"_s)});
    TenantAddress out;
    if (!lookup.readable) {
        out.missing = u"L'archivio degli immobili non è leggibile."_s;
    } else if (lookup.cards.isEmpty()) {
        out.missing = u"Nessuna scheda dell'archivio immobili ha questo Conduttore."_s;
    } else if (const std::optional<QString> address = lookup.common(&TenantProperty::email);
               !address) {
        out.missing = u"Più schede dell'archivio immobili hanno questo Conduttore, con indirizzi "
                      u"e-mail diversi."_s;
    } else if (address->isEmpty()) {
        out.missing = u"La scheda dell'immobile non indica l'indirizzo e-mail del Conduttore."_s;
    } else {
        out.address = *address;
    }
    return out;
}

ReceiptMailWindow::ReceiptMailWindow(const TenantAddress& address, const ReceiptMailTexts& texts,
                                     const QStringList& attachments, QWidget* parent)
    : QDialog(parent), attachments_(attachments) {
    setObjectName(u"frmInviaRicevuta"_s);
    setWindowTitle(u"Invia al conduttore"_s);

    auto* lblTitolo = new QLabel(u"Invia la ricevuta al Conduttore"_s, this);
    lblTitolo->setObjectName(u"lblTitolo"_s);
    QFont titleFont = lblTitolo->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    lblTitolo->setFont(titleFont);

    lblAvviso_ = new QLabel(this);
    lblAvviso_->setObjectName(u"lblAvviso"_s);
    lblAvviso_->setWordWrap(true);
    if (!address.missing.isEmpty()) {
        lblAvviso_->setText(address.missing +
                            u" Indicare l'indirizzo a cui inviare il messaggio."_s);
    }
    lblAvviso_->setVisible(!address.missing.isEmpty());

    txtIndirizzo_ = new QLineEdit(address.address, this);
    txtIndirizzo_->setObjectName(u"txtIndirizzo"_s);
    txtIndirizzo_->setMaxLength(254);
    txtOggetto_ = new QLineEdit(texts.subject, this);
    txtOggetto_->setObjectName(u"txtOggetto"_s);
    txtMessaggio_ = new QPlainTextEdit(texts.body, this);
    txtMessaggio_->setObjectName(u"txtMessaggio"_s);
    txtMessaggio_->setTabChangesFocus(true);
    txtMessaggio_->setMinimumSize(460, 150);
    QStringList names;
    for (const QString& file : attachments)
        names << QDir::toNativeSeparators(file);
    auto* lblAllegati = new QLabel(names.join(u'\n'), this);
    lblAllegati->setObjectName(u"lblAllegati"_s);
    lblAllegati->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblAllegati->setWordWrap(true);

    auto* form = new QFormLayout;
    auto* lblIndirizzo = new QLabel(u"&A:"_s, this);
    lblIndirizzo->setBuddy(txtIndirizzo_);
    auto* lblOggetto = new QLabel(u"&Oggetto:"_s, this);
    lblOggetto->setBuddy(txtOggetto_);
    auto* lblMessaggio = new QLabel(u"&Messaggio:"_s, this);
    lblMessaggio->setBuddy(txtMessaggio_);
    form->addRow(lblIndirizzo, txtIndirizzo_);
    form->addRow(lblOggetto, txtOggetto_);
    form->addRow(lblMessaggio, txtMessaggio_);
    form->addRow(attachments.size() == 1 ? u"Allegato:"_s : u"Allegati:"_s, lblAllegati);

    auto* btnAnnulla = new QPushButton(u"Annulla"_s, this);
    btnAnnulla->setObjectName(u"btnAnnulla"_s);
    auto* btnInvia = new QPushButton(u"&Invia"_s, this);
    btnInvia->setObjectName(u"btnInvia"_s);
    btnInvia->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAnnulla);
    buttons->addStretch();
    buttons->addWidget(btnInvia);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(lblTitolo);
    layout->addWidget(lblAvviso_);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnInvia, &QPushButton::clicked, this, &ReceiptMailWindow::send);
    (address.address.isEmpty() ? static_cast<QWidget*>(txtIndirizzo_) : btnInvia)->setFocus();
}

void ReceiptMailWindow::send() {
    const QString address = txtIndirizzo_->text().trimmed();
    if (!IsMailAddress(address)) {
        ShowWarning(this,
                    u"Attenzione: indicare un indirizzo e-mail valido del Conduttore "
                    u"(nome@dominio.it).\n\nIl file PDF della ricevuta si trova in:\n\n%1"_s.arg(
                        shown(attachments_.value(0))));
        txtIndirizzo_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (SendReceiptMail(this, address, {txtOggetto_->text(), txtMessaggio_->toPlainText()},
                        attachments_))
        accept();
}

void OpenReceiptMail(QWidget* parent, const AppContext& context, const ReceiptCardTexts& card,
                     int fallbackYear) {
    const QString folder = ReceiptPdfFolder(parent, context);
    if (folder.isEmpty())
        return;
    QString path;
    const QImage logo = LoadLogo(context.programFolder);
    const PdfOutcome outcome =
        WriteReceiptPdfInto(parent, folder, card, ReceiptFormat::Large, logo, fallbackYear, &path);
    // Keeping the file already there still sends it.
    if (outcome == PdfOutcome::Failed)
        return;
    ReceiptMailWindow window(FindTenantAddress(context, card), MailTextsFor({card}), {path},
                             parent);
    window.exec();
}

} // namespace tavoredo
