#include "app/backupwindow.h"

#include "common/backupmoduleloader.h"

#include "common/backup.h"
#include "common/clock.h"
#include "common/programfiles.h"
#include "platform/backgroundjob.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/picturebutton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
const QString kProgramVersion = u"5.0"_s;
const QString kFilter = u"Copia di sicurezza (*.zip)"_s;

std::function<void()>& progressHook() {
    static std::function<void()> hook;
    return hook;
}

// An amount of data as the progress line shows it: whole kilobytes below a megabyte, megabytes
// with one decimal (and the decimal comma) above.
QString dataSize(qint64 bytes) {
    constexpr qint64 kMegabyte = 1 << 20;
    if (bytes < kMegabyte)
        return u"%1 KB"_s.arg((bytes + 1023) / 1024);
    return u"%1 MB"_s.arg(
        QString::number(static_cast<double>(bytes) / kMegabyte, 'f', 1).replace(u'.', u','));
}

QString count(qint64 n, const QString& one, const QString& many) {
    return u"%1 %2"_s.arg(n).arg(n == 1 ? one : many);
}

// The backup module, or nullptr after telling the user why it is missing.
const backup::Operations* operationsOrWarn(const AppContext& context, QWidget* parent) {
    QString failure;
    const auto* operations = BackupModuleOperations<backup::Operations>(
        context.files.backupModule, backup::kModuleEntry, &failure);
    if (!operations)
        ShowError(parent, u"La copia di sicurezza non è disponibile: %1."_s.arg(failure));
    return operations;
}

// One line of a list of files, in the words of the screens that use them.
QString describe(const backup::FileEntry& f) {
    const QString name = f.name;
    if (name == u"Immobili.pro")
        return u"Archivio immobili (%1): %2"_s.arg(name,
                                                   count(f.records, u"scheda"_s, u"schede"_s));
    if (name == u"F24_ELIDE.pro")
        return u"Versamenti F24 ELIDE (%1): %2"_s.arg(name,
                                                      count(f.records, u"modello"_s, u"modelli"_s));
    if (f.recordSize > 0)
        return u"Ricevute d'affitto dell'anno %1 (%2): %3"_s.arg(
            name.left(4), name, count(f.records, u"ricevuta"_s, u"ricevute"_s));
    if (name == QLatin1StringView(kNumberingFile))
        return u"Numerazione delle ricevute (%1)"_s.arg(name);
    if (name == QLatin1StringView(kLogoFile))
        return u"Logo della ditta (%1)"_s.arg(name);
    return u"Password di accesso (%1)"_s.arg(name);
}

// A line per file; with groupYears, many years of receipts take one line, so the window keeps
// its height on a small display.
QString describeAll(const QList<backup::FileEntry>& files, bool groupYears = false) {
    QList<backup::FileEntry> years;
    for (const backup::FileEntry& f : files)
        if (f.name.endsWith(u".ric"))
            years << f;
    groupYears = groupYears && years.size() > 4;
    QStringList lines;
    for (const backup::FileEntry& f : files) {
        if (!groupYears || !f.name.endsWith(u".ric"))
            lines << u"- "_s + describe(f);
        else if (f.name == years.first().name) {
            qint64 receipts = 0;
            for (const backup::FileEntry& y : years)
                receipts += y.records;
            lines << u"- Ricevute d'affitto di %1 anni, dal %2 al %3: %4"_s.arg(
                QString::number(years.size()), years.first().name.left(4),
                years.last().name.left(4), count(receipts, u"ricevuta"_s, u"ricevute"_s));
        }
    }
    return lines.join(u'\n');
}
} // namespace

bool LoadBackupModule(const AppContext& context, QString* loadedFrom, QString* failure) {
    return BackupModuleOperations<backup::Operations>(
               context.files.backupModule, backup::kModuleEntry, failure, loadedFrom) != nullptr;
}

void BackupWindow::setProgressHook(std::function<void()> hook) {
    progressHook() = std::move(hook);
}

