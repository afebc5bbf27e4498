#pragma once

#include "platform/codetablewindow.h"

#include <QStringList>

namespace tavoredo {

class ReceiptCard;

// The 34 expense items charged to a tenant, in alphabetical order.
QStringList ExpenseItems();

// The expense items table, opened from the button beside one of the card's eight reasons. A
// double click writes the item into the reason box named by the caller tag ("ric_art_01" ...
// "ric_art_08").
class ExpenseItemsWindow : public CodeTableWindow {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tabella delle spese a carico del Conduttore";

    explicit ExpenseItemsWindow(ReceiptCard* card);
};

} // namespace tavoredo
