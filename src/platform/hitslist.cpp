#include "platform/hitslist.h"

#include "common/archivehitsmodel.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/listtools.h"
#include "storage/recordfile.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <new>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
// Wider than any listed row.
constexpr int kRowWidth = 1400;
} // namespace

HitsList::HitsList(ArchiveHitsModel* hits, int pointSize, bool informationWindow, QWidget* parent)
    : QWidget(parent), hits_(hits), informationWindow_(informationWindow) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    AddHelpLines(layout,
                 {u"Immettere una o più parole consecutive presenti nella scheda in elenco da "
                  u"cercare e premere il pulsante Trova."_s,
                  u"Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                  u"fare di nuovo clic su Trova."_s},
                 this);
    txtTrova_ = new QLineEdit(this);
    txtTrova_->setObjectName(u"txtTrova"_s);
    btnTrova_ = DialogButton(u"Trova"_s, u"btnTrova"_s, this);
    auto* find = new QHBoxLayout;
    find->addWidget(txtTrova_, 1);
    find->addWidget(btnTrova_);
    layout->addLayout(find);
    OnEnter(txtTrova_, [this] { btnTrova_->setFocus(); });
    connect(btnTrova_, &QPushButton::clicked, this, &HitsList::findInList);
    // As "find next" elsewhere: each press goes on to the next line holding the text.
    BindKey(btnTrova_, QKeyCombination(Qt::Key_F3));

    QFont courier(u"Courier New"_s, pointSize);
    courier.setStyleHint(QFont::TypeWriter);
    hits_->setRowSizeHint(QSize(kRowWidth, QFontMetrics(courier).height() + 2));
    lstRecords_ = new QListView(this);
    lstRecords_->setObjectName(u"lstRecords"_s);
    lstRecords_->setFont(courier);
    QPalette palette = lstRecords_->palette();
    palette.setColor(QPalette::Text, Qt::black);
    lstRecords_->setPalette(palette);
    lstRecords_->setModel(hits_);
    lstRecords_->setUniformItemSizes(true);
    lstRecords_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRecords_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstRecords_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addSpacing(2);
    layout->addWidget(lstRecords_, 1);
}

void HitsList::resetFind() {
    lastFind_.clear();
    txtTrova_->clear();
}

int HitsList::selectedRow() const {
    const QModelIndex current = lstRecords_->currentIndex();
    return current.isValid() && lstRecords_->selectionModel()->isSelected(current) ? current.row()
                                                                                   : -1;
}

void HitsList::onPick(std::function<void()> picked) {
    OnListDoubleClick(lstRecords_, picked);
    // Enter on a selected row loads it, as a double click does.
    OnEnter(lstRecords_, [this, picked] {
        if (selectedRow() >= 0)
            picked();
    });
}

bool HitsList::loadSelected(const std::function<void(const QByteArray&, qint64)>& load) {
    const int row = selectedRow();
    if (row < 0)
        return false;
    try {
        const int chosen = hits_->lastIdenticalRow(row);
        const QByteArray image = hits_->readRecord(chosen);
        load(image, hits_->recordIndex(chosen) + 1);
    } catch (const ArchiveAccessError&) {
    } catch (const std::bad_alloc&) {
        ShowMessage(window(), kArchiveAccessMessage);
    }
    return true;
}

void HitsList::findInList() {
    try {
        FindInListView(lstRecords_, txtTrova_->text(), lastFind_, informationWindow_);
    } catch (const std::bad_alloc&) {
        ShowMessage(window(), kArchiveAccessMessage);
    }
}

} // namespace tavoredo
