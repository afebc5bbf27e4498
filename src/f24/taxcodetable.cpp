#include "f24/taxcodetable.h"

#include "f24/f24card.h"
#include "platform/keyfilters.h"
#include "platform/listtools.h"
#include "platform/picturebutton.h"
#include "storage/windows1252.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Long rows scroll sideways instead of being cut.
constexpr int kRowWidth = 1200;

PictureButton* Picture(const QString& name, const QString& file, QSize size, QWidget* parent) {
    auto* picture = new PictureButton(name, u":/pictures/"_s + file, parent);
    picture->setDecorative();
    picture->setFixedSize(size);
    return picture;
}
} // namespace

QStringList TaxCodeRows() {
    return {
        u"1500  -  Imposta di Registro per prima registrazione"_s,
        u"1501  -  Imposta di Registro per annualità successive"_s,
        u"1502  -  Imposta di Registro per cessioni del contratto"_s,
        u"1503  -  Imposta di Registro per risoluzioni del contratto"_s,
        u"1504  -  Imposta di Registro per proroghe del contratto"_s,
        u"1505  -  Imposta di Bollo"_s,
        u"1506  -  Tributi speciali e compensi"_s,
        u"1507  -  Sanzioni da ravvedimento per tardiva prima registrazione"_s,
        u"1508  -  Interessi da ravvedimento per tardiva prima registrazione"_s,
        u"1509  -  Sanzioni da ravvedimento per tardivo versamento di annualità e adempimenti "
        u"successivi"_s,
        u"1510  -  Interessi da ravvedimento per tardivo versamento di annualità e adempimenti "
        u"successivi"_s,
        u"A135  -  Imposta di Registro - Avviso di Liquidazione dell'Imposta-Irrogazione delle "
        u"Sanzioni"_s,
        u"A136  -  Imposta di Bollo - Avviso di Liquidazione dell'Imposta-Irrogazione delle "
        u"Sanzioni"_s,
        u"A137  -  Sanzioni - Avviso di Liquidazione dell'Imposta-Irrogazione delle Sanzioni"_s,
        u"A138  -  Interessi - Avviso di Liquidazione dell'Imposta-Irrogazione delle Sanzioni"_s,
    };
}

TfrmCodici_Tributo::TfrmCodici_Tributo(TfrmModello_F24_Elide* card) : QDialog(card), card_(card) {
    setObjectName(u"TfrmCodici_Tributo"_s);
    setWindowTitle(QLatin1StringView(kTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* heading = Picture(u"imgIntestazione"_s, u"codici_tributo.svg"_s, QSize(817, 53), this);

    auto* lblRigo01 = new QLabel(u"Immettere una o più parole consecutive presenti nel codice "
                                 u"tributo in elenco da cercare e premere il pulsante Trova."_s,
                                 this);
    lblRigo01->setObjectName(u"lblRigo01"_s);
    auto* lblRigo02 = new QLabel(u"Per spostarsi sulla voce successiva contenente la stessa "
                                 u"chiave di ricerca, fare di nuovo clic su Trova."_s,
                                 this);
    lblRigo02->setObjectName(u"lblRigo02"_s);

    txtTrova_ = new QLineEdit(this);
    txtTrova_->setObjectName(u"txtTrova"_s);
    txtTrova_->setMinimumHeight(28);
    btnTrova_ = new QPushButton(u"Trova"_s, this);
    btnTrova_->setObjectName(u"btnTrova"_s);
    btnTrova_->setMinimumWidth(96);
    OnEnter(txtTrova_, [this] { btnTrova_->setFocus(Qt::OtherFocusReason); });

    lstRecords_ = new QListWidget(this);
    lstRecords_->setObjectName(u"lstRecords"_s);
    lstRecords_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for every code without scrolling down.
    lstRecords_->setMinimumHeight((lstRecords_->fontMetrics().height() + 6) * 15 + 26);

    auto* lblRigo03 = new QLabel(
        u"Per richiamare i dati di una scheda, selezionarla con un doppio clic."_s, this);
    lblRigo03->setObjectName(u"lblRigo03"_s);

    lblMemory_ = new QLabel(this);
    lblMemory_->setObjectName(u"lblMemory"_s);
    lblMemory_->hide();

    auto* btnStampa = new QPushButton(u"Stampa"_s, this);
    btnStampa->setObjectName(u"btnStampa"_s);
    auto* btnChiudi = new QPushButton(u"Chiudi"_s, this);
    btnChiudi->setObjectName(u"btnChiudi"_s);
    for (QPushButton* button : {btnStampa, btnChiudi})
        button->setMinimumWidth(104);
    // Enter presses the button that has the focus, and only that one.
    for (QPushButton* button : {btnTrova_, btnStampa, btnChiudi}) {
        button->setAutoDefault(false);
        PressOnEnter(button);
    }

    auto* search = new QHBoxLayout;
    search->setSpacing(10);
    search->addWidget(Picture(u"imgLente"_s, u"lente.svg"_s, QSize(64, 41), this));
    search->addWidget(txtTrova_, 1);
    search->addWidget(btnTrova_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblRigo03, 1);
    buttons->addWidget(btnStampa);
    buttons->addWidget(btnChiudi);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(8);
    layout->addWidget(heading);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 6, 18, 0);
    body->setSpacing(8);
    body->addWidget(lblRigo01);
    body->addWidget(lblRigo02);
    body->addLayout(search);
    body->addWidget(lstRecords_, 1);
    body->addLayout(buttons);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnTrova_, &QPushButton::clicked, this, &TfrmCodici_Tributo::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmCodici_Tributo::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    OnListDoubleClick(lstRecords_, [this] { lstRecordsDblClick(); });
    // Enter on the list picks the selected row as a double click does.
    OnEnter(lstRecords_, [this] { lstRecordsDblClick(); });
}

void TfrmCodici_Tributo::setCallerTag(const QString& tag) {
    lblMemory_->setText(tag);
}

void TfrmCodici_Tributo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    lastSearch_.clear();
    txtTrova_->clear();
    lstRecords_->clear();
    const int rowHeight = lstRecords_->fontMetrics().height() + 6;
    for (const QString& row : TaxCodeRows()) {
        auto* item = new QListWidgetItem(row, lstRecords_);
        item->setSizeHint(QSize(kRowWidth, rowHeight));
    }
    txtTrova_->setFocus(Qt::OtherFocusReason);
}

void TfrmCodici_Tributo::done(int result) {
    lstRecords_->clear();
    QDialog::done(result);
}

void TfrmCodici_Tributo::btnTrovaClick() {
    FindInListWidget(lstRecords_, txtTrova_->text(), lastSearch_);
}

void TfrmCodici_Tributo::btnStampaClick() {
    QStringList rows;
    for (int row = 0; row < lstRecords_->count(); ++row)
        rows << lstRecords_->item(row)->text();
    PrintList(this, QLatin1StringView(kTitle), rows);
}

void TfrmCodici_Tributo::lstRecordsDblClick() {
    const QListWidgetItem* item = lstRecords_->currentItem();
    if (item && item->isSelected()) {
        const QString marker = TrimControl(lblMemory_->text());
        QLineEdit* target = nullptr;
        if (marker == u"f24_codice01")
            target = card_->box(u"txtCodice01");
        else if (marker == u"f24_codice02")
            target = card_->box(u"txtCodice02");
        if (target)
            target->setText(item->text().left(4));
    }
    accept();
}