BackupWindow::BackupWindow(const AppContext& context, QWidget* parent)
    : JobWindow(parent), context_(context) {
    setObjectName(u"TfrmCopiaSicurezza"_s);
    setWindowTitle(u"Copia di sicurezza degli archivi"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);

    auto* top = new QHBoxLayout;
    auto* picture = new PictureButton(u"imgCopia"_s, u":/pictures/copia.svg"_s, this);
    picture->setDecorative();
    picture->setFixedSize(48, 48);
    auto* text = new QVBoxLayout;
    auto* intro = new QLabel(
        u"La copia di sicurezza raccoglie in un solo file ZIP l'archivio immobili, i versamenti "
        u"F24 ELIDE, le ricevute d'affitto di ogni anno, la numerazione delle ricevute, il logo "
        u"della ditta e la password di accesso. Ogni copia viene riletta e controllata prima di "
        u"dichiararla completata.\n\n"
        u"Conservare la copia fuori dal computer (chiavetta, disco esterno): un guasto del disco "
        u"non la perderà insieme agli archivi."_s,
        this);
    intro->setObjectName(u"lblSpiegazione"_s);
    intro->setWordWrap(true);
    intro->setMinimumWidth(460);
    // The attachments are files anywhere on the disk that a card only names.
    auto* attachments = new QLabel(
        u"I file allegati alle schede degli immobili non fanno parte della copia: restano dove "
        u"sono e vanno salvati a parte."_s,
        this);
    attachments->setObjectName(u"lblAllegati"_s);
    attachments->setWordWrap(true);
    text->addWidget(intro);
    text->addWidget(attachments);
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    layout->addLayout(top);

    lblContenuto_ = new QLabel(this);
    lblContenuto_->setObjectName(u"lblContenuto"_s);
    lblContenuto_->setWordWrap(true);
    lblContenuto_->setFrameShape(QFrame::StyledPanel);
    lblContenuto_->setMargin(8);
    lblContenuto_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblContenuto_);

    // Shown while a copy, a check or a restore runs.
    layout->addWidget(progress_.line());
    layout->addWidget(progress_.bar());

    cmdCrea_ = new QPushButton(u"Crea copia..."_s, this);
    cmdCrea_->setObjectName(u"cmdCrea"_s);
    cmdRipristina_ = new QPushButton(u"Ripristina..."_s, this);
    cmdRipristina_->setObjectName(u"cmdRipristina"_s);
    cmdChiudi_ = new QPushButton(u"Chiudi"_s, this);
    cmdChiudi_->setObjectName(u"cmdChiudi"_s);
    cmdCrea_->setToolTip(u"Scrive tutti gli archivi in un file ZIP e lo controlla"_s);
    cmdRipristina_->setToolTip(
        u"Controlla un file di copia e ne rimette gli archivi nella cartella del programma"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCrea_);
    buttons->addWidget(cmdRipristina_);
    buttons->addStretch(1);
    buttons->addWidget(progress_.annulla());
    buttons->addWidget(cmdChiudi_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QPushButton* b : {cmdCrea_, cmdRipristina_, progress_.annulla(), cmdChiudi_})
        PressOnEnter(b);
    connect(cmdCrea_, &QPushButton::clicked, this, &BackupWindow::createBackup);
    connect(cmdRipristina_, &QPushButton::clicked, this, &BackupWindow::restoreFromBackup);
    connect(progress_.annulla(), &QPushButton::clicked, this, &BackupWindow::cancel);
    connect(cmdChiudi_, &QPushButton::clicked, this, &QDialog::reject);
    setBusy(false);
}

void BackupWindow::runInBackground(const std::function<void(const backup::Progress&)>& work) {
    runJob(work, progressHook());
}

void BackupWindow::setBusy(bool busy) {
    for (QPushButton* b : {cmdCrea_, cmdRipristina_, cmdChiudi_})
        b->setEnabled(!busy);
    progress_.setBusy(busy);
    if (!busy)
        cmdCrea_->setFocus(Qt::OtherFocusReason);
}

void BackupWindow::showProgress(const BackgroundJob::Report& report) {
    if (!job_)
        return;
    using Step = backup::Progress::Step;
    const Step step = report.step;
    const qint64 done = report.done;
    const qint64 total = report.total;
    if (job_->cancelRequested())
        return; // the line says it is being stopped
    if (step == Step::Replacing) {
        // A few renames that must all happen: no longer stopped, and too quick to measure.
        progress_.showUnstoppable(u"Sostituzione degli archivi in corso..."_s);
        return;
    }
    const QString what = step == Step::Writing    ? u"Scrittura della copia"_s
                         : step == Step::Checking ? u"Controllo della copia"_s
                                                  : u"Estrazione degli archivi dalla copia"_s;
    progress_.show(u"%1: %2 di %3"_s.arg(what, dataSize(done), dataSize(total)), done, total);
}

void BackupWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    showFolderContents();
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    cmdCrea_->setFocus(Qt::OtherFocusReason);
}

