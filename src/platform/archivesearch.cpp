#include "platform/archivesearch.h"

#include "common/archivehitsmodel.h"
#include "common/fixedwidthrow.h"
#include "common/recordmatcher.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/highlightframe.h"
#include "platform/hitslist.h"
#include "platform/keyfilters.h"
#include "platform/listtools.h"
#include "platform/theme.h"
#include "storage/recordfile.h"
#include "storage/recordlayout.h"
#include "storage/windows1252.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <new>

namespace tavoredo {

using namespace Qt::StringLiterals;

ArchiveSearchWindow::ArchiveSearchWindow(const SearchDescription& description, QWidget* parent)
    : QDialog(parent), description_(description) {
    setObjectName(description.objectName);
    setWindowTitle(description.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lblMemory_ = NamedLabel({}, this, u"lblMemory"_s);
    lblMemory_->hide();

    panels_ = new QStackedWidget(this);
    panAvvio_ = buildCriteriaPanel();
    panContainer_ = buildResultsPanel();
    panels_->addWidget(panAvvio_);
    panels_->addWidget(panContainer_);
    panels_->setCurrentWidget(panAvvio_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panels_);
    FitToScreen(this, QSize(900, 640), QSize(640, 400));
}

ArchiveSearchWindow::~ArchiveSearchWindow() = default;

QWidget* ArchiveSearchWindow::buildCriteriaPanel() {
    auto* panel = new QWidget(panels_);
    panel->setObjectName(u"panAvvio"_s);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(28, 22, 28, 18);
    layout->setSpacing(6);
    AddHelpLines(layout,
                 {u"Immettere nei campi prescelti una o più parole consecutive presenti nelle "
                  u"schede da trovare e premere il pulsante Cerca."_s,
                  u"Lasciare in bianco tutti gli altri campi."_s,
                  u"Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."_s},
                 panel);
    layout->addSpacing(14);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    for (const SearchCriterion& criterion : description_.criteria) {
        const int row = int(criteria_.size());
        auto* box = new QLineEdit(panel);
        box->setObjectName(QString(criterion.box));
        auto* label = NamedLabel(QString(criterion.label), panel);
        label->setBuddy(box);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(box, row, 1);
        criteria_.append(box);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    for (qsizetype i = 0; i < criteria_.size(); ++i) {
        QLineEdit* next = criteria_.at((i + 1) % criteria_.size());
        OnEnter(criteria_.at(i), [next] { next->setFocus(); });
        const QLatin1StringView frame = description_.criteria[std::size_t(i)].frame;
        AttachHighlightFrame(criteria_.at(i), frame.isEmpty()
                                                  ? u"eff"_s + criteria_.at(i)->objectName().mid(3)
                                                  : QString(frame));
    }

    layout->addStretch(1);
    lblAttendere_ =
        NamedLabel(u"Ricerca schede in corso. Attendere..."_s, panel, u"lblAttendere"_s);
    QFont italic = lblAttendere_->font();
    italic.setItalic(true);
    lblAttendere_->setFont(italic);
    lblAttendere_->hide();
    lblConta_ = NamedLabel(u"0"_s, panel, u"lblConta"_s);
    lblConta_->hide();

    auto* btnAnnulla = DialogButton(u"Chiudi"_s, u"btnAnnulla"_s, panel);
    auto* btnCerca = DialogButton(u"Cerca"_s, u"btnCerca"_s, panel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblAttendere_);
    buttons->addStretch(1);
    buttons->addWidget(btnAnnulla);
    buttons->addWidget(btnCerca);
    layout->addLayout(buttons);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Enter goes from criterion to criterion, so the search has a key of its own.
    BindKey(btnCerca, Qt::CTRL | Qt::Key_Return);
    // The wait label shows as soon as the button goes down, before the archive is read.
    connect(btnCerca, &QPushButton::pressed, this, [this] {
        lblAttendere_->show();
        lblAttendere_->repaint();
    });
    connect(btnCerca, &QPushButton::clicked, this, &ArchiveSearchWindow::runSearch);
    return panel;
}

QWidget* ArchiveSearchWindow::buildResultsPanel() {
    auto* panel = new QWidget(panels_);
    panel->setObjectName(u"panContainer"_s);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(6);

    auto* heading = NamedLabel(u"RISULTATI DI RICERCA"_s, panel, u"imgRisultati"_s);
    heading->setAlignment(Qt::AlignCenter);
    heading->setMinimumHeight(53);
    ApplyTheme(heading);
    layout->addWidget(heading);

    hits_ = new ArchiveHitsModel(description_.source(), *description_.row, this);
    list_ = new HitsList(hits_, 11, false, panel);
    list_->onPick([this] { pickSelectedRow(); });
    layout->addWidget(list_, 1);

    layout->addWidget(NamedLabel(
        u"Per richiamare i dati di una scheda, selezionarla con un doppio clic."_s, panel));

    lblTrovate_ = NamedLabel(u"Il presente elenco contiene 0 schede."_s, panel, u"lblTrovate"_s);
    auto* btnChiudi = DialogButton(u"Chiudi"_s, u"btnChiudi"_s, panel);
    auto* btnStampa = DialogButton(u"Stampa"_s, u"btnStampa"_s, panel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTrovate_);
    bottom->addStretch(1);
    bottom->addWidget(btnChiudi);
    bottom->addWidget(btnStampa);
    layout->addLayout(bottom);

    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &ArchiveSearchWindow::printList);
    BindKey(btnStampa, Qt::CTRL | Qt::Key_P);
    return panel;
}

void ArchiveSearchWindow::setCallerTag(const QString& tag) {
    lblMemory_->setText(tag);
}

void ArchiveSearchWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    list_->resetFind();
    if (panels_->currentWidget() == panAvvio_)
        criteria_.first()->setFocus();
}

void ArchiveSearchWindow::runSearch() {
    // A criterion takes part when it holds more than blanks, and is then compared as typed.
    RecordMatcher matcher;
    for (QLineEdit* box : std::as_const(criteria_))
        matcher.addCriterion(*description_.layout, description_.layout->indexOf(box->objectName()),
                             box->text());
    lblConta_->setText(QString::number(matcher.criterionCount()));

    bool failed = false;
    try {
        hits_->search(matcher);
    } catch (const ArchiveAccessError&) {
        failed = true;
    } catch (const std::bad_alloc&) {
        // A huge archive whose list does not fit in memory: reported as an archive that could
        // not be read, and the cards found until then stay listed.
        failed = true;
    }
    if (failed) {
        // The criteria stay on screen; the wait label would otherwise claim a search still runs.
        lblAttendere_->hide();
        ShowMessage(this, kArchiveAccessMessage);
        return;
    }

    lblTrovate_->setText(u"Il presente riepilogo contiene "_s + QString::number(hits_->rowCount()) +
                         u" schede."_s);
    panels_->setCurrentWidget(panContainer_);
    list_->findBox()->clear();
    list_->findBox()->setFocus();
}

void ArchiveSearchWindow::printList() {
    try {
        PrintList(this, description_.reportTitle, *hits_);
    } catch (const std::bad_alloc&) {
        ShowMessage(this, kArchiveAccessMessage);
    }
}

void ArchiveSearchWindow::pickSelectedRow() {
    const QString tag = TrimControl(lblMemory_->text());
    if (description_.callerTags.isEmpty() || description_.callerTags.contains(tag))
        list_->loadSelected([this](const QByteArray& image, qint64 position) {
            pick_ = PickedRecord{image, position};
        });
    accept();
}

void ArchiveSearchWindow::done(int result) {
    hits_->clear();
    lblAttendere_->hide();
    QDialog::done(result);
}

} // namespace tavoredo
