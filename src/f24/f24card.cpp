#include "f24/f24card.h"

#include "app/helpwindows.h"
#include "app/shell.h"
#include "app/taxcodewindows.h"
#include "common/clock.h"
#include "common/helpers.h"
#include "f24/f24cardfields.h"
#include "f24/f24export.h"
#include "f24/f24printwindows.h"
#include "f24/f24search.h"
#include "f24/taxcodetable.h"
#include "platform/dialogs.h"
#include "platform/highlightframe.h"
#include "platform/keyfilters.h"
#include "platform/listtools.h"
#include "platform/picturebutton.h"
#include "storage/f24record.h"
#include "storage/recordfile.h"
#include "storage/windows1252.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kInitialInfo = u"Pronto per archiviare una nuova scheda..."_s;
const QString kEmptyArchive = u"L'archivio non contiene nessuna scheda."_s;
const QString kSurnameMissing =
    u"Attenzione: per salvare la scheda è necessario indicare il cognome o la ragione sociale "
    u"del contribuente."_s;
const QString kPaymentDateMissing =
    u"Attenzione: per salvare la scheda è necessario indicare la data del versamento."_s;
const QString kPaymentDateInvalid =
    u"Attenzione: la data di versamento indicata non esiste.\n\r\n\rPer poter salvare la scheda è "
    u"necessario indicare una data valida nel formato gg/mm/anno."_s;
const QString kBirthDateInvalid =
    u"Attenzione: la data di nascita indicata non esiste.\n\r\n\rPer poter salvare la scheda è "
    u"necessario indicare una data valida nel formato gg/mm/anno."_s;
const QString kSavedChanges =
    u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s;
const QString kSavedNew = u"La scheda corrente è stata inserita in archivio."_s;

constexpr const char* kHintCodFisc = "Controlla il codice fiscale.";
constexpr const char* kHintCodice = "Importa i dati dalla Tabella dei Codici Tributo.";

// Colours of the paper form: its light-blue ink at full strength, at 50 % and at 20 %.
constexpr const char* kStyleSheet = R"(
QFrame#panComandi { background: #FFFFFF; border: none; border-bottom: 1px solid #D3DBE4; }
QFrame#panModulo { background: #DAEFF7; border: 1px solid #9ACFE2; border-radius: 10px; }
QFrame#panIntestazione, QFrame#panContribuente, QFrame#panErario { background: transparent; border: none; }
QLabel#imgContribuente, QLabel#imgErario {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1F7FA3, stop:1 #44B6D1);
    color: #FFFFFF; font-weight: bold; padding-left: 10px; border-radius: 4px; }
