#include "receipts/receiptsummaries.h"

#include "common/archivehitsmodel.h"
#include "common/fixedwidthrow.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/helpwindows.h"
#include "platform/hitslist.h"
#include "platform/keyfilters.h"
#include "platform/listtools.h"
#include "platform/picturebutton.h"
#include "platform/theme.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptexport.h"
#include "receipts/receiptsearch.h"
#include "storage/recordfile.h"
#include "storage/windows1252.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <new>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

// An amount owed as the unpaid window shows it: "€ 1.234,56".
QString totalText(qint64 cents) {
    return u"€ "_s + ItalianAmount(cents);
}

QString infoText(int count) {
    return u"Il presente riepilogo contiene "_s + QString::number(count) + u" ricevute."_s;
}

// A label that opens the help when clicked.
class HelpLabel : public QLabel {
public:
    HelpLabel(const QString& text, QWidget* parent, std::function<void()> action)
        : QLabel(text, parent), action_(std::move(action)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            action_();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> action_;
};

struct PeriodTexts {
    QString objectName;
    QString caption;
    QString designTitle;
    QString choiceLine;
};

PeriodTexts textsOf(SummaryPeriod period) {
    switch (period) {
    case SummaryPeriod::Year:
        break;
    case SummaryPeriod::Month:
        return {u"frmRiepMensileRic"_s, u" Tavoredo 5.0 - Riepilogo mensile ricevute emesse"_s,
                u"Ricevute emesse nel mese."_s,
                u"Selezionare un mese dell'anno e premere Visualizza."_s};
    case SummaryPeriod::Quarter:
        return {u"frmRiepTrimestraleRic"_s,
                u" Tavoredo 5.0 - Riepilogo trimestrale ricevute emesse"_s,
                u"Ricevute emesse nel trimestre."_s,
                u"Selezionare un trimestre dell'anno e premere Visualizza."_s};
    }
    return {u"frmRiepAnnualeRic"_s,
            u" Tavoredo 5.0 - Riepilogo annuale ricevute emesse"_s,
            u"Ricevute emesse nell'anno solare."_s,
            {}};
}

} // namespace

// --- the shared list ---------------------------------------------------------------------------

ReceiptListWindow::ReceiptListWindow(ReceiptCard* card, QWidget* parent)
    : QDialog(parent), card_(card),
      hits_(new ArchiveHitsModel(ReceiptArchive(card ? card->archivePath() : QString()),
                                 ReceiptListRow(), this)) {}

ReceiptListWindow::~ReceiptListWindow() = default;

HitsList* ReceiptListWindow::buildList(int pointSize, bool informationWindow) {
    // Drawn in columns, so the total stays in view in a window narrower than the whole row.
    list_ = new HitsList(hits_, pointSize, informationWindow, ReceiptListColumns(), this);
    return list_;
}

void ReceiptListWindow::done(int result) {
    // The list gives its memory back as the window closes.
    hits_->clear();
    QDialog::done(result);
}

// --- summaries ---------------------------------------------------------------------------------

ReceiptSummaryWindow::ReceiptSummaryWindow(SummaryPeriod period, ReceiptCard* card, QWidget* parent)
    : ReceiptListWindow(card, parent), period_(period) {
    // The annual summary lists as it opens: the receipts are read while the window is made.
    if (period == SummaryPeriod::Year)
        startSummary(card ? card->year() : QString(), {});
    const PeriodTexts texts = textsOf(period);
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    ApplyTheme(this);

    lblAnno_ = NamedLabel(card ? card->year() : QString(), this, u"lblAnno"_s);
    lblAnno_->hide();

    // The pages are made inside the stack: a page made elsewhere and moved in would have the
    // style sheet worked out again for each of its widgets.
    panels_ = new QStackedWidget(this);
    panContainer_ = buildListPanel();
    if (period != SummaryPeriod::Year) {
        panSelezione_ = buildChoicePanel();
        panels_->addWidget(panSelezione_);
    }
    panels_->addWidget(panContainer_);
    panels_->setCurrentIndex(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panels_);
    FitToScreen(this, QSize(1100, 680), QSize(760, 460));
    setWindowState(Qt::WindowMaximized);
}

ReceiptSummaryWindow::~ReceiptSummaryWindow() = default;

