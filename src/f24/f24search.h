#pragma once

#include "f24/f24searchrows.h"
#include "platform/archivesearch.h"

namespace tavoredo {

struct AppContext;
class F24Card;

// The F24 ELIDE search window over F24_ELIDE.pro: a double click (or Enter) on a line picks
// the card, which OpenF24Search loads into the F24 ELIDE card.
class F24SearchWindow : public ArchiveSearchWindow {
    Q_OBJECT
public:
    explicit F24SearchWindow(const AppContext& context, QWidget* parent = nullptr);
};

// Opens a fresh search window over the card with the caller tag "f24", modally, and loads the
// card picked there, if any.
void OpenF24Search(F24Card* card, const AppContext& context);

} // namespace tavoredo
