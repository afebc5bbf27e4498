#include "receipts/receiptsearch.h"

#include "receipts/receiptcard.h"
#include "receipts/receiptrows.h"
#include "storage/receiptrecord.h"

using namespace Qt::StringLiterals;

namespace {
SearchDescription Description(const TfrmRicevute& card) {
    return {u"frmTrovaRicevute"_s,
            u" Trova ricevute in archivio"_s,
            kReceiptSearchCriteria,
            ReceiptArchive(card.archivePath()),
            &ReceiptLayout(),
            &ReceiptListRow(),
            u"Riepilogo ricevute d'affitto emesse"_s,
            {u"ricevute"_s}};
}
} // namespace

TfrmTrovaRicevute::TfrmTrovaRicevute(TfrmRicevute* card, QWidget* parent)
    : ArchiveSearchWindow(Description(*card), parent), card_(card) {
    // Centred on the screen, without title-bar buttons: Chiudi closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Low enough to fit, with its title bar, a 1366 x 768 screen at 125 %.
    setFixedSize(900, 580);
}

void TfrmTrovaRicevute::picked(QByteArrayView image, qint64 position) {
    // Loaded as the card's own moves load a receipt: every field, the paid box and the position.
    if (card_)
        card_->loadRecord(image.toByteArray(), position);
}

void OpenReceiptSearch(TfrmRicevute* card) {
    TfrmTrovaRicevute window(card, card);
    window.setCallerTag(u"ricevute"_s);
    window.exec();
}