QLabel[caption="true"] { color: #1D4F63; }
QLabel#lblAccredito { color: #1D4F63; font-weight: bold; }
QLineEdit { background: #FFFFFF; border: 1px solid #A6D2E3; border-radius: 3px; padding: 2px 5px;
    min-height: 20px; selection-background-color: #44B6D1; }
QLineEdit:focus { border-color: #1F7FA3; }
QLabel#panInfo { background: #F7F9FB; border-top: 1px solid #D3DBE4; color: #2B3A4A;
    padding: 5px 14px; }
QLabel#lblPosizione { background: #FFFFFF; border: 1px solid #BFCAD6; border-radius: 5px;
    color: #1D4F63; font-weight: bold; padding: 4px 6px; }
QToolButton { border: 1px solid transparent; border-radius: 6px; padding: 2px 4px; color: #2B3A4A; }
QToolButton:hover { background: #E4F2F8; border-color: #B3DAEA; }
QToolButton:pressed { background: #CBE7F2; }
QPushButton#cmdCalcola { background: #FFFFFF; border: 1px solid #7DBFD8; border-radius: 4px;
    padding: 4px 14px; color: #1D4F63; font-weight: bold; }
QPushButton#cmdCalcola:hover { background: #EEF8FC; }
QPushButton#cmdCalcola:focus { border-color: #1F7FA3; }
)";

QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bool IsAmountRule(F24KeyRule rule) {
    return rule == F24KeyRule::Amount || rule == F24KeyRule::Total;
}

} // namespace

struct TfrmModello_F24_Elide::Private final : QObject {
    // The command bar, left to right.
    struct Command {
        const char* name;
        const char* caption;
        const char* icon;
        const char* hint;
        void (Private::*click)(); // nullptr: the window it opens is not part of this screen yet
        int group;                // a thin line separates groups; group 9 sits at the right end
    };
    // Small buttons and pictures right of a box.
    struct BoxButton {
        const char* name;
        std::string_view box;
        const char* icon;
        const char* hint;
        void (Private::*click)(); // nullptr: a picture only
        QSize size;
    };

    static const Command kCommands[];
    static const BoxButton kBoxButtons[];

    Private(TfrmModello_F24_Elide* owner, const AppContext& context) : q(owner), context(context) {}

    // --- building ---------------------------------------------------------------------------

    void build();
    QFrame* buildCommandBar();
    QFrame* buildSheet();
    QWidget* boxCell(const F24CardField& field, QWidget* parent);
    QLabel* caption(const F24CardField& field, QWidget* parent);
    QLineEdit* makeBox(const F24CardField& field, QWidget* parent);
    QToolButton* makeToolButton(const char* name, const char* icon, const QString& hint,
                                QWidget* parent);
    PictureButton* picture(const char* name, const char* file, QSize size, QWidget* parent);
    void trackBackground(QWidget* widget);
    void applyKeyRules();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- behaviour --------------------------------------------------------------------------

    QLineEdit* box(std::string_view name) const { return boxes.value(Text(name)); }
    qint64 position() const;
    void formatAmount(QLineEdit* box);
    void loadImage(const QByteArray& image, qint64 position);
    // Opens the archive and shows the record whose index pick chooses from the record count;
    // pick returns nothing to leave the card as it is.
    void showStored(const std::function<std::optional<qint64>(qint64)>& pick,
                    bool emptyPositionOnEmptyArchive);

    void subNuovoRecord();
    void cmdNuovoClick();
    void cmdSalvaClick();
    void cmdCalcolaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdPDFClick();
    void cmdTrovaClick();
    void cmdExcelClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void btnCodFiscContClick();
    void btnCodFiscCoobClick();
    void impCodice01Click();
    void impCodice02Click();
    void impDataClick();
    void openTaxCodeTable(const QString& tag);

    TfrmModello_F24_Elide* q;
    const AppContext& context;
    QHash<QString, QLineEdit*> boxes;
    QHash<const QObject*, const F24CardField*> fieldOf;
    QHash<const QObject*, QString> hints;
    QList<const QObject*> backgrounds;
    QLabel* panInfo = nullptr;
    QLabel* lblPosizione = nullptr;
    QPushButton* cmdCalcola = nullptr;
    // The image last read or built; a save writes the boxes over it.
    F24Record buffer;
};

const TfrmModello_F24_Elide::Private::Command TfrmModello_F24_Elide::Private::kCommands[] = {
    {"cmdNuovo", "Nuovo", "nuovo.svg",
     "Predispone la schermata per l'inserimento di una nuova scheda.", &Private::cmdNuovoClick, 0},
    {"cmdSalva", "Salva", "salva.svg", "Salva o aggiorna la scheda corrente.",
     &Private::cmdSalvaClick, 0},
    {"cmdTrova", "Trova", "trova.svg", "Trova una scheda in archivio.", &Private::cmdTrovaClick, 0},
    // Opens the property search with the caller tag "f24".
    {"cmdImporta", "Importa dati", "importa.svg", "Importa i dati dall'archivio degli immobili.",
     nullptr, 0},
    {"cmdAnteprima", "Anteprima", "anteprima.svg",
     "Visualizza l'anteprima di stampa del documento corrente.", &Private::cmdAnteprimaClick, 1},
    {"cmdStampa", "Stampa", "stampa.svg", "Stampa su carta il documento corrente.",
     &Private::cmdStampaClick, 1},
    {"cmdPDF", "PDF", "pdf.svg", "Esporta il documento corrente in un file PDF.",
     &Private::cmdPDFClick, 1},
    {"cmdPrimo", "Primo", "primo.svg", "Visualizza la prima scheda in archivio.",
     &Private::cmdPrimoClick, 2},
    {"cmdIndietro", "Indietro", "indietro.svg", "Visualizza la scheda precedente in archivio.",
     &Private::cmdIndietroClick, 2},
    {"cmdAvanti", "Avanti", "avanti.svg", "Visualizza la scheda successiva in archivio.",
     &Private::cmdAvantiClick, 2},
    {"cmdUltimo", "Ultimo", "ultimo.svg", "Visualizza l'ultima scheda in archivio.",
     &Private::cmdUltimoClick, 2},
    {"cmdExcel", "Excel", "excel.svg",
     "Esporta le schede in archivio in un file di Microsoft Excel.", &Private::cmdExcelClick, 3},
    {"cmdGuida", "Guida", "guida.svg",
     "Visualizza la pagina della guida in linea sensibile al contesto.", &Private::cmdGuidaClick,
     9},
    {"cmdEsci", "Esci", "esci.svg", "Esci dalla schermata di lavoro corrente.",
     &Private::cmdEsciClick, 9},
};

const TfrmModello_F24_Elide::Private::BoxButton TfrmModello_F24_Elide::Private::kBoxButtons[] = {
    {"btnCodFiscCont", "txtCodFiscCont", "freccia.svg", kHintCodFisc, &Private::btnCodFiscContClick,
     QSize(22, 22)},
    {"imgSesso", "txtSesso", "f24_sesso.svg", "", nullptr, QSize(32, 25)},
    {"btnCodFiscCoob", "txtCodFiscCoob", "freccia.svg", kHintCodFisc, &Private::btnCodFiscCoobClick,
     QSize(22, 22)},
    {"impCodice01", "txtCodice01", "tabella.svg", kHintCodice, &Private::impCodice01Click,
     QSize(22, 22)},
    {"impCodice02", "txtCodice02", "tabella.svg", kHintCodice, &Private::impCodice02Click,
     QSize(22, 22)},
    {"impData", "txtData", "oggi.svg", "Inserisci la data corrente.", &Private::impDataClick,
     QSize(22, 22)},
};

// --- building -------------------------------------------------------------------------------

void TfrmModello_F24_Elide::Private::build() {
    q->setStyleSheet(QLatin1StringView(kStyleSheet));
    q->setAutoFillBackground(true);
    QPalette pal = q->palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xF2, 0xF6));
    q->setPalette(pal);

    cmdCalcola = new QPushButton(u"Calcola"_s, q);
    cmdCalcola->setObjectName(u"cmdCalcola"_s);
    cmdCalcola->setCursor(Qt::PointingHandCursor);
    cmdCalcola->setAttribute(Qt::WA_NoMousePropagation);
    hints.insert(cmdCalcola, u"Calcola il saldo finale."_s);
    cmdCalcola->installEventFilter(this);
    connect(cmdCalcola, &QPushButton::clicked, this, &Private::cmdCalcolaClick);
    PressOnEnter(cmdCalcola); // reached with Tab, it takes Enter as the boxes do

    lblPosizione = new QLabel(q);
    lblPosizione->setObjectName(u"lblPosizione"_s);
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setMinimumWidth(64);

    panInfo = new QLabel(kInitialInfo, q);
    panInfo->setObjectName(u"panInfo"_s);

    auto* page = new QWidget(q);
    page->setObjectName(u"panPagina"_s);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(18, 14, 18, 14);
    pageLayout->addStretch(1);
    pageLayout->addWidget(buildSheet(), 40, Qt::AlignTop);
    pageLayout->addStretch(1);

    auto* root = new QVBoxLayout(q);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildCommandBar());
    root->addWidget(page, 1);
    root->addWidget(panInfo);

    trackBackground(q);
    trackBackground(page);

    // Tab order: the boxes in table order, with Calcola just before the final balance.
    QWidget* previous = nullptr;
    for (const F24CardField& f : kF24CardFields) {
        QWidget* current = box(f.name);
        if (f.rule == F24KeyRule::Total) {
            QWidget::setTabOrder(previous, cmdCalcola);
            previous = cmdCalcola;
        }
        if (previous)
            QWidget::setTabOrder(previous, current);
        previous = current;
    }
    applyKeyRules();
}

