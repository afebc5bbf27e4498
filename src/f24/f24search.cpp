#include "f24/f24search.h"

#include "common/fixedwidthrow.h"
#include "f24/f24card.h"
#include "platform/appcontext.h"
#include "storage/f24record.h"

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
SearchDescription Description(const AppContext& context) {
    return {u"TfrmTrovaF24"_s,
            u" Trova Modelli F24 ELIDE in archivio"_s,
            kF24SearchCriteria,
            &F24Layout(),
            context.programFolder,
            &F24ResultRow(),
            u"Riepilogo Modelli F24 ELIDE"_s,
            {u"f24"_s}};
}
} // namespace

F24SearchWindow::F24SearchWindow(const AppContext& context, QWidget* parent)
    : ArchiveSearchWindow(Description(context), parent) {}

void OpenF24Search(F24Card* card, const AppContext& context) {
    F24SearchWindow window(context, card);
    window.setCallerTag(u"f24"_s);
    window.exec();
    // Loaded as the card's own moves load a card, so what it saves next is this record.
    if (const std::optional<PickedRecord>& pick = window.pick())
        card->loadRecord(pick->image, pick->position);
}

} // namespace tavoredo
