#include "receipts/receiptmenu.h"

#include "common/clock.h"
#include "platform/dialogs.h"
#include "platform/helpwindows.h"
#include "platform/keyfilters.h"
#include "platform/picturebutton.h"
#include "receipts/accountantpackwindow.h"
#include "receipts/receiptcard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavoredo {

namespace {
const QString kYearWarning =
    QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
const QString kTagStart = QStringLiteral("avvio");
const QString kTagReceipts = QStringLiteral("ricevute");
const QString kTagStatistics = QStringLiteral("statistiche_ric");

QGroupBox* panel(QWidget* parent, const QString& name, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    QFont font = box->font();
    font.setPointSize(13);
    font.setBold(true);
    box->setFont(font);
    return box;
}
} // namespace

ReceiptMenu::ReceiptMenu(const AppContext& context, ReceiptCard* receiptCard, QWidget* parent)
    : MainScreen(QStringLiteral("TfrmMenuRicevute"),
                 QStringLiteral(" Tavoredo 5.0 - Emissione Ricevute d'Affitto"), parent),
      context_(context), receiptCard_(receiptCard) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xF9));
    setPalette(pal);

    lblMemory_ = new QLabel(kTagStart, this);
    lblMemory_->setObjectName(QStringLiteral("lblMemory"));
    lblMemory_->hide();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 24, 32, 24);

    auto* header = new PictureButton(QStringLiteral("imgHeader"),
                                     QStringLiteral(":/pictures/header.svg"), this);
    header->setDecorative();
    header->setPreferredSize(QSize(1200, 140));
    header->setMinimumSize(600, 70);
    header->setMaximumHeight(140);
    outer->addWidget(header);
    outer->addSpacing(12);

    auto* top = new QHBoxLayout;
    auto* intro = new QLabel(QStringLiteral("In questo ambiente è possibile emettere ricevute "
                                            "d'affitto per i propri Conduttori e visualizzare "
                                            "grafici statistici degli incassi mensili."),
                             this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    QFont introFont = intro->font();
    introFont.setPointSize(14);
    intro->setFont(introFont);
    auto* imgGuida =
        new PictureButton(QStringLiteral("imgGuida"), QStringLiteral(":/pictures/guida.svg"), this);
    imgGuida->setFixedSize(48, 48);
    top->addWidget(intro, 1);
    top->addWidget(imgGuida, 0, Qt::AlignTop);
    outer->addLayout(top);
    outer->addStretch(1);

    auto* center = new QHBoxLayout;
    center->addStretch(1);
    auto* panels = new QVBoxLayout;
    panels->setSpacing(24);

    auto* archive =
        panel(this, QStringLiteral("panFatture"), QStringLiteral("Archivio ricevute d'affitto:"));
    auto* archiveRow = new QHBoxLayout(archive);
    archiveRow->setContentsMargins(24, 24, 24, 24);
    auto* calendar = new PictureButton(QStringLiteral("imgCalendario"),
                                       QStringLiteral(":/pictures/calendario.svg"), archive);
    calendar->setFixedSize(56, 56);
    calendar->setDecorative();
    auto* lblAnno = new QLabel(QStringLiteral("Anno:"), archive);
    lblAnno->setObjectName(QStringLiteral("lblAnno"));
    txtAnnoFatture_ = new QLineEdit(archive);
    txtAnnoFatture_->setObjectName(QStringLiteral("txtAnnoFatture"));
    txtAnnoFatture_->setMaxLength(4);
    txtAnnoFatture_->setAlignment(Qt::AlignCenter);
    txtAnnoFatture_->setFixedWidth(110);
    QFont yearFont = txtAnnoFatture_->font();
    yearFont.setPointSize(16);
    txtAnnoFatture_->setFont(yearFont);
    btnApriFatture_ = new QPushButton(QStringLiteral("Apri"), archive);
    btnApriFatture_->setObjectName(QStringLiteral("btnApriFatture"));
    btnApriFatture_->setMinimumWidth(110);
    // Enter in the year box moves here; a second Enter opens, as on any focused button.
    btnApriFatture_->setAutoDefault(true);
    archiveRow->addWidget(calendar);
    archiveRow->addSpacing(12);
    archiveRow->addWidget(lblAnno);
    archiveRow->addWidget(txtAnnoFatture_);
    archiveRow->addSpacing(12);
    archiveRow->addWidget(btnApriFatture_);
    archiveRow->addStretch(1);
    panels->addWidget(archive);

    auto* stats = panel(this, QStringLiteral("panStatistiche"),
                        QStringLiteral("Grafici statistici incassi mensili:"));
    auto* statsRow = new QHBoxLayout(stats);
    statsRow->setContentsMargins(24, 24, 24, 24);
    auto* chart = new PictureButton(QStringLiteral("imgGrafico"),
                                    QStringLiteral(":/pictures/grafico.svg"), stats);
    chart->setFixedSize(56, 56);
    chart->setDecorative();
    btnApriRiepStats_ = new QPushButton(QStringLiteral("Apri"), stats);
    btnApriRiepStats_->setObjectName(QStringLiteral("btnApriRiepStats"));
    btnApriRiepStats_->setMinimumWidth(110);
    btnApriRiepStats_->setAutoDefault(true);
    statsRow->addWidget(chart);
    statsRow->addSpacing(12);
    statsRow->addWidget(btnApriRiepStats_);
    statsRow->addStretch(1);
    panels->addWidget(stats);

    // The year of the box above, gathered for the accountant.
    auto* accountant = panel(this, QStringLiteral("panPacchetto"),
                             QStringLiteral("Pacchetto per il commercialista:"));
    auto* accountantRow = new QHBoxLayout(accountant);
    accountantRow->setContentsMargins(24, 24, 24, 24);
    auto* packPicture = new PictureButton(QStringLiteral("imgPacchetto"),
                                          QStringLiteral(":/pictures/copia.svg"), accountant);
    packPicture->setFixedSize(56, 56);
    packPicture->setDecorative();
    // Two lines of their own: a wrapped label in a row is given too little height.
    auto* packText = new QLabel(QStringLiteral("Ricevute in PDF, foglio di calcolo e riepilogo\n"
                                               "dell'anno indicato sopra, in un file ZIP."),
                                accountant);
    packText->setObjectName(QStringLiteral("lblPacchetto"));
    QFont packFont = packText->font();
    packFont.setBold(false);
    packFont.setPointSize(10);
    packText->setFont(packFont);
    btnPacchetto_ = new QPushButton(QStringLiteral("Crea..."), accountant);
    btnPacchetto_->setObjectName(QStringLiteral("btnPacchetto"));
    btnPacchetto_->setMinimumWidth(110);
    btnPacchetto_->setAutoDefault(true);
    accountantRow->addWidget(packPicture);
    accountantRow->addSpacing(12);
    accountantRow->addWidget(packText, 1);
    accountantRow->addSpacing(12);
    accountantRow->addWidget(btnPacchetto_);
    panels->addWidget(accountant);

    center->addLayout(panels, 2);
    center->addStretch(1);
    outer->addLayout(center);
    outer->addStretch(2);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* imgEsci =
        new PictureButton(QStringLiteral("imgEsci"), QStringLiteral(":/pictures/esci.svg"), this);
    imgEsci->setFixedSize(48, 48);
    bottom->addWidget(imgEsci);
    outer->addLayout(bottom);

    AllowDigitsOnly(txtAnnoFatture_);
    SetTextRule(txtAnnoFatture_, TextRule::Digits); // pasted text too: no archive but YYYY.ric
    OnEnter(txtAnnoFatture_, [this] { btnApriFatture_->setFocus(); });
    connect(btnApriFatture_, &QPushButton::clicked, this, &ReceiptMenu::openReceipts);
    connect(btnApriRiepStats_, &QPushButton::clicked, this, &ReceiptMenu::openSummaries);
    connect(btnPacchetto_, &QPushButton::clicked, this, &ReceiptMenu::openAccountantPack);
    connect(imgGuida, &PictureButton::clicked, this, &ReceiptMenu::openHelp);
    connect(imgEsci, &PictureButton::clicked, this, &QWidget::close);
    // The keys of the card screens: F1 the help, Esc leaves.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &ReceiptMenu::openHelp);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // Alt+P opens the pack of the year typed, from anywhere in the menu.
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), this), &QShortcut::activated,
            btnPacchetto_, &QPushButton::click);
    btnPacchetto_->setToolTip(KeyName(QKeyCombination(Qt::ALT, Qt::Key_P)));
    imgGuida->setToolTip(KeyName(QKeyCombination(Qt::Key_F1)));
    imgEsci->setToolTip(KeyName(QKeyCombination(Qt::Key_Escape)));
    connect(this, &MainScreen::closed, this,
            [this] { Q_EMIT closedWithTag(lblMemory_->text().trimmed()); });
}

