#include "receipts/receiptmonth.h"

#include "common/archivesource.h"
#include "common/clock.h"
#include "common/helpers.h"
#include "platform/dialogs.h"
#include "receipts/logo.h"
#include "receipts/receiptsend.h"
#include "storage/receiptrecord.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

const QString kAllUnits = u"Tutti gli immobili"_s;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString tenantKey(const ReceiptCardTexts& card) {
    const QString code = card.value(u"txtCodFiscCon01"_s).trimmed().toUpper();
    if (!code.isEmpty())
        return code;
    return card.value(u"txtCognomeCon01"_s).trimmed().toCaseFolded() + u'\n' +
           card.value(u"txtNomeCon01"_s).trimmed().toCaseFolded();
}

QString tenantName(const ReceiptCardTexts& card) {
    return JoinedWords(card.value(u"txtCognomeCon01"_s), card.value(u"txtNomeCon01"_s));
}

} // namespace

ReceiptCardTexts StoredReceiptTexts(const QByteArray& image) {
    const ReceiptRecord record(image);
    ReceiptCardTexts texts;
    for (int i = 0; i < ReceiptLayout().fieldCount(); ++i)
        texts.insert(ReceiptLayout().fieldName(i), record.text(i).trimmed());
    texts.insert(u"chkSaldata"_s, record.yesNo(u"chkSaldata").value_or(false) ? u"Sì"_s : u"No"_s);
    const double total = ParseAmount(texts.value(u"txtTotRicevuta"_s)).value_or(0.0);
    const double istat = ParseAmount(texts.value(u"txtIstat"_s)).value_or(0.0);
    texts.insert(u"txtTotImporti"_s, FormatAmount(total - istat));
    return texts;
}

QList<ReceiptCardTexts> ReceiptsOfMonth(const QString& archivePath, int month,
                                        const QString& unit) {
    QList<ReceiptCardTexts> out;
    if (!QFileInfo::exists(archivePath))
        return out; // reading never creates the year's archive
    const QFileInfo info(archivePath);
    const auto file =
        ArchiveSource::of(ReceiptLayout(), info.absolutePath(), info.fileName()).open();
    const QString wanted = unit.trimmed().toCaseFolded();
    file->scan([&](QByteArrayView image, qint64) {
        ReceiptCardTexts texts = StoredReceiptTexts(QByteArray(image.data(), image.size()));
        const std::optional<QDate> date = DateOf(texts.value(u"txtData"_s));
        if (date && date->month() == month &&
            (wanted.isEmpty() || texts.value(u"txtImmobile"_s).toCaseFolded() == wanted))
            out.append(std::move(texts));
        return true;
    });
    return out;
}

