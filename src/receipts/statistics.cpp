#include "receipts/statistics.h"

#include "common/clock.h"
#include "common/helpers.h"
#include "platform/dialogs.h"
#include "platform/helpwindows.h"
#include "platform/keyfilters.h"
#include "platform/picturebutton.h"
#include "platform/theme.h"
#include "receipts/incomechart.h"
#include "receipts/incometotals.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
const QString kYearWarning = u"Attenzione: indicare l'anno solare utilizzando quattro cifre."_s;
const QString kInfoResting = u"Grafico statistico degli incassi annuali."_s;
const QString kPrintQuestion = u"Si vuole stampare il presente grafico statistico?"_s;

QFont sized(QFont font, int points, bool bold = false) {
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}
} // namespace

struct StatisticsScreen::Private {
    explicit Private(const AppContext& appContext) : context(appContext) {}

    const AppContext& context;
    QStackedLayout* pages = nullptr;
    QWidget* panAvvio = nullptr;
    QWidget* panContainer = nullptr;
    QLineEdit* txtAnno = nullptr;
    QPushButton* btnApri = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblTitolo = nullptr;
    QLabel* panInfo = nullptr;
    IncomeChart* chart = nullptr;
    QPushButton* btnBarre = nullptr;
    QList<QLabel*> monthLabels; // memGennaio ... memDicembre
    QHash<QObject*, QString> hints;
};

