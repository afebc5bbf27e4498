#include "receipts/receiptprintwindows.h"

#include "platform/report.h"
#include "platform/theme.h"
#include "receipts/logo.h"
#include "receipts/receiptsend.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tavoredo {

using namespace Qt::StringLiterals;

ReceiptOutputWindow::ReceiptOutputWindow(const AppContext& context, const Texts& texts,
                                         QWidget* parent)
    : QDialog(parent), context_(context), logo_(LoadLogo(context.programFolder)) {
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    // Fixed size, no buttons on the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* lblTitolo = new QLabel(texts.title, this);
    lblTitolo->setObjectName(u"lblTitolo"_s);
    QFont titleFont = lblTitolo->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    lblTitolo->setFont(titleFont);
    ApplyTheme(lblTitolo);

    auto* lblDescrizione = new QLabel(texts.explanation.join(u'\n'), this);
    lblDescrizione->setObjectName(u"lblDescrizione"_s);
    auto* lblIstruzioni = new QLabel(texts.instructions.join(u'\n'), this);
    lblIstruzioni->setObjectName(u"lblIstruzioni"_s);

    auto* imgTitolo = new QLabel(this);
    imgTitolo->setObjectName(u"imgTitolo"_s);
    imgTitolo->setPixmap(QIcon(u":/pictures/"_s + texts.picture).pixmap(QSize(56, 56)));
    imgTitolo->setFixedSize(56, 56);

    btnAnnulla = new QPushButton(u"Annulla"_s, this);
    btnAnnulla->setObjectName(u"btnAnnulla"_s);
    btnStampa = new QPushButton(texts.button, this);
    btnStampa->setObjectName(u"btnStampa"_s);
    btnStampa->setDefault(true);
    for (QPushButton* button : {btnAnnulla, btnStampa})
        button->setMinimumWidth(std::max(button->sizeHint().width() + 16, 110));

    auto* heading = new QGridLayout;
    heading->setHorizontalSpacing(16);
    heading->addWidget(lblTitolo, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    heading->addWidget(lblDescrizione, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    heading->addWidget(imgTitolo, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);
    heading->setColumnStretch(0, 1);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    options_ = new QVBoxLayout;
    options_->setSpacing(4);

    auto* buttons = new QHBoxLayout;
    buttons_ = buttons;
    buttons->addWidget(btnAnnulla);
    buttons->addStretch();
    buttons->addWidget(btnStampa);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addLayout(heading);
    layout->addWidget(rule);
    layout->addLayout(options_);
    layout->addWidget(lblIstruzioni);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, [this] { run(); });
}

void ReceiptOutputWindow::addOptions(QWidget* options) {
    options_->addWidget(options);
}

void ReceiptOutputWindow::addButton(QPushButton* button) {
    button->setMinimumWidth(std::max(button->sizeHint().width() + 16, 110));
    buttons_->insertWidget(buttons_->indexOf(btnStampa), button);
}

Report ReceiptOutputWindow::filledReport(ReceiptFormat format) const {
    Report report = ReceiptReport(format);
    FillReceiptReport(report, format, card_, logo_);
    report.prepare();
    return report;
}

namespace {

// Centred on the card that opens it (on the screen when there is none); moving it before it
// shows keeps QDialog from placing it.
void CentreOnOwner(QDialog& window) {
    window.layout()->activate();
    window.adjustSize();
    if (const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr)
        window.move(owner->frameGeometry().center() - window.rect().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace

ReceiptPrintWindow::ReceiptPrintWindow(const AppContext& context, QWidget* parent)
    : ReceiptOutputWindow(
          context,
          {u"frmStampaRic"_s,
           u"Stampa ricevuta d'affitto"_s,
           u"Stampa ricevuta"_s,
           {u"Questa operazione provvederà a"_s, u"stampare su carta il documento con"_s,
            u"i dati immessi nei campi di testo."_s},
           {u"Premere il pulsante Stampa per"_s, u"dare avvio alla stampa su carta"_s,
            u"oppure premere Annulla per"_s, u"annullare l'operazione."_s},
           u"Stampa"_s,
           u"stampa.svg"_s},
          parent) {
    auto* choices = new QWidget(this);
    choices->setObjectName(u"panScelta"_s);
    auto* column = new QVBoxLayout(choices);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    optUno = new QRadioButton(u"Stampa una ricevuta grande su foglio A4."_s, choices);
    optUno->setObjectName(u"optUno"_s);
    optDue = new QRadioButton(u"Stampa due ricevute piccole su foglio A4."_s, choices);
    optDue->setObjectName(u"optDue"_s);
    column->addWidget(optUno);
    column->addWidget(optDue);
    lblMemory = new QLabel(u"uno"_s, this);
    lblMemory->setObjectName(u"lblMemory"_s);
    lblMemory->hide();
    optUno->setChecked(true);
    connect(optUno, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            lblMemory->setText(u"uno"_s);
    });
    connect(optDue, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            lblMemory->setText(u"due"_s);
    });
    addOptions(choices);
    btnPDF = new QPushButton(u"PDF"_s, this);
    btnPDF->setObjectName(u"btnPDF"_s);
    btnPDF->setIcon(QIcon(u":/pictures/pdf.svg"_s));
    btnPDF->setToolTip(u"Esporta la ricevuta nel formato scelto in un file PDF."_s);
    addButton(btnPDF);
    connect(btnPDF, &QPushButton::clicked, this, &ReceiptPrintWindow::writePdf);
    CentreOnOwner(*this);
}

void ReceiptPrintWindow::writePdf() {
    const ReceiptFormat format = choice() == u"due" ? ReceiptFormat::Small : ReceiptFormat::Large;
    if (ExportReceiptPdf(this, context(), card(), format, logo(),
                         card().value(u"lblAnno"_s).toInt()))
        accept(); // written; declined or failed leaves the window open
}

QString ReceiptPrintWindow::choice() const {
    return lblMemory->text();
}

void ReceiptPrintWindow::run() {
    Report report = filledReport(choice() == u"due" ? ReceiptFormat::Small : ReceiptFormat::Large);
    if (report.print(this))
        accept(); // printed or the print dialog cancelled; a failed print leaves the window open
}

ReceiptPreviewWindow::ReceiptPreviewWindow(const AppContext& context, QWidget* parent)
    : ReceiptOutputWindow(context,
                          {u"frmAnteprimaRic"_s,
                           u"Anteprima di stampa"_s,
                           u"Anteprima di stampa"_s,
                           {u"Questa operazione consente di"_s,
                            u"visualizzare in anteprima i dati che"_s, u"appariranno in stampa."_s},
                           {u"Fare clic su Mostra anteprima"_s, u"per visualizzare il documento"_s,
                            u"sullo schermo prima di eseguire"_s, u"la stampa su carta."_s},
                           u"Mostra anteprima"_s,
                           u"anteprima.svg"_s},
                          parent) {
    CentreOnOwner(*this);
}

void ReceiptPreviewWindow::run() {
    Report report = filledReport(ReceiptFormat::Large);
    report.preview(this);
    accept();
}

namespace {

template <typename Window>
void OpenWindow(QWidget* parent, const AppContext& context, const ReceiptCardTexts& card) {
    Window window(context, parent);
    window.setCard(card);
    window.exec();
}

} // namespace

void OpenReceiptPrint(QWidget* parent, const AppContext& context, const ReceiptCardTexts& card) {
    OpenWindow<ReceiptPrintWindow>(parent, context, card);
}

void OpenReceiptPreview(QWidget* parent, const AppContext& context, const ReceiptCardTexts& card) {
    OpenWindow<ReceiptPreviewWindow>(parent, context, card);
}

} // namespace tavoredo