QWidget* ReceiptSummaryWindow::buildChoicePanel() {
    auto* panel = new QWidget(panels_);
    panel->setObjectName(u"panSelezione"_s);
    auto* outer = new QVBoxLayout(panel);
    outer->addStretch(1);

    auto* box = new QFrame(panel);
    box->setObjectName(u"panScelta"_s);
    box->setFrameShape(QFrame::StyledPanel);
    box->setMaximumWidth(560);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);

    auto* icons = new QHBoxLayout;
    icons->addStretch(1);
    auto* icoGuida = FixedPicture(u"icoGuida"_s, u":/pictures/guida.svg"_s, {40, 44}, box);
    auto* icoEsci = FixedPicture(u"icoEsci"_s, u":/pictures/esci.svg"_s, {34, 42}, box);
    icoGuida->setToolTip(u"Visualizza la pagina della guida sensibile al contesto."_s);
    icoEsci->setToolTip(u"Esci da questo ambiente di lavoro."_s);
    icons->addWidget(icoGuida);
    icons->addWidget(icoEsci);
    layout->addLayout(icons);

    AddHelpLines(layout, {textsOf(period_).choiceLine}, box);
    cboSelezione_ = ChoiceBox(box, false);
    cboSelezione_->setObjectName(u"cboSelezione"_s);
    cboSelezione_->addItems(SummaryChoices(period_));
    cboSelezione_->setCurrentIndex(0);
    auto* btnVisualizza = DialogButton(u"Visualizza"_s, u"btnVisualizza"_s, box);
    auto* choice = new QHBoxLayout;
    choice->addWidget(cboSelezione_, 1);
    choice->addWidget(btnVisualizza);
    layout->addLayout(choice);
    OnEnter(cboSelezione_, [btnVisualizza] { btnVisualizza->click(); });

    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(box, 2);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(2);

    connect(btnVisualizza, &QPushButton::clicked, this, &ReceiptSummaryWindow::showSummary);
    connect(icoEsci, &PictureButton::clicked, this, &QDialog::reject);
    connect(icoGuida, &PictureButton::clicked, this, &ReceiptSummaryWindow::showHelp);
    return panel;
}

QWidget* ReceiptSummaryWindow::buildListPanel() {
    auto* panel = new QWidget(panels_);
    panel->setObjectName(u"panContainer"_s);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 12, 16, 0);
    layout->setSpacing(6);

    auto* heading = new QHBoxLayout;
    auto* label = new HelpLabel(u"Tipologia riepilogo:"_s, panel, [this] { showHelp(); });
    label->setObjectName(u"lblTipologia"_s);
    titTipologia_ = NamedLabel(textsOf(period_).designTitle, panel, u"titTipologia"_s);
    auto* imgGuida = FixedPicture(u"imgGuida"_s, u":/pictures/guida.svg"_s, {40, 44}, panel);
    imgGuida->setToolTip(u"Visualizza la pagina della guida sensibile al contesto."_s);
    connect(imgGuida, &PictureButton::clicked, this, &ReceiptSummaryWindow::showHelp);
    heading->addWidget(label);
    heading->addWidget(titTipologia_, 1);
    heading->addWidget(imgGuida);
    layout->addLayout(heading);

    layout->addWidget(buildList(12, true), 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(NamedLabel(u"TOTALE:"_s, panel, u"lblTotaleTitolo"_s));
    lblTotale_ = NamedLabel(u"0,00"_s, panel, u"lblTotale"_s);
    bottom->addWidget(lblTotale_);
    bottom->addStretch(1);
    auto* btnStampa = DialogButton(u"Stampa riepilogo"_s, u"btnStampa"_s, panel);
    auto* btnEsci = DialogButton(u"Esci"_s, u"btnEsci"_s, panel);
    bottom->addWidget(btnStampa);
    bottom->addWidget(btnEsci);
    layout->addLayout(bottom);
    connect(btnStampa, &QPushButton::clicked, this, &ReceiptSummaryWindow::printSummary);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::reject);

    panInfo_ = NamedLabel(infoText(0), panel, u"panInfo"_s);
    layout->addWidget(panInfo_);
    return panel;
}

void ReceiptSummaryWindow::setYear(const QString& year) {
    lblAnno_->setText(year);
}

QString ReceiptSummaryWindow::year() const {
    return lblAnno_->text();
}

void ReceiptSummaryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (period_ == SummaryPeriod::Year)
        buildSummary({});
    else
        cboSelezione_->setFocus();
}

void ReceiptSummaryWindow::showSummary() {
    buildSummary(cboSelezione_->currentText());
}