StatisticsScreen::StatisticsScreen(const AppContext& context, QWidget* parent)
    : MainScreen(u"TfrmStatisticheRic"_s, u" Tavoredo 5.0 - Statistiche ricevute emesse"_s, parent),
      d(std::make_unique<Private>(context)) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xF9));
    setPalette(pal);

    d->lblFile = new QLabel(this);
    d->lblFile->setObjectName(u"lblFile"_s);
    d->lblFile->hide();
    for (const IncomeMonth& month : kIncomeMonths) {
        auto* label = new QLabel(u"0"_s, this);
        label->setObjectName(QString::fromUtf16(month.memo));
        label->hide();
        d->monthLabels.append(label);
    }

    d->pages = new QStackedLayout(this);

    // The year page.
    d->panAvvio = new QWidget(this);
    d->panAvvio->setObjectName(u"panAvvio"_s);
    auto* start = new QVBoxLayout(d->panAvvio);
    start->setContentsMargins(32, 24, 32, 24);
    auto* header = new PictureButton(u"imgHeader"_s, u":/pictures/header.svg"_s, d->panAvvio);
    header->setDecorative();
    header->setPreferredSize(QSize(1200, 140));
    header->setMinimumSize(600, 70);
    header->setMaximumHeight(140);
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(header, 1);
    auto* imgGuida = new PictureButton(u"imgGuida"_s, u":/pictures/guida.svg"_s, d->panAvvio);
    imgGuida->setFixedSize(48, 48);
    topRow->addWidget(imgGuida, 0, Qt::AlignTop);
    start->addLayout(topRow);
    start->addStretch(1);

    auto* yearBox = new QWidget(d->panAvvio);
    yearBox->setObjectName(u"panAnno"_s);
    auto* yearColumn = new QVBoxLayout(yearBox);
    yearColumn->setSpacing(16);
    auto* picture = new PictureButton(u"imgGrafico"_s, u":/pictures/grafico.svg"_s, yearBox);
    picture->setDecorative();
    picture->setFixedSize(96, 96);
    yearColumn->addWidget(picture, 0, Qt::AlignHCenter);
    auto* lblApri = new QLabel(u"Indicare l'anno solare e premere Apri."_s, yearBox);
    lblApri->setObjectName(u"lblApri"_s);
    lblApri->setFont(sized(lblApri->font(), 14));
    yearColumn->addWidget(lblApri, 0, Qt::AlignHCenter);
    auto* yearRow = new QHBoxLayout;
    yearRow->addStretch(1);
    d->txtAnno = new QLineEdit(yearBox);
    d->txtAnno->setObjectName(u"txtAnno"_s);
    d->txtAnno->setMaxLength(4);
    d->txtAnno->setAlignment(Qt::AlignCenter);
    d->txtAnno->setFixedWidth(110);
    d->txtAnno->setFont(sized(d->txtAnno->font(), 16));
    d->btnApri = new QPushButton(u"Apri"_s, yearBox);
    d->btnApri->setObjectName(u"btnApri"_s);
    d->btnApri->setMinimumWidth(110);
    d->btnApri->setMinimumHeight(d->txtAnno->sizeHint().height());
    d->btnApri->setFont(sized(d->btnApri->font(), 12));
    // Enter in the year box moves here; a second Enter opens, as on any focused button.
    d->btnApri->setAutoDefault(true);
    yearRow->addWidget(d->txtAnno);
    yearRow->addSpacing(12);
    yearRow->addWidget(d->btnApri);
    yearRow->addStretch(1);
    yearColumn->addLayout(yearRow);
    start->addWidget(yearBox, 0, Qt::AlignHCenter);
    start->addStretch(2);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addStretch(1);
    auto* imgEsci = new PictureButton(u"imgEsci"_s, u":/pictures/esci.svg"_s, d->panAvvio);
    imgEsci->setFixedSize(48, 48);
    bottomRow->addWidget(imgEsci);
    start->addLayout(bottomRow);
    d->pages->addWidget(d->panAvvio);

    // The chart page.
    d->panContainer = new QWidget(this);
    d->panContainer->setObjectName(u"panContainer"_s);
    auto* page = new QVBoxLayout(d->panContainer);
    page->setContentsMargins(16, 10, 16, 0);
    page->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    d->lblTitolo = new QLabel(d->panContainer);
    d->lblTitolo->setObjectName(u"lblTitolo"_s);
    d->lblTitolo->setFont(sized(d->lblTitolo->font(), 14, true));
    // On the two labels alone: the rest of the screen keeps the fonts and colours it inherits.
    ApplyTheme(d->lblTitolo);
    titleRow->addWidget(d->lblTitolo, 1);
    auto* cmdGuida = new PictureButton(u"cmdGuida"_s, u":/pictures/guida.svg"_s, d->panContainer);
    cmdGuida->setFixedSize(40, 40);
    titleRow->addWidget(cmdGuida, 0, Qt::AlignTop);
    page->addLayout(titleRow);
    auto* lblRigo04 = new QLabel(u"Il presente grafico statistico mostra gli incassi relativi a "
                                 u"ciascun mese dell'anno in base alle ricevute emesse."_s,
                                 d->panContainer);
    lblRigo04->setObjectName(u"lblRigo04"_s);
    lblRigo04->setWordWrap(true);
    auto* lblRigo05 = new QLabel(u"Servirsi dei pulsanti in calce per visualizzare il tipo di "
                                 u"grafico desiderato e per mandarlo in stampa."_s,
                                 d->panContainer);
    lblRigo05->setObjectName(u"lblRigo05"_s);
    lblRigo05->setWordWrap(true);
    page->addWidget(lblRigo04);
    page->addWidget(lblRigo05);
    d->chart = new IncomeChart(d->panContainer);
    page->addWidget(d->chart, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto button = [&](const QString& name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, d->panContainer);
        b->setObjectName(name);
        b->setMinimumHeight(32);
        b->setAutoDefault(true);
        b->installEventFilter(this);
        d->hints.insert(b, hint);
        return b;
    };
    d->btnBarre = button(u"btnBarre"_s, u"Visualizza grafico a barre"_s,
                         u"Visualizza le statistiche degli affitti percepiti sotto forma di "
                         u"grafico a barre tridimensionali."_s);
    auto* btnTorta = button(u"btnTorta"_s, u"Visualizza grafico a torta"_s,
                            u"Visualizza le statistiche degli affitti percepiti sotto forma di "
                            u"grafico a torta tridimensionale."_s);
    auto* btnStampa = button(u"btnStampa"_s, u"Stampa grafico"_s, u"Stampa il grafico corrente."_s);
    btnStampa->setIcon(QIcon(u":/pictures/stampa.svg"_s));
    auto* btnEsci = button(u"btnEsci"_s, u"Esci"_s, u"Esci da questo ambiente di lavoro."_s);
    btnEsci->setIcon(QIcon(u":/pictures/esci.svg"_s));
    buttons->addWidget(d->btnBarre);
    buttons->addWidget(btnTorta);
    buttons->addWidget(btnStampa);
    buttons->addStretch(1);
    buttons->addWidget(btnEsci);
    page->addLayout(buttons);
    d->panInfo = new QLabel(kInfoResting, d->panContainer);
    d->panInfo->setObjectName(u"panInfo"_s);
    d->panInfo->setMinimumHeight(24);
    ApplyTheme(d->panInfo);
    page->addWidget(d->panInfo);
    d->pages->addWidget(d->panContainer);

    // Moving over the window, the page or the chart empties the information bar.
    for (QWidget* surface :
         {static_cast<QWidget*>(this), d->panContainer, static_cast<QWidget*>(d->chart)}) {
        surface->setMouseTracking(true);
        surface->installEventFilter(this);
    }

    AllowDigitsOnly(d->txtAnno);
    SetTextRule(d->txtAnno, TextRule::Digits);
    OnEnter(d->txtAnno, [this] { d->btnApri->setFocus(); });
    for (QPushButton* b : {d->btnApri, d->btnBarre, btnTorta, btnStampa, btnEsci})
        PressOnEnter(b);
    connect(d->btnApri, &QPushButton::clicked, this, &StatisticsScreen::loadYear);
    connect(d->btnBarre, &QPushButton::clicked, this, &StatisticsScreen::showBars);
    connect(btnTorta, &QPushButton::clicked, this, &StatisticsScreen::showPie);
    connect(btnStampa, &QPushButton::clicked, this, &StatisticsScreen::printChart);
    connect(btnEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(imgEsci, &PictureButton::clicked, this, &QWidget::close);
    for (PictureButton* help : {imgGuida, cmdGuida})
        connect(help, &PictureButton::clicked, this,
                [this] { ShowHelp(this, d->context, HelpTopic::Statistics); });
    connect(cmdGuida, &PictureButton::hovered, this, [this] {
        d->panInfo->setText(u"Visualizza la pagina della guida sensibile al contesto."_s);
    });
}