void BackupWindow::showFolderContents() {
    QList<backup::FileEntry> files;
    const QDir folder(context_.programFolder);
    for (const QString& name : backup::FilesToBackUp(context_.programFolder)) {
        backup::FileEntry f{
            name, QFileInfo(folder.filePath(name)).size(), {}, backup::RecordSizeOf(name), 0, {}};
        if (f.recordSize > 0)
            f.records = f.size / f.recordSize;
        files << f;
    }
    lblContenuto_->setText(files.isEmpty()
                               ? u"Nella cartella del programma non c'è ancora nessun archivio."_s
                               : u"Nella cartella del programma:\n"_s + describeAll(files, true));
}

void BackupWindow::createBackup() {
    if (backup::FilesToBackUp(context_.programFolder).isEmpty()) {
        ShowWarning(this, u"Nella cartella del programma non c'è ancora nessun archivio da "
                          u"copiare."_s);
        return;
    }
    const QString proposed =
        QDir(QDir::homePath())
            .filePath(u"Tavoredo-copia-%1.zip"_s.arg(Clock::today().toString(u"yyyy-MM-dd"_s)));
    QString path =
        Dialogs::provider().saveFileName(this, u"Crea copia di sicurezza"_s, proposed, kFilter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(u".zip"_s, Qt::CaseInsensitive))
        path += u".zip"_s;
    const backup::Operations* operations = operationsOrWarn(context_, this);
    if (!operations)
        return;
    backup::Manifest manifest;
    const QDateTime now = Clock::now();
    try {
        runInBackground([&](const backup::Progress& progress) {
            manifest =
                operations->create(context_.programFolder, path, kProgramVersion, now, progress);
        });
    } catch (const backup::Cancelled& cancelled) {
        ShowInformation(this, cancelled.message());
        return;
    } catch (const backup::BackupError& error) {
        ShowError(this, error.message());
        return;
    }
    ShowInformation(this, u"Copia di sicurezza completata.\n\r\n\r"
                          u"Il file %1 contiene:\n%2"_s.arg(QDir::toNativeSeparators(path),
                                                            describeAll(manifest.files)));
}

void BackupWindow::restoreFromBackup() {
    const QString path = Dialogs::provider().openFileName(this, u"Ripristina copia di sicurezza"_s,
                                                          QDir::homePath(), kFilter);
    if (path.isEmpty())
        return;
    const backup::Operations* operations = operationsOrWarn(context_, this);
    if (!operations)
        return;
    backup::Manifest manifest;
    try {
        runInBackground([&](const backup::Progress& progress) {
            manifest = operations->check(path, progress);
        });
    } catch (const backup::Cancelled& cancelled) {
        ShowInformation(this, cancelled.message());
        return;
    } catch (const backup::BackupError& error) {
        ShowError(this, error.message());
        return;
    }
    const QDateTime now = Clock::now();
    const QString question =
        u"Il file contiene la copia di sicurezza del %1 alle %2 (Tavoredo %3):\n%4\n\r\n\r"
        u"Gli archivi attuali saranno spostati nella cartella \"%5\" all'interno della cartella "
        u"del programma e sostituiti da quelli della copia.%6\n\r\n\r"
        u"Procedere con il ripristino?"_s.arg(
            manifest.created.toString(u"dd/MM/yyyy"_s), manifest.created.toString(u"hh:mm"_s),
            manifest.programVersion,
            manifest.files.isEmpty() ? u"- nessun archivio"_s : describeAll(manifest.files),
            backup::SavedFilesFolderName(now),
            manifest.find(kPasswordFileName.toString())
                ? u"\n\r\n\rLa password di accesso tornerà quella in uso al momento della copia."_s
                : QString());
    if (!AskQuestion(this, question))
        return;
    QString saved;
    try {
        runInBackground([&](const backup::Progress& progress) {
            saved = operations->restore(context_.programFolder, path, manifest, now, {}, progress);
        });
    } catch (const backup::Cancelled& cancelled) {
        ShowInformation(this, cancelled.message());
        return;
    } catch (const backup::BackupError& error) {
        showFolderContents();
        ShowError(this, error.message());
        return;
    }
    showFolderContents();
    ShowInformation(this, u"Ripristino completato.\n\r\n\r"
                          u"Gli archivi presenti prima del ripristino sono conservati nella "
                          u"cartella \"%1\" all'interno della cartella del programma."_s.arg(
                              QFileInfo(saved).fileName()));
}

void ShowBackupWindow(QWidget* parent, const AppContext& context) {
    BackupWindow window(context, parent);
    window.exec();
}

} // namespace tavoredo
