#include "receipts/receiptsearch.h"

#include "receipts/receiptcard.h"
#include "receipts/receiptrows.h"
#include "storage/receiptrecord.h"

#include <QFileInfo>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
SearchDescription Description(const ReceiptCard& card) {
    const QFileInfo archive(card.archivePath());
    return {u"frmTrovaRicevute"_s,
            u" Trova ricevute in archivio"_s,
            kReceiptSearchCriteria,
            &ReceiptLayout(),
            archive.absolutePath(),
            &ReceiptListRow(),
            u"Riepilogo ricevute d'affitto emesse"_s,
            {u"ricevute"_s},
            archive.fileName()};
}
} // namespace

ReceiptSearchWindow::ReceiptSearchWindow(ReceiptCard* card, QWidget* parent)
    : ArchiveSearchWindow(Description(*card), parent) {
    // Centred on the screen, without title-bar buttons: Chiudi closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Low enough to fit, with its title bar, a 1366 x 768 screen at 125 %.
    setFixedSize(900, 580);
}

void OpenReceiptSearch(ReceiptCard* card) {
    ReceiptSearchWindow window(card, card);
    window.setCallerTag(u"ricevute"_s);
    window.exec();
    // Loaded as the card's own moves load a receipt: every field, the paid box and the position.
    if (const std::optional<PickedRecord>& pick = window.pick())
        card->loadRecord(pick->image, pick->position);
}

} // namespace tavoredo