StatisticsScreen::~StatisticsScreen() = default;

IncomeChart* StatisticsScreen::chart() const {
    return d->chart;
}

void StatisticsScreen::showEvent(QShowEvent* event) {
    MainScreen::showEvent(event);
    // Restored from the task bar: the screen stays where the user left it.
    if (event->spontaneous())
        return;
    d->txtAnno->setText(Clock::today().toString(u"yyyy"_s));
    d->chart->clear();
    d->panInfo->setText(kInfoResting);
    d->pages->setCurrentWidget(d->panAvvio);
    d->txtAnno->setFocus();
}

bool StatisticsScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        const auto hint = d->hints.constFind(watched);
        if (hint != d->hints.cend())
            d->panInfo->setText(*hint);
    } else if (event->type() == QEvent::MouseMove &&
               (watched == this || watched == d->panContainer || watched == d->chart)) {
        d->panInfo->clear();
    }
    return MainScreen::eventFilter(watched, event);
}

void StatisticsScreen::loadYear() {
    if (d->txtAnno->text().size() != 4) {
        ShowWarning(this, kYearWarning);
        d->txtAnno->setFocus();
        return;
    }
    const QString year = d->txtAnno->text().trimmed();
    d->lblFile->setText(d->context.filePath(ReceiptArchiveName(year)));
    d->lblTitolo->setText(u"Rappresentazione grafica delle ricevute emesse nell'anno "_s + year +
                          u"."_s);

    std::optional<MonthSums> sums;
    try {
        sums = SumMonthTakings(d->context.programFolder, year);
    } catch (const ArchiveAccessError&) {
        // Said, not swallowed: a silent Apri would leave the user waiting for a chart.
        ShowMessage(this, kArchiveAccessMessage);
        return;
    }
    // A receipt whose total is not a number: the year page stays, as for a damaged archive.
    if (!sums)
        return;

    d->chart->clear();
    // A printed page leaves the screen: its title says which year it charts.
    d->chart->setTitle(ChartTexts().title + u" "_s + year);
    for (std::size_t m = 0; m < kIncomeMonths.size(); ++m) {
        QLabel* label = d->monthLabels[qsizetype(m)];
        const double rounded = Rounder((*sums)[m], 0);
        label->setText(FormatNumber(rounded));
        d->chart->addPoint(ParseAmount(label->text()).value_or(0.0),
                           QString::fromUtf16(kIncomeMonths[m].label),
                           QColor::fromRgba(kIncomeMonths[m].argb));
    }
    d->pages->setCurrentWidget(d->panContainer);
    d->btnBarre->setFocus();
}

void StatisticsScreen::showBars() {
    d->chart->setKind(ChartKind::Bars);
}

void StatisticsScreen::showPie() {
    d->chart->setKind(ChartKind::Pie);
}

void StatisticsScreen::printChart() {
    if (!AskQuestion(this, kPrintQuestion))
        return;
    const std::optional<QString> answer =
        Dialogs::provider().input(this, u"Numero copie da stampare"_s, u"Copie:"_s, u"1"_s);
    if (!answer)
        return;
    const int copies = CopiesFromAnswer(*answer);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(u"Grafico statistico incassi"_s);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // The dialog cannot show 0 copies: it opens on 1 and the user's choice there counts.
    printer.setCopyCount(std::max(1, copies));
    if (!Dialogs::provider().printDialog(this, &printer))
        return;
    // Each copy is a page of its own in one job; the printer itself makes one of each page.
    const int pages = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!d->chart->print(printer, pages))
        ShowError(this, u"Impossibile stampare il documento."_s);
}

int CopiesFromAnswer(const QString& answer) {
    if (answer.trimmed().isEmpty())
        return 1;
    qint64 value = 0;
    for (const QChar c : answer) {
        if (c < u'0' || c > u'9')
            return 1;
        value = value * 10 + (c.unicode() - u'0');
        // Past what an integer holds: no number of copies anyone asks for.
        if (value > std::numeric_limits<qint32>::max())
            return 1;
    }
    return int(value);
}

} // namespace tavoredo
