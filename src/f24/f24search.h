#pragma once

#include "f24/f24searchrows.h"
#include "platform/archivesearch.h"

namespace tavoredo {

struct AppContext;
class F24Card;

// The F24 ELIDE search window: a double click (or Enter) on a line loads the card into the F24
// ELIDE card, which the window writes into by box name.
class F24SearchWindow : public ArchiveSearchWindow {
    Q_OBJECT
public:
    // card: the window holding the 27 boxes and lblPosizione that a pick fills.
    F24SearchWindow(QWidget* card, const AppContext& context, QWidget* parent = nullptr);

protected:
    void picked(QByteArrayView image, qint64 position) override;

private:
    QWidget* card_;
};

// Opens a fresh search window over the card with the caller tag "f24", modally.
void OpenF24Search(F24Card* card, const AppContext& context);

} // namespace tavoredo