QFrame* TfrmModello_F24_Elide::Private::buildCommandBar() {
    auto* bar = new QFrame(q);
    bar->setObjectName(u"panComandi"_s);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(2);
    int group = kCommands[0].group;
    for (const Command& c : kCommands) {
        if (c.group != group) {
            if (c.group == 9) {
                layout->addStretch(1);
            } else {
                auto* line = new QFrame(bar);
                line->setFrameShape(QFrame::VLine);
                line->setStyleSheet(u"color: #D3DBE4;"_s);
                layout->addSpacing(4);
                layout->addWidget(line);
                layout->addSpacing(4);
            }
            group = c.group;
        }
        if (QLatin1StringView(c.name) == "cmdAvanti"_L1)
            layout->addWidget(lblPosizione, 0, Qt::AlignVCenter);
        auto* button = makeToolButton(c.name, c.icon, QString::fromUtf8(c.hint), bar);
        button->setText(QString::fromUtf8(c.caption));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(30, 30));
        button->setMinimumWidth(62);
        if (c.click)
            connect(button, &QToolButton::clicked, this, c.click);
        layout->addWidget(button);
    }
    trackBackground(bar);
    return bar;
}

QFrame* TfrmModello_F24_Elide::Private::buildSheet() {
    auto* sheet = new QFrame(q);
    sheet->setObjectName(u"panModulo"_s);
    sheet->setMaximumWidth(1180);
    sheet->setMinimumWidth(940);
    trackBackground(sheet);

    auto areaPanel = [&](const QString& name) {
        auto* panel = new QFrame(sheet);
        panel->setObjectName(name);
        trackBackground(panel);
        return panel;
    };
    auto sectionBar = [&](const QString& name, const QString& text) {
        auto* bar = new QLabel(text, sheet);
        bar->setObjectName(name);
        bar->setFixedHeight(23);
        return bar;
    };

    QFrame* heading = areaPanel(u"panIntestazione"_s);
    QFrame* contribuente = areaPanel(u"panContribuente"_s);
    QFrame* erario = areaPanel(u"panErario"_s);

    // The grid of each area; boxes go one row below their captions.
    auto* headingGrid = new QGridLayout;
    auto* contribuenteGrid = new QGridLayout(contribuente);
    auto* erarioGrid = new QGridLayout;
    auto* saldoRow = new QHBoxLayout;
    for (QGridLayout* grid : {headingGrid, contribuenteGrid, erarioGrid}) {
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(0);
    }
    contribuenteGrid->setContentsMargins(14, 6, 14, 10);
    for (int column = 0; column < 12; ++column)
        contribuenteGrid->setColumnStretch(column, 1);
    headingGrid->setColumnStretch(0, 3);
    headingGrid->setColumnStretch(1, 2);
    erarioGrid->setColumnStretch(1, 1);

    for (const F24CardField& f : kF24CardFields) {
        QWidget* parent = f.area == F24Area::Heading        ? heading
                          : f.area == F24Area::Contribuente ? contribuente
                                                            : erario;
        QWidget* cell = boxCell(f, parent);
        if (f.area == F24Area::Saldo) {
            if (f.rule == F24KeyRule::Total) {
                saldoRow->addStretch(1);
                saldoRow->addWidget(cmdCalcola);
                saldoRow->addSpacing(12);
            }
            saldoRow->addWidget(caption(f, parent));
            saldoRow->addWidget(cell);
            continue;
        }
        QGridLayout* grid = f.area == F24Area::Heading        ? headingGrid
                            : f.area == F24Area::Contribuente ? contribuenteGrid
                                                              : erarioGrid;
        // Amounts keep to the right, so the final balance lines up under them.
        const Qt::Alignment side = IsAmountRule(f.rule) ? Qt::AlignRight : Qt::AlignLeft;
        if (!f.label.empty())
            grid->addWidget(caption(f, parent), 2 * f.row, f.column, 1, f.span,
                            Qt::AlignBottom | side);
        grid->addWidget(cell, 2 * f.row + 1, f.column, 1, f.span);
    }

    // Heading: the form's logo and name, the delegation.
    auto* headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(12, 10, 14, 4);
    headingLayout->setSpacing(18);
    headingLayout->addWidget(picture("imgLogo", "f24_logo.svg", QSize(218, 100), heading), 0,
                             Qt::AlignTop);
    auto* delegation = new QVBoxLayout;
    delegation->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch(1);
    titleRow->addWidget(picture("imgModello", "f24_titolo.svg", QSize(312, 26), heading));
    delegation->addLayout(titleRow);
    delegation->addLayout(headingGrid);
    auto* accredito = new QLabel(u"PER L'ACCREDITO ALLA TESORERIA COMPETENTE"_s, heading);
    accredito->setObjectName(u"lblAccredito"_s);
    delegation->addWidget(accredito);
    delegation->addStretch(1);
    headingLayout->addLayout(delegation, 1);

    auto* erarioLayout = new QVBoxLayout(erario);
    erarioLayout->setContentsMargins(14, 6, 14, 12);
    erarioLayout->setSpacing(10);
    erarioLayout->addLayout(erarioGrid);
    erarioLayout->addLayout(saldoRow);

    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(heading);
    layout->addSpacing(6);
    layout->addWidget(sectionBar(u"imgContribuente"_s, u"CONTRIBUENTE"_s));
    layout->addWidget(contribuente);
    layout->addWidget(sectionBar(u"imgErario"_s, u"SEZIONE ERARIO ED ALTRO"_s));
    layout->addWidget(erario);
    return sheet;
}

