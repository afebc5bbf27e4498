#include "receipts/accountantpackwindow.h"

#include "common/backupmoduleloader.h"
#include "common/packfiles.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "receipts/accountantpack.h"
#include "receipts/receiptrows.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

std::function<void()>& progressHook() {
    static std::function<void()> hook;
    return hook;
}

QString countOf(qsizetype n, const QString& one, const QString& many) {
    return u"%1 %2"_s.arg(n).arg(n == 1 ? one : many);
}

} // namespace

void AccountantPackWindow::setProgressHook(std::function<void()> hook) {
    progressHook() = std::move(hook);
}

AccountantPackWindow::AccountantPackWindow(const AppContext& context, const QString& year,
                                           QWidget* parent)
    : JobWindow(parent), context_(context), year_(year) {
    setObjectName(u"frmPacchettoCommercialista"_s);
    setWindowTitle(u"Pacchetto per il commercialista - anno %1"_s.arg(year));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    auto* intro = new QLabel(
        u"Il pacchetto raccoglie in un solo file ZIP le ricevute dell'anno in PDF, in una "
        u"cartella per ogni immobile, il foglio di calcolo dell'anno per immobile e conduttore "
        u"(affitto, ISTAT e altre voci, saldate e non saldate), il riepilogo di una pagina in "
        u"PDF con gli importi da riportare nel quadro dei redditi dei fabbricati e l'elenco "
        u"delle impronte SHA-256 di ogni file.\n\n"
        u"Le ricevute il cui conduttore non corrisponde a una sola scheda immobile sono "
        u"elencate sotto \"da verificare\"."_s,
        this);
    intro->setObjectName(u"lblSpiegazione"_s);
    intro->setWordWrap(true);
    intro->setMinimumWidth(520);
    layout->addWidget(intro);

    lblContenuto_ = new QLabel(this);
    lblContenuto_->setObjectName(u"lblContenuto"_s);
    lblContenuto_->setWordWrap(true);
    lblContenuto_->setFrameShape(QFrame::StyledPanel);
    lblContenuto_->setMargin(8);
    lblContenuto_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblContenuto_);

    auto* fileRow = new QHBoxLayout;
    auto* lblFile = new QLabel(u"File:"_s, this);
    txtFile_ = new QLineEdit(this);
    txtFile_->setObjectName(u"txtFile"_s);
    txtFile_->setMinimumWidth(420);
    txtFile_->setText(QDir::toNativeSeparators(
        QDir(context.programFolder).filePath(AccountantPackFileName(year))));
    lblFile->setBuddy(txtFile_);
    btnSfoglia_ = new QPushButton(u"Sfoglia..."_s, this);
    btnSfoglia_->setObjectName(u"btnSfoglia"_s);
    fileRow->addWidget(lblFile);
    fileRow->addWidget(txtFile_, 1);
    fileRow->addWidget(btnSfoglia_);
    layout->addLayout(fileRow);

    layout->addWidget(progress_.line());
    layout->addWidget(progress_.bar());

    cmdCrea_ = new QPushButton(u"Crea pacchetto"_s, this);
    cmdCrea_->setObjectName(u"cmdCrea"_s);
    cmdChiudi_ = new QPushButton(u"Chiudi"_s, this);
    cmdChiudi_->setObjectName(u"cmdChiudi"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCrea_);
    buttons->addStretch(1);
    buttons->addWidget(progress_.annulla());
    buttons->addWidget(cmdChiudi_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QPushButton* b : {btnSfoglia_, cmdCrea_, progress_.annulla(), cmdChiudi_})
        PressOnEnter(b);
    connect(btnSfoglia_, &QPushButton::clicked, this, &AccountantPackWindow::choosePath);
    connect(cmdCrea_, &QPushButton::clicked, this, &AccountantPackWindow::createPack);
    connect(progress_.annulla(), &QPushButton::clicked, this, &AccountantPackWindow::cancel);
    connect(cmdChiudi_, &QPushButton::clicked, this, &QDialog::reject);
    setBusy(false);
}

AccountantPackWindow::~AccountantPackWindow() = default;

void AccountantPackWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    readFigures();
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    cmdCrea_->setFocus(Qt::OtherFocusReason);
}

