#include "receipts/expenseitems.h"

#include "platform/keyfilters.h"
#include "platform/listtools.h"
#include "platform/picturebutton.h"
#include "receipts/receiptcard.h"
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
const QString kTagPrefix = u"ric_art_"_s;

PictureButton* Picture(const QString& name, const QString& file, QSize size, QWidget* parent) {
    auto* picture = new PictureButton(name, u":/pictures/"_s + file, parent);
    picture->setCursor(Qt::ArrowCursor);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setFixedSize(size);
    return picture;
}
} // namespace

QStringList ExpenseItems() {
    return {
        u"Acquisto materiale per pulizie"_s,
        u"Adeguamento canone a indice ISTAT"_s,
        u"Compenso all'amministratore di condominio (50%)"_s,
        u"Consumo di acqua per le parti comuni"_s,
        u"Consumo di energia elettrica per le parti comuni"_s,
        u"Derattizzazione e disinfestazione dei locali comuni"_s,
        u"Imposta di registro (50%)"_s,
        u"Manutenzione ordinaria aree verdi"_s,
        u"Manutenzione ordinaria ascensore"_s,
        u"Manutenzione ordinaria citofoni"_s,
        u"Manutenzione ordinaria impianti di allarme"_s,
        u"Manutenzione ordinaria impianti di riscaldamento"_s,
        u"Manutenzione ordinaria impianti di suoneria"_s,
        u"Manutenzione ordinaria impianto di illuminazione"_s,
        u"Manutenzione ordinaria infissi e serrande"_s,
        u"Manutenzione ordinaria macchinari per pulizia"_s,
        u"Marca da bollo"_s,
        u"Pulizia e verniciatura grondaie"_s,
        u"Rata canone di locazione mensile"_s,
        u"Rata canone di locazione semestrale"_s,
        u"Rata canone di locazione trimestrale"_s,
        u"Rata condominiale"_s,
        u"Registrazione contratto di locazione (50%)"_s,
        u"Ricarica e collaudo degli estintori"_s,
        u"Rifacimento di chiavi e serrature"_s,
        u"Riparazione impianto centralizzato TV"_s,
        u"Servizio di portineria (90%)"_s,
        u"Servizio di pulizia appaltato a ditta"_s,
        u"Sgombero neve"_s,
        u"Sostituzione di vetri nell'appartamento locato"_s,
        u"Sostituzione zerbini"_s,
        u"Spurgo delle reti fognarie"_s,
        u"Tinteggiatura di pareti nell'appartamento locato"_s,
        u"Verniciatura di opere in legno e metallo"_s,
    };
}

TfrmVoci::TfrmVoci(TfrmRicevute* card) : QDialog(card), card_(card) {
    setObjectName(u"TfrmVoci"_s);
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* heading = Picture(u"imgIntestazione"_s, u"spese_header.svg"_s, QSize(817, 53), this);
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
    lstRecords_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords_->setMinimumHeight((lstRecords_->fontMetrics().height() + 4) * 14);

    auto* lblRigo03 = new QLabel(
        u"Per richiamare i dati di una scheda, selezionarla con un doppio clic."_s, this);
    lblRigo03->setObjectName(u"lblRigo03"_s);
    lblRigo03->setStyleSheet(u"color: crimson;"_s);

    lblMemory_ = new QLabel(this);
    lblMemory_->setObjectName(u"lblMemory"_s);
    lblMemory_->hide();

    auto* btnStampa = new QPushButton(u"Stampa"_s, this);
    btnStampa->setObjectName(u"btnStampa"_s);
    auto* btnChiudi = new QPushButton(u"Chiudi"_s, this);
    btnChiudi->setObjectName(u"btnChiudi"_s);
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

    connect(btnTrova_, &QPushButton::clicked, this, &TfrmVoci::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmVoci::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    OnListDoubleClick(lstRecords_, [this] { lstRecordsDblClick(); });
}

void TfrmVoci::setCallerTag(const QString& tag) {
    lblMemory_->setText(tag);
}

void TfrmVoci::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    lastSearch_.clear();
    txtTrova_->clear();
    lstRecords_->clear();
    // No row is picked until the user picks one: a double click on the list's empty part
    // closes without writing.
    lstRecords_->addItems(ExpenseItems());
    txtTrova_->setFocus(Qt::OtherFocusReason);
}

void TfrmVoci::done(int result) {
    lstRecords_->clear();
    QDialog::done(result);
}

void TfrmVoci::btnTrovaClick() {
    FindInListWidget(lstRecords_, txtTrova_->text(), lastSearch_);
}

void TfrmVoci::btnStampaClick() {
    QStringList rows;
    for (int row = 0; row < lstRecords_->count(); ++row)
        rows << lstRecords_->item(row)->text();
    PrintList(this, u"Tabella spese a carico del Conduttore"_s, rows);
}

void TfrmVoci::lstRecordsDblClick() {
    const QListWidgetItem* item = lstRecords_->currentItem();
    const QString tag = TrimControl(lblMemory_->text());
    if (item && item->isSelected() && tag.startsWith(kTagPrefix)) {
        // "ric_art_01" ... "ric_art_08" name the reason boxes txtCausale01 ... txtCausale08.
        const QString line = tag.mid(kTagPrefix.size());
        bool number = false;
        const int index = line.toInt(&number);
        if (number && line.size() == 2 && index >= 1 && index <= 8)
            card_->box(u"txtCausale"_s + line)->setText(TrimControl(item->text()));
    }
    accept();
}