MonthReceiptsWindow::MonthReceiptsWindow(const AppContext& context, const QString& archivePath,
                                         int year, QWidget* parent)
    : QDialog(parent), context_(context), archivePath_(archivePath), year_(year),
      logo_(LoadLogo(context.programFolder)) {
    setObjectName(u"frmRicevuteMese"_s);
    setWindowTitle(u"Ricevute del mese"_s);

    auto* lblTitolo = new QLabel(u"Ricevute del mese in PDF"_s, this);
    lblTitolo->setObjectName(u"lblTitolo"_s);
    QFont titleFont = lblTitolo->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    lblTitolo->setFont(titleFont);
    auto* lblDescrizione =
        new QLabel(u"Crea in una volta i file PDF di tutte le ricevute del mese scelto (di tutti "
                   u"gli immobili o di uno solo) e, se richiesto, prepara un messaggio di posta "
                   u"elettronica per ogni Conduttore con le sue ricevute allegate."_s,
                   this);
    lblDescrizione->setObjectName(u"lblDescrizione"_s);
    lblDescrizione->setWordWrap(true);

    cmbMese_ = new QComboBox(this);
    cmbMese_->setObjectName(u"cmbMese"_s);
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    for (int m = 1; m <= 12; ++m) {
        QString name = italian.standaloneMonthName(m);
        name[0] = name[0].toUpper();
        cmbMese_->addItem(name, m);
    }
    const QDate today = Clock::today();
    cmbMese_->setCurrentIndex(today.year() == year ? today.month() - 1 : 0);
    cmbImmobile_ = new QComboBox(this);
    cmbImmobile_->setObjectName(u"cmbImmobile"_s);
    cmbImmobile_->setMinimumContentsLength(40);
    cmbImmobile_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chkInvia_ =
        new QCheckBox(u"Prepara una e-mail per ogni Conduttore con le sue ricevute"_s, this);
    chkInvia_->setObjectName(u"chkInvia"_s);
    lblCartella_ = new QLabel(this);
    lblCartella_->setObjectName(u"lblCartella"_s);
    lblCartella_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnCartella_ = new QPushButton(u"&Cartella..."_s, this);
    btnCartella_->setObjectName(u"btnCartella"_s);

    auto* lblMese = new QLabel(u"&Mese:"_s, this);
    lblMese->setBuddy(cmbMese_);
    auto* lblImmobile = new QLabel(u"&Immobile:"_s, this);
    lblImmobile->setBuddy(cmbImmobile_);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(lblCartella_, 1);
    folderRow->addWidget(btnCartella_);
    auto* form = new QFormLayout;
    form->addRow(lblMese, cmbMese_);
    form->addRow(lblImmobile, cmbImmobile_);
    form->addRow(u"Cartella PDF:"_s, folderRow);
    form->addRow(QString(), chkInvia_);

    prgAvanzamento_ = new QProgressBar(this);
    prgAvanzamento_->setObjectName(u"prgAvanzamento"_s);
    prgAvanzamento_->setRange(0, 1);
    prgAvanzamento_->setValue(0);
    lblStato_ = new QLabel(this);
    lblStato_->setObjectName(u"lblStato"_s);

    btnAnnulla_ = new QPushButton(u"Annulla"_s, this);
    btnAnnulla_->setObjectName(u"btnAnnulla"_s);
    btnCrea_ = new QPushButton(u"Crea &PDF"_s, this);
    btnCrea_->setObjectName(u"btnCrea"_s);
    btnCrea_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAnnulla_);
    buttons->addStretch();
    buttons->addWidget(btnCrea_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(lblTitolo);
    layout->addWidget(lblDescrizione);
    layout->addLayout(form);
    layout->addWidget(prgAvanzamento_);
    layout->addWidget(lblStato_);
    layout->addLayout(buttons);
    setMinimumWidth(560);

    connect(btnAnnulla_, &QPushButton::clicked, this, &MonthReceiptsWindow::reject);
    connect(btnCrea_, &QPushButton::clicked, this, &MonthReceiptsWindow::run);
    connect(btnCartella_, &QPushButton::clicked, this, &MonthReceiptsWindow::chooseFolder);
    folder_ = StoredReceiptPdfFolder(context_);
    showFolder();
    fillUnits();
}

void MonthReceiptsWindow::showFolder() {
    const QString text =
        folder_.isEmpty()
            ? u"Da scegliere (proposta: %1)"_s.arg(shown(DefaultReceiptPdfFolder(context_)))
            : shown(folder_);
    // One line, shortened in the middle: the end of a path tells folders apart.
    lblCartella_->setText(lblCartella_->fontMetrics().elidedText(text, Qt::ElideMiddle, 380));
    lblCartella_->setToolTip(text);
}

void MonthReceiptsWindow::chooseFolder() {
    const QString chosen = ChooseReceiptPdfFolder(this, context_);
    if (!chosen.isEmpty())
        folder_ = chosen;
    showFolder();
}

// The units of the year's receipts, as their receipts name them.
void MonthReceiptsWindow::fillUnits() {
    cmbImmobile_->addItem(kAllUnits);
    QStringList units;
    try {
        for (int m = 1; m <= 12; ++m) {
            for (const ReceiptCardTexts& r : ReceiptsOfMonth(archivePath_, m)) {
                const QString unit = r.value(u"txtImmobile"_s);
                if (!unit.isEmpty() && !units.contains(unit, Qt::CaseInsensitive))
                    units << unit;
            }
        }
    } catch (const std::exception&) {
        // The run reports an archive it cannot read.
    }
    units.sort(Qt::CaseInsensitive);
    cmbImmobile_->addItems(units);
}

void MonthReceiptsWindow::reject() {
    if (running_) {
        cancelled_ = true; // the run stops after the file being written
        return;
    }
    QDialog::reject();
}