void AccountantPackWindow::readFigures() {
    try {
        figures_ = CollectAccountantFigures(context_.programFolder, year_);
    } catch (const ArchiveAccessError&) {
        figures_.reset();
        lblContenuto_->setText(u"Gli archivi non si possono leggere: il pacchetto non si può "
                               u"creare."_s);
        cmdCrea_->setEnabled(false);
        return;
    }
    const AccountantFigures& f = *figures_;
    QStringList lines{
        u"Anno %1: %2 nell'archivio %3."_s.arg(
            year_, countOf(f.receiptCount, u"ricevuta"_s, u"ricevute"_s),
            ReceiptArchiveName(year_)),
        u"Immobili con ricevute: %1; canone incassato € %2, non incassato € %3."_s.arg(
            QString::number(f.properties.size()), ItalianAmount(f.total.leaseRentPaid()),
            ItalianAmount(f.total.leaseRentUnpaid())),
        u"Da verificare: %1."_s.arg(countOf(f.toCheck.size(), u"ricevuta"_s, u"ricevute"_s))};
    lblContenuto_->setText(lines.join(u'\n'));
    cmdCrea_->setEnabled(true);
}

void AccountantPackWindow::choosePath() {
    const QString chosen = Dialogs::provider().saveFileName(
        this, u"Salva il pacchetto per il commercialista"_s,
        QDir::fromNativeSeparators(txtFile_->text().trimmed()), u"File ZIP (*.zip)"_s);
    if (chosen.isEmpty())
        return;
    QString path = chosen;
    if (!path.endsWith(u".zip"_s, Qt::CaseInsensitive))
        path += u".zip"_s;
    txtFile_->setText(QDir::toNativeSeparators(path));
}

void AccountantPackWindow::createPack() {
    if (!figures_ || job_)
        return;
    const QString path = QDir::fromNativeSeparators(txtFile_->text().trimmed());
    if (path.isEmpty() || QFileInfo(path).fileName().isEmpty()) {
        ShowWarning(this, u"Indicare il nome del file del pacchetto."_s);
        txtFile_->setFocus();
        return;
    }
    if (QFileInfo::exists(path) &&
        !AskQuestion(this,
                     u"Il file %1 esiste già.\n\r\n\rSostituirlo con il nuovo pacchetto?"_s.arg(
                         QDir::toNativeSeparators(path))))
        return;
    QString failure;
    const auto* operations = BackupModuleOperations<pack::Operations>(context_.files.backupModule,
                                                                      pack::kPackEntry, &failure);
    if (!operations) {
        ShowError(this,
                  u"Il pacchetto per il commercialista non è disponibile: %1."_s.arg(failure));
        return;
    }
    try {
        runJob(
            [&](const backup::Progress& progress) {
                WriteAccountantPack(*figures_, context_.programFolder, path, *operations, progress);
            },
            progressHook());
    } catch (const backup::Cancelled& cancelled) {
        ShowInformation(this, cancelled.message());
        return;
    } catch (const backup::BackupError& error) {
        ShowError(this, error.message());
        return;
    }
    ShowInformation(
        this, u"Il pacchetto per il commercialista è stato creato:\n%1\n\r\n\r%2 in "
              u"PDF, il foglio di calcolo, il riepilogo e l'elenco delle impronte "
              u"SHA-256."_s.arg(QDir::toNativeSeparators(path),
                                countOf(figures_->receiptCount, u"ricevuta"_s, u"ricevute"_s)));
}

void AccountantPackWindow::showProgress(const BackgroundJob::Report& report) {
    if (!job_ || job_->cancelRequested())
        return;
    progress_.show(u"Scrittura del pacchetto: %1 di %2 file"_s.arg(
                       QLocale(QLocale::Italian).toString(report.done),
                       QLocale(QLocale::Italian).toString(report.total)),
                   report.done, report.total);
}

void AccountantPackWindow::setBusy(bool busy) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdCrea_, cmdChiudi_, btnSfoglia_, txtFile_})
        w->setEnabled(!busy);
    progress_.setBusy(busy);
    if (!busy && figures_)
        cmdCrea_->setFocus(Qt::OtherFocusReason);
}

void ShowAccountantPackWindow(QWidget* parent, const AppContext& context, const QString& year) {
    AccountantPackWindow window(context, year, parent);
    window.exec();
}

} // namespace tavoredo
