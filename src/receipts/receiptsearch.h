#pragma once

#include "platform/archivesearch.h"

namespace tavoredo {

class ReceiptCard;

// The receipt search: ten criteria over the year's archive of the receipt card, one receipt list
// row per receipt found. A double click (or Enter) picks a receipt, which OpenReceiptSearch loads
// into the card.
class ReceiptSearchWindow : public ArchiveSearchWindow {
    Q_OBJECT
public:
    explicit ReceiptSearchWindow(ReceiptCard* card, QWidget* parent = nullptr);
};

// Opens a fresh search over the card's year with the caller tag "ricevute", modally, and loads
// the receipt picked there, if any.
void OpenReceiptSearch(ReceiptCard* card);

} // namespace tavoredo