void ReceiptSummaryWindow::startSummary(const QString& year, const QString& choice) {
    hits_->clear();
    summary_ = std::make_shared<ReceiptSummary>(period_, year, choice);
    summaryYear_ = year;
    summaryChoice_ = choice;
    // Read in two parts at once, this thread reading the later one once the window waits for
    // the list; the later part's summary goes on from the earlier's.
    auto later = std::make_shared<ReceiptSummary>(period_, year, choice);
    later->keepTotals();
    hits_->startSearchInHalves(
        [summary = summary_](QByteArrayView image) { return summary->accept(image); },
        [later](QByteArrayView image) { return later->accept(image); },
        [summary = summary_, later] { return summary->takeLater(*later); });
}

void ReceiptSummaryWindow::buildSummary(const QString& choice) {
    list_->resetFind();
    lblTotale_->setText(u"0,00"_s);
    // The year may have been set since the window began reading.
    if (!hits_->searching() || summaryYear_ != year() || summaryChoice_ != choice)
        startSummary(year(), choice);
    // The list's page made ready while the receipts are read.
    PreparePage(panels_, panContainer_);

    bool failed = false;
    try {
        hits_->finishSearch();
    } catch (const ArchiveAccessError&) {
        failed = true;
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    const ReceiptSummary& summary = *summary_;
    if (summary.sawDate())
        titTipologia_->setText(SummaryTitle(period_, year(), TrimControl(choice)));
    if (failed || summary.stopped()) {
        // The rows listed until then stay, with the running sum and no currency sign. A total
        // that is not a number stops the summary there as it always has; an archive that cannot
        // be read is said, since an empty list would pass for a year without receipts.
        lblTotale_->setText(summary.sumText());
        if (failed)
            ShowMessage(this, kArchiveAccessMessage);
        return;
    }
    lblTotale_->setText(u"€ "_s + summary.sumText());
    panInfo_->setText(infoText(hits_->rowCount()));
    panels_->setCurrentWidget(panContainer_);
    list_->findBox()->setFocus();
}

void ReceiptSummaryWindow::printSummary() {
    try {
        QStringList lines = ListRows(*hits_);
        lines.append(QString(26, u'-'));
        lines.append(u"TOTALE:       "_s + lblTotale_->text());
        PrintList(this, u"Tipologia riepilogo: "_s + TrimControl(titTipologia_->text()), lines);
    } catch (const std::bad_alloc&) {
        ShowMessage(this, kArchiveAccessMessage);
    }
}

void ReceiptSummaryWindow::showHelp() {
    if (card_)
        ShowHelp(this, card_->context(), HelpTopic::Summaries);
}

// --- unpaid receipts ---------------------------------------------------------------------------

UnpaidReceiptsWindow::UnpaidReceiptsWindow(ReceiptCard* card, QWidget* parent)
    : ReceiptListWindow(card, parent) {
    // It lists as it opens: the receipts are read while the window is made.
    startUnpaid();
    setObjectName(u"frmSospeseRic"_s);
    setWindowTitle(u"Riepilogo ricevute non saldate"_s);
    // Centred, fixed size, no title-bar buttons: Chiudi closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(6);

    auto* heading = NamedLabel(u"RICEVUTE NON SALDATE"_s, this, u"imgSospese"_s);
    heading->setAlignment(Qt::AlignCenter);
    heading->setMinimumHeight(48);
    ApplyTheme(heading);
    layout->addWidget(heading);

    layout->addWidget(buildList(11, false), 2);
    list_->onPick([this] { pickSelectedRow(); });
    layout->addWidget(NamedLabel(
        u"Per richiamare i dati di una scheda, selezionarla con un doppio clic."_s, this));

    // What is owed: each tenant's part, then the whole.
    layout->addSpacing(4);
    layout->addWidget(NamedLabel(u"Dovuto per conduttore:"_s, this, u"lblDovuto"_s));
    lstConduttori_ = new QTreeWidget(this);
    lstConduttori_->setObjectName(u"lstConduttori"_s);
    lstConduttori_->setColumnCount(4);
    lstConduttori_->setHeaderLabels(
        {u"Conduttore"_s, u"Codice fiscale"_s, u"Ricevute"_s, u"Dovuto"_s});
    lstConduttori_->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lstConduttori_->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    lstConduttori_->setRootIsDecorated(false);
    lstConduttori_->setIndentation(0);
    lstConduttori_->setUniformRowHeights(true);
    lstConduttori_->setSelectionMode(QAbstractItemView::NoSelection);
    lstConduttori_->setFocusPolicy(Qt::NoFocus);
    QHeaderView* header = lstConduttori_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column : {1, 2, 3})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(lstConduttori_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(NamedLabel(u"TOTALE DOVUTO:"_s, this, u"lblTotaleTitolo"_s));
    lblTotale_ = NamedLabel(totalText(0), this, u"lblTotale"_s);
    QFont bold = lblTotale_->font();
    bold.setBold(true);
    lblTotale_->setFont(bold);
    bottom->addWidget(lblTotale_);
    bottom->addStretch(1);
    auto* btnChiudi = DialogButton(u"Chiudi"_s, u"btnChiudi"_s, this);
    auto* btnStampa = DialogButton(u"Stampa"_s, u"btnStampa"_s, this);
    bottom->addWidget(btnChiudi);
    bottom->addWidget(btnStampa);
    layout->addLayout(bottom);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, [this] {
        try {
            PrintList(this, u"Riepilogo ricevute non saldate"_s,
                      ListRows(*hits_) + totals_->reportLines());
        } catch (const std::bad_alloc&) {
            ShowMessage(this, kArchiveAccessMessage);
        }
    });
    // Fits, with its title bar, a 1366 x 768 screen at 125 % (1093 x 614 logical pixels), wide
    // enough there for the rows' columns to keep the total in view.
    setFixedSize(1060, 560);
}