void MonthReceiptsWindow::run() {
    const int month = cmbMese_->currentData().toInt();
    const QString unit = cmbImmobile_->currentIndex() > 0 ? cmbImmobile_->currentText() : QString();
    QList<ReceiptCardTexts> receipts;
    try {
        receipts = ReceiptsOfMonth(archivePath_, month, unit);
    } catch (const std::exception&) {
        ShowError(this, kArchiveAccessMessage);
        return;
    }
    if (receipts.isEmpty()) {
        ShowInformation(this, u"L'archivio non contiene ricevute di %1 %2%3."_s
                                  .arg(cmbMese_->currentText().toLower())
                                  .arg(year_)
                                  .arg(unit.isEmpty() ? QString() : u" per "_s + unit));
        return;
    }
    if (folder_.isEmpty())
        folder_ = ReceiptPdfFolder(this, context_);
    showFolder();
    if (folder_.isEmpty())
        return;

    running_ = true;
    cancelled_ = false;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmbMese_, cmbImmobile_, chkInvia_, btnCartella_, btnCrea_})
        w->setEnabled(false);
    prgAvanzamento_->setRange(0, int(receipts.size()));
    prgAvanzamento_->setValue(0);
    QList<std::pair<ReceiptCardTexts, QString>> written;
    int kept = 0;
    bool failed = false;
    for (qsizetype i = 0; i < receipts.size() && !cancelled_; ++i) {
        lblStato_->setText(u"Ricevuta %1 di %2: n. %3, %4"_s.arg(i + 1)
                               .arg(receipts.size())
                               .arg(receipts[i].value(u"txtNumRic"_s), tenantName(receipts[i])));
        QApplication::processEvents(); // shows the progress and lets Annulla through
        if (cancelled_)
            break;
        QString path;
        const PdfOutcome outcome = WriteReceiptPdfInto(this, folder_, receipts[i],
                                                       ReceiptFormat::Large, logo_, year_, &path);
        if (outcome == PdfOutcome::Failed) {
            failed = true;
            break;
        }
        if (outcome == PdfOutcome::Declined)
            ++kept;
        written.append({receipts[i], path}); // a file kept as it was still goes by e-mail
        prgAvanzamento_->setValue(int(i + 1));
    }
    running_ = false;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmbMese_, cmbImmobile_, chkInvia_, btnCartella_, btnCrea_})
        w->setEnabled(true);
    const qsizetype created = written.size() - kept;
    QString summary = u"File PDF creati: %1 di %2, nella cartella:\n\n%3"_s.arg(created)
                          .arg(receipts.size())
                          .arg(shown(folder_));
    if (kept > 0)
        summary += u"\n\nFile già presenti e lasciati come erano: %1."_s.arg(kept);
    lblStato_->setText(cancelled_ ? u"Operazione annullata."_s
                       : failed   ? u"Operazione interrotta."_s
                                  : u"Operazione completata."_s);
    if (cancelled_ || failed) {
        ShowWarning(
            this, (cancelled_ ? u"Operazione annullata.\n\n"_s : u"Operazione interrotta.\n\n"_s) +
                      summary);
        return;
    }
    ShowInformation(this, summary);
    if (chkInvia_->isChecked())
        sendMails(written);
}

// One message per tenant, their receipts attached in archive order; the tenants without a known
// address are listed at the end, never guessed.
void MonthReceiptsWindow::sendMails(const QList<std::pair<ReceiptCardTexts, QString>>& written) {
    QStringList order;
    QHash<QString, QList<std::pair<ReceiptCardTexts, QString>>> byTenant;
    for (const auto& entry : written) {
        const QString key = tenantKey(entry.first);
        if (!byTenant.contains(key))
            order << key;
        byTenant[key].append(entry);
    }
    QStringList missing;
    int opened = 0;
    for (const QString& key : order) {
        const auto& entries = byTenant[key];
        const ReceiptCardTexts& first = entries.front().first;
        const TenantAddress address = FindTenantAddress(context_, first);
        if (!address.missing.isEmpty() || !IsMailAddress(address.address)) {
            missing << u"- %1: %2"_s.arg(tenantName(first),
                                         address.missing.isEmpty()
                                             ? u"l'indirizzo e-mail indicato non è valido."_s
                                             : address.missing);
            continue;
        }
        QList<ReceiptCardTexts> receipts;
        QStringList files;
        for (const auto& [texts, path] : entries) {
            receipts << texts;
            files << path;
        }
        if (!SendReceiptMail(this, address.address, MailTextsFor(receipts), files))
            return; // no mail program: told once, with the folder of the files
        ++opened;
    }
    QString report = u"Messaggi di posta elettronica preparati: %1."_s.arg(opened);
    if (!missing.isEmpty())
        report += u"\n\nConduttori senza un indirizzo e-mail noto (i loro file PDF sono nella "
                  u"cartella %1):\n%2"_s.arg(shown(folder_), missing.join(u'\n'));
    if (missing.isEmpty())
        ShowInformation(this, report);
    else
        ShowWarning(this, report);
}

} // namespace tavoredo
