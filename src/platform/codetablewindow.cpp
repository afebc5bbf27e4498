#include "platform/codetablewindow.h"

#include "platform/keyfilters.h"
#include "platform/listtools.h"
#include "platform/picturebutton.h"
#include "platform/theme.h"
#include "storage/windows1252.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
// Width of a row that scrolls sideways.
constexpr int kSidewaysRowWidth = 1200;

PictureButton* Picture(const QString& name, const QString& file, QSize size, QWidget* parent) {
    auto* picture = new PictureButton(name, u":/pictures/"_s + file, parent);
    picture->setDecorative();
    picture->setFixedSize(size);
    return picture;
}
} // namespace

CodeTableWindow::CodeTableWindow(CodeTableDescription description, QWidget* parent)
    : QDialog(parent), description_(std::move(description)) {
    setObjectName(description_.objectName);
    setWindowTitle(description_.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   (description_.closeButton ? Qt::WindowCloseButtonHint : Qt::WindowFlags()));

    auto* heading = Picture(u"imgIntestazione"_s, description_.heading, QSize(817, 53), this);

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
    if (description_.scrollSideways) {
        lstRecords_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        lstRecords_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    lstRecords_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords_->setMinimumHeight(
        (lstRecords_->fontMetrics().height() + 6) * description_.visibleRows + 26);

    auto* lblRigo03 = new QLabel(
        u"Per richiamare i dati di una scheda, selezionarla con un doppio clic."_s, this);
    lblRigo03->setObjectName(u"lblRigo03"_s);
    ApplyTheme(lblRigo03); // a table may colour it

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

    connect(btnTrova_, &QPushButton::clicked, this, &CodeTableWindow::findInList);
    connect(btnStampa, &QPushButton::clicked, this, &CodeTableWindow::printList);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    OnListDoubleClick(lstRecords_, [this] { pickSelectedRow(); });
    // Enter on the list picks the selected row as a double click does.
    OnEnter(lstRecords_, [this] { pickSelectedRow(); });
}

void CodeTableWindow::setCallerTag(const QString& tag) {
    lblMemory_->setText(tag);
}

void CodeTableWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    lastSearch_.clear();
    txtTrova_->clear();
    lstRecords_->clear();
    // No row is picked until the user picks one: a double click on the list's empty part
    // closes without writing.
    const int rowHeight = lstRecords_->fontMetrics().height() + 6;
    for (const QString& row : std::as_const(description_.rows)) {
        auto* item = new QListWidgetItem(row, lstRecords_);
        if (description_.scrollSideways)
            item->setSizeHint(QSize(kSidewaysRowWidth, rowHeight));
    }
    txtTrova_->setFocus(Qt::OtherFocusReason);
}

void CodeTableWindow::done(int result) {
    lstRecords_->clear();
    QDialog::done(result);
}

void CodeTableWindow::findInList() {
    FindInListWidget(lstRecords_, txtTrova_->text(), lastSearch_);
}

void CodeTableWindow::printList() {
    QStringList rows;
    for (int row = 0; row < lstRecords_->count(); ++row)
        rows << lstRecords_->item(row)->text();
    PrintList(this, description_.printTitle, rows);
}

void CodeTableWindow::pickSelectedRow() {
    const QListWidgetItem* item = lstRecords_->currentItem();
    if (item && item->isSelected() && description_.picked)
        description_.picked(TrimControl(lblMemory_->text()), item->text());
    accept();
}

} // namespace tavoredo