UnpaidReceiptsWindow::~UnpaidReceiptsWindow() = default;

void UnpaidReceiptsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        listUnpaid();
}

void UnpaidReceiptsWindow::startUnpaid() {
    hits_->clear();
    totals_ = std::make_shared<UnpaidTotals>();
    // Read in two parts at once, this thread reading the later one once the window waits for
    // the list; the later part's totals are added to the earlier's.
    auto later = std::make_shared<UnpaidTotals>();
    const auto unpaid = [](UnpaidTotals& totals, QByteArrayView image) {
        if (!IsUnpaidReceipt(image))
            return false;
        totals.add(image);
        return true;
    };
    hits_->startSearchInHalves(
        [unpaid, totals = totals_](QByteArrayView image) { return unpaid(*totals, image); },
        [unpaid, later](QByteArrayView image) { return unpaid(*later, image); },
        [totals = totals_, later] {
            totals->addLater(*later);
            return true;
        });
}

void UnpaidReceiptsWindow::listUnpaid() {
    list_->resetFind();
    if (!hits_->searching())
        startUnpaid();
    try {
        hits_->finishSearch();
    } catch (const ArchiveAccessError&) {
        // An empty list would pass for a year without unpaid receipts.
        ShowMessage(this, kArchiveAccessMessage);
    } catch (const std::bad_alloc&) {
        ShowMessage(this, kArchiveAccessMessage);
    }
    // What the rows listed come to, also when the archive failed part way.
    showTotals();
    list_->findBox()->setFocus();
}

void UnpaidReceiptsWindow::showTotals() {
    lstConduttori_->clear();
    for (const UnpaidTotals::Tenant& tenant : totals_->tenants()) {
        auto* item = new QTreeWidgetItem(lstConduttori_, {tenant.name, tenant.taxCode,
                                                          QString::number(tenant.receipts),
                                                          totalText(tenant.cents)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    lblTotale_->setText(totalText(totals_->cents()));
}

void UnpaidReceiptsWindow::pickSelectedRow() {
    // Only listed receipts are candidates, so a paid receipt is never picked from this list.
    list_->loadSelected([this](const QByteArray& image, qint64 position) {
        pick_ = PickedRecord{image, position};
    });
    accept();
}

// --- opening -----------------------------------------------------------------------------------

bool OpenReceiptListWindow(ReceiptCard* card, QStringView command) {
    if (command == u"cmdTrova") {
        OpenReceiptSearch(card);
    } else if (command == u"cmdSospese") {
        UnpaidReceiptsWindow window(card, card);
        window.exec();
        if (const std::optional<PickedRecord>& pick = window.pick())
            card->loadRecord(pick->image, pick->position);
    } else if (command == u"cmdEsporta") {
        OpenReceiptExport(card);
    } else if (command == u"cmdRiepAnnuale" || command == u"cmdRiepMensile" ||
               command == u"cmdRiepTrimestrale") {
        const SummaryPeriod period = command == u"cmdRiepAnnuale"   ? SummaryPeriod::Year
                                     : command == u"cmdRiepMensile" ? SummaryPeriod::Month
                                                                    : SummaryPeriod::Quarter;
        ReceiptSummaryWindow window(period, card, card);
        window.setYear(card->year());
        window.exec();
    } else {
        return false;
    }
    return true;
}

} // namespace tavoredo