QLabel* TfrmModello_F24_Elide::Private::caption(const F24CardField& field, QWidget* parent) {
    auto* label = new QLabel(Text(field.label), parent);
    label->setObjectName(u"lbl"_s + Text(field.name).mid(3));
    label->setProperty("caption", true);
    label->setBuddy(box(field.name));
    if (field.area != F24Area::Saldo)
        label->setContentsMargins(2, field.row > 0 ? 8 : 0, 0, 1);
    return label;
}

// A box with the buttons that belong to it. The cell leaves room around the box for its
// highlight frame.
QWidget* TfrmModello_F24_Elide::Private::boxCell(const F24CardField& field, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    QLineEdit* edit = makeBox(field, cell);
    layout->addWidget(edit);
    for (const BoxButton& b : kBoxButtons) {
        if (b.box != field.name)
            continue;
        if (!b.click) {
            layout->addWidget(picture(b.name, b.icon, b.size, cell));
            continue;
        }
        auto* button = makeToolButton(b.name, b.icon, QString::fromUtf8(b.hint), cell);
        button->setIconSize(b.size - QSize(2, 2));
        button->setFixedSize(b.size + QSize(4, 4));
        connect(button, &QToolButton::clicked, this, b.click);
        layout->addWidget(button);
    }
    // In a wider grid cell a short box keeps to the left, an amount to the right.
    if (edit->maximumWidth() < QWIDGETSIZE_MAX && field.area != F24Area::Saldo) {
        if (IsAmountRule(field.rule))
            layout->insertStretch(0, 1);
        else
            layout->addStretch(1);
    }
    return cell;
}

