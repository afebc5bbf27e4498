#include "platform/archiveexportwindow.h"

#include "common/archivegridmodel.h"
#include "platform/appcontext.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/exportdialog.h"
#include "platform/picturebutton.h"
#include "platform/theme.h"
#include "storage/recordfile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace tavoredo {

using namespace Qt::StringLiterals;

ArchiveExportWindow::ArchiveExportWindow(const AppContext& context,
                                         ArchiveExportDescription description,
                                         ArchiveGridModel* model, QWidget* parent)
    : QDialog(parent), context_(context), description_(std::move(description)), model_(model) {
    model_->setParent(this);
    setObjectName(description_.objectName);
    setWindowTitle(description_.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* heading = new QLabel(u"ESPORTAZIONE IN EXCEL"_s, this);
    heading->setObjectName(u"imgEsportazione"_s);
    heading->setMinimumSize(320, 55);
    heading->setMaximumSize(505, 55);
    heading->setAlignment(Qt::AlignCenter);
    ApplyTheme(heading);

    struct Command {
        QString name;
        QString picture;
        QSize size;
        QString hint;
    };
    const Command commands[] = {
        {u"cmdEsporta"_s,
         u":/pictures/esporta_excel.svg"_s,
         {49, 50},
         u"Esporta l'archivio in formato Microsoft Excel."_s},
        {u"cmdGuida"_s,
         u":/pictures/guida.svg"_s,
         {50, 55},
         u"Visualizza la pagina della guida sensibile al contesto."_s},
        {u"cmdEsci"_s, u":/pictures/esci.svg"_s, {40, 50}, u"Esci da questo ambiente di lavoro."_s},
    };
    panInfo_ = new QLabel(u"Esportazione archivio in Microsoft Excel."_s, this);
    panInfo_->setObjectName(u"panInfo"_s);
    panInfo_->setFrameShape(QFrame::StyledPanel);
    panInfo_->setMinimumHeight(24);

    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addStretch(1);
    QList<PictureButton*> buttons;
    for (const Command& command : commands) {
        auto* button = new PictureButton(command.name, command.picture, this);
        button->setPreferredSize(command.size);
        button->setFixedSize(command.size);
        button->setToolTip(command.hint);
        connect(button, &PictureButton::hovered, this,
                [this, hint = command.hint] { panInfo_->setText(hint); });
        top->addWidget(button, 0, Qt::AlignVCenter);
        buttons.append(button);
    }
    connect(buttons[0], &PictureButton::clicked, this, &ArchiveExportWindow::exportArchive);
    connect(buttons[1], &PictureButton::clicked, this,
            [this] { ShowHelp(this, context_, description_.help); });
    connect(buttons[2], &PictureButton::clicked, this, &QDialog::reject);

    grdRecords_ = new QTableView(this);
    grdRecords_->setObjectName(u"grdRecords"_s);
    grdRecords_->setModel(model_);
    grdRecords_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRecords_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRecords_->setWordWrap(false);
    grdRecords_->verticalHeader()->hide();
    // Fixed row heights keep a grid of 100,000 rows from measuring any of them.
    grdRecords_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRecords_->verticalHeader()->setDefaultSectionSize(21);
    grdRecords_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdRecords_->setAlternatingRowColors(description_.alternatingRows);
    for (int i = 0; i < description_.gridWidths.size(); ++i)
        grdRecords_->setColumnWidth(i, description_.gridWidths.at(i));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 6);
    layout->addLayout(top);
    layout->addWidget(grdRecords_, 1);
    layout->addWidget(panInfo_);

    FitToScreen(this, QSize(1000, 640), QSize(560, 320));

    // Moving over the window or the grid empties the information bar.
    for (QWidget* surface : {static_cast<QWidget*>(this), grdRecords_->viewport()}) {
        surface->setMouseTracking(true);
        surface->installEventFilter(this);
    }
}

ArchiveExportWindow::~ArchiveExportWindow() = default;

bool ArchiveExportWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove &&
        (watched == this || watched == grdRecords_->viewport()))
        panInfo_->clear();
    return QDialog::eventFilter(watched, event);
}

void ArchiveExportWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // An archive that cannot be read is said at once: an empty grid would pass for an empty
    // archive, and Esporta would replace an earlier file with one of titles only.
    if (!event->spontaneous() && !model_->load())
        ShowMessage(this, kArchiveAccessMessage);
}

void ArchiveExportWindow::exportArchive() {
    if (!model_->loaded()) {
        ShowMessage(this, kArchiveAccessMessage);
        return;
    }
    SpreadsheetExport job;
    job.fileName = description_.fileName;
    job.worksheetName = description_.worksheetName;
    job.columns = description_.fileColumns;
    // The grid's cells, streamed from the archive as the grid reads them.
    job.writeRows = [this](SpreadsheetWriter& writer) { return model_->writeRows(writer); };
    RunSpreadsheetExport(this, context_, job);
}

} // namespace tavoredo