QString ReceiptMenu::callerTag() const {
    return lblMemory_->text();
}

void ReceiptMenu::showEvent(QShowEvent* event) {
    MainScreen::showEvent(event);
    // Restored from the task bar: the same opening goes on, with the year the user typed.
    if (event->spontaneous())
        return;
    txtAnnoFatture_->setText(Clock::today().toString(QStringLiteral("yyyy")));
    lblMemory_->setText(kTagStart);
    txtAnnoFatture_->setFocus();
}

void ReceiptMenu::openReceipts() {
    if (txtAnnoFatture_->text().size() != 4) {
        ShowWarning(this, kYearWarning);
        txtAnnoFatture_->setFocus();
        return;
    }
    receiptCard_->openYear(context_.programFolder, txtAnnoFatture_->text().trimmed());
    lblMemory_->setText(kTagReceipts);
    close();
}

void ReceiptMenu::openSummaries() {
    lblMemory_->setText(kTagStatistics);
    close();
}

void ReceiptMenu::openAccountantPack() {
    if (txtAnnoFatture_->text().size() != 4) {
        ShowWarning(this, kYearWarning);
        txtAnnoFatture_->setFocus();
        return;
    }
    ShowAccountantPackWindow(this, context_, txtAnnoFatture_->text().trimmed());
}

void ReceiptMenu::openHelp() {
    ShowHelp(this, context_, HelpTopic::Receipts);
}

} // namespace tavoredo
