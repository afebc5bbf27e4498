#pragma once

#include "platform/archivesearch.h"

#include <QPointer>

namespace tavoredo {

class ReceiptCard;

// The receipt search: ten criteria over the year's archive of the receipt card, one receipt list
// row per receipt found. A double click (or Enter) loads the receipt into the card.
class ReceiptSearchWindow : public ArchiveSearchWindow {
    Q_OBJECT
public:
    explicit ReceiptSearchWindow(ReceiptCard* card, QWidget* parent = nullptr);

protected:
    void picked(QByteArrayView image, qint64 position) override;

private:
    QPointer<ReceiptCard> card_;
};

// Opens a fresh search over the card's year with the caller tag "ricevute", modally.
void OpenReceiptSearch(ReceiptCard* card);

} // namespace tavoredo