QLineEdit* TfrmModello_F24_Elide::Private::makeBox(const F24CardField& field, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    const QString name = Text(field.name);
    const int capacity = F24Capacity(field.name);
    edit->setObjectName(name);
    edit->setMaxLength(capacity);
    // Short boxes take the width of their text; long ones share the room left.
    const QFontMetrics metrics(edit->font());
    const int width = std::max(32, metrics.averageCharWidth() * capacity * 4 / 3 + 16);
    if (capacity < 17)
        edit->setFixedWidth(width);
    else
        edit->setMinimumWidth(std::min(width, 180));
    if (IsAmountRule(field.rule))
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxes.insert(name, edit);
    fieldOf.insert(edit, &field);
    return edit;
}

QToolButton* TfrmModello_F24_Elide::Private::makeToolButton(const char* name, const char* icon,
                                                            const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(u":/pictures/"_s + QLatin1StringView(icon)));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // picture buttons: the box being typed keeps the focus
    button->setCursor(Qt::PointingHandCursor);
    // The pointer on a button must not reach the background, which would empty the hint.
    button->setAttribute(Qt::WA_NoMousePropagation);
    hints.insert(button, hint);
    button->installEventFilter(this);
    return button;
}

PictureButton* TfrmModello_F24_Elide::Private::picture(const char* name, const char* file,
                                                       QSize size, QWidget* parent) {
    auto* picture = new PictureButton(QString::fromLatin1(name),
                                      u":/pictures/"_s + QLatin1StringView(file), parent);
    picture->setCursor(Qt::ArrowCursor);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setFixedSize(size);
    return picture;
}

void TfrmModello_F24_Elide::Private::trackBackground(QWidget* widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    backgrounds.append(widget);
}

void TfrmModello_F24_Elide::Private::applyKeyRules() {
    for (const F24CardField& f : kF24CardFields) {
        QLineEdit* edit = box(f.name);
        // Filters run last-installed first: the card's own rules see a key before the digit
        // filter and Enter, so an amount key empties the balance even when it is refused.
        if (f.rule == F24KeyRule::Digits)
            AllowDigitsOnly(edit);
        else if (IsAmountRule(f.rule))
            AllowDigitsOnly(edit, true);
        QLineEdit* target = box(f.enterTarget);
        OnEnter(edit, [target] { target->setFocus(Qt::OtherFocusReason); });
        edit->installEventFilter(this);
        AttachHighlightFrame(edit, u"eff"_s + Text(f.name).mid(3));
    }
}

bool TfrmModello_F24_Elide::Private::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        if (const auto hint = hints.constFind(watched); hint != hints.cend())
            panInfo->setText(*hint);
        break;
    case QEvent::MouseMove:
        if (backgrounds.contains(watched))
            panInfo->clear();
        break;
    case QEvent::KeyPress:
        if (const F24CardField* f = fieldOf.value(watched);
            f && f->rule == F24KeyRule::Amount &&
            !IsEnterKey(static_cast<QKeyEvent*>(event)->key()))
            boxes.value(u"txtTotale"_s)->clear();
        break;
    case QEvent::KeyRelease:
        if (const F24CardField* f = fieldOf.value(watched); f && f->rule == F24KeyRule::Upper)
            TidyUpperCase(static_cast<QLineEdit*>(watched));
        break;
    case QEvent::FocusOut:
        if (const F24CardField* f = fieldOf.value(watched); f && IsAmountRule(f->rule)) {
            // A menu or another window taking over is not leaving the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                formatAmount(static_cast<QLineEdit*>(watched));
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// --- behaviour ------------------------------------------------------------------------------

qint64 TfrmModello_F24_Elide::Private::position() const {
    bool ok = false;
    const qint64 p = TrimControl(lblPosizione->text()).toLongLong(&ok);
    return ok ? p : 0;
}

void TfrmModello_F24_Elide::Private::formatAmount(QLineEdit* edit) {
    const QString formatted = NormalizeAmountText(edit->text(), true);
    if (formatted != edit->text())
        edit->setText(formatted);
}

void TfrmModello_F24_Elide::Private::loadImage(const QByteArray& image, qint64 position) {
    buffer.setImage(image);
    for (const F24CardField& f : kF24CardFields)
        box(f.name)->setText(buffer.text(Text(f.name)));
    lblPosizione->setText(QString::number(position));
}

void TfrmModello_F24_Elide::Private::showStored(
    const std::function<std::optional<qint64>(qint64)>& pick, bool emptyPositionOnEmptyArchive) {
    qint64 count = 0;
    std::optional<qint64> index;
    QByteArray image;
    try {
        RecordFile file(context.programFolder, F24Layout().fileName(), F24Record::kSize);
        count = file.count();
        if (count > 0) {
            index = pick(count);
            if (index)
                image = file.read(*index);
        }
        file.close();
    } catch (const ArchiveAccessError&) {
        ShowError(q, kArchiveAccessMessage);
        return;
    }
    if (count == 0) {
        if (emptyPositionOnEmptyArchive)
            lblPosizione->clear();
        ShowInformation(q, kEmptyArchive);
        return;
    }
    if (index)
        loadImage(image, *index + 1);
}

void TfrmModello_F24_Elide::Private::subNuovoRecord() {
    for (QLineEdit* edit : std::as_const(boxes))
        edit->clear();
    lblPosizione->clear();
    box("txtDelegato")->setFocus(Qt::OtherFocusReason);
}

void TfrmModello_F24_Elide::Private::cmdNuovoClick() {
    subNuovoRecord();
    impDataClick();
    box("txtDelegato")->setFocus(Qt::OtherFocusReason);
}

void TfrmModello_F24_Elide::Private::impDataClick() {
    box("txtData")->setText(Clock::today().toString(u"dd/MM/yyyy"_s));
}

void TfrmModello_F24_Elide::Private::cmdCalcolaClick() {
    const auto read = [this](std::string_view name) -> std::optional<double> {
        const QString text = box(name)->text();
        if (TrimControl(text).isEmpty())
            return 0.0;
        return ParseAmount(text);
    };
    const std::optional<double> first = read("txtImporto01");
    const std::optional<double> second = read("txtImporto02");
    QLineEdit* total = box("txtTotale");
    const QString sum = first && second ? FormatNumber(*first + *second) : QString();
    if (!ParseAmount(sum)) {
        total->setText(u"0,00"_s);
        total->setFocus(Qt::OtherFocusReason);
        return;
    }
    total->setText(NormalizeAmountText(sum, true));
}

void TfrmModello_F24_Elide::Private::cmdSalvaClick() {
    // The box being typed in is left first, so an amount in progress gets its final form.
    if (const F24CardField* f = fieldOf.value(q->focusWidget()); f && IsAmountRule(f->rule))
        formatAmount(box(f->name));
    box("txtDelegato")->setFocus(Qt::OtherFocusReason);
    cmdCalcolaClick();

    const auto refuse = [this](const QString& message, std::string_view focus) {
        ShowWarning(q, message);
        box(focus)->setFocus(Qt::OtherFocusReason);
    };
    if (TrimControl(box("txtCognomeCont")->text()).isEmpty())
        return refuse(kSurnameMissing, "txtCognomeCont");
    const QString date = box("txtData")->text();
    if (TrimControl(date).isEmpty())
        return refuse(kPaymentDateMissing, "txtData");
    if (!IsDate(date))
        return refuse(kPaymentDateInvalid, "txtData");
    const QString birth = box("txtDataNasc")->text();
    if (!TrimControl(birth).isEmpty() && !IsDate(birth))
        return refuse(kBirthDateInvalid, "txtDataNasc");

    for (const F24CardField& f : kF24CardFields)
        buffer.setText(Text(f.name), box(f.name)->text());
    const qint64 stored = position();
    qint64 appended = 0;
    try {
        RecordFile file(context.programFolder, F24Layout().fileName(), F24Record::kSize);
        if (stored > 0)
            file.write(stored - 1, buffer.image());
        else
            appended = file.append(buffer.image());
        file.close();
    } catch (const ArchiveAccessError&) {
        ShowWarning(q, kArchiveAccessMessage);
        return;
    }
    if (stored > 0) {
        ShowInformation(q, kSavedChanges);
        return;
    }
    lblPosizione->setText(QString::number(appended));
    ShowInformation(q, kSavedNew);
}

void TfrmModello_F24_Elide::Private::cmdPrimoClick() {
    showStored([](qint64) { return std::optional<qint64>(0); }, false);
}

void TfrmModello_F24_Elide::Private::cmdUltimoClick() {
    showStored([](qint64 count) { return std::optional<qint64>(count - 1); }, false);
}

void TfrmModello_F24_Elide::Private::cmdAvantiClick() {
    // A new card counts as lying before the first one.
    const qint64 p = position();
    showStored([p](qint64 count) { return p < count ? std::optional<qint64>(p) : std::nullopt; },
               true);
}

void TfrmModello_F24_Elide::Private::cmdIndietroClick() {
    if (TrimControl(lblPosizione->text()) == u"1")
        return;
    const qint64 p = position();
    showStored([p](qint64) { return std::optional<qint64>(p >= 2 ? p - 2 : 0); }, false);
}

void TfrmModello_F24_Elide::Private::cmdAnteprimaClick() {
    OpenF24Preview(q, context, q->cardTexts());
}

void TfrmModello_F24_Elide::Private::cmdStampaClick() {
    OpenF24Print(q, context, q->cardTexts());
}

void TfrmModello_F24_Elide::Private::cmdPDFClick() {
    OpenF24Pdf(q, context, q->cardTexts());
}

void TfrmModello_F24_Elide::Private::cmdTrovaClick() {
    OpenF24Search(q, context);
}

void TfrmModello_F24_Elide::Private::cmdExcelClick() {
    OpenF24Export(q, context);
}

void TfrmModello_F24_Elide::Private::cmdGuidaClick() {
    ShowHelp(q, context, HelpTopic::F24);
}

void TfrmModello_F24_Elide::Private::cmdEsciClick() {
    q->close();
}

void TfrmModello_F24_Elide::Private::btnCodFiscContClick() {
    OpenTaxCodeCheck(q, box("txtCodFiscCont")->text());
}

void TfrmModello_F24_Elide::Private::btnCodFiscCoobClick() {
    OpenTaxCodeCheck(q, box("txtCodFiscCoob")->text());
}

void TfrmModello_F24_Elide::Private::impCodice01Click() {
    openTaxCodeTable(u"f24_codice01"_s);
}

void TfrmModello_F24_Elide::Private::impCodice02Click() {
    openTaxCodeTable(u"f24_codice02"_s);
}

void TfrmModello_F24_Elide::Private::openTaxCodeTable(const QString& tag) {
    TfrmCodici_Tributo window(q);
    window.setCallerTag(tag);
    window.exec();
}

// --- the screen -----------------------------------------------------------------------------

TfrmModello_F24_Elide::TfrmModello_F24_Elide(const AppContext& context, QWidget* parent)
    : MainScreen(u"TfrmModello_F24_Elide"_s,
                 u" Tavoredo 5.0 - Compilazione e stampa Modello F24 ELIDE"_s, parent),
      d(std::make_unique<Private>(this, context)) {
    SetTextConventions();
    d->build();
}

TfrmModello_F24_Elide::~TfrmModello_F24_Elide() = default;

void TfrmModello_F24_Elide::subNuovoRecord() {
    d->subNuovoRecord();
}

QHash<QString, QString> TfrmModello_F24_Elide::cardTexts() const {
    QHash<QString, QString> texts;
    for (const F24CardField& f : kF24CardFields)
        texts.insert(Text(f.name), d->box(f.name)->text());
    return texts;
}

void TfrmModello_F24_Elide::loadRecord(const F24Record& record, qint64 position) {
    d->loadImage(record.image(), position);
}

QLineEdit* TfrmModello_F24_Elide::box(QStringView name) const {
    return d->boxes.value(name.toString());
}

QLabel* TfrmModello_F24_Elide::lblPosizione() const {
    return d->lblPosizione;
}

void TfrmModello_F24_Elide::showEvent(QShowEvent* event) {
    MainScreen::showEvent(event);
    if (!event->spontaneous())
        d->subNuovoRecord();
}
