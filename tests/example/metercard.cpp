#include "example/metercard.h"

#include "example/metercardfields.h"

namespace tavoredo {

using namespace Qt::StringLiterals;
using namespace metercard;

namespace {
const CardDescription& Description() {
    static const CardDescription description{
        .objectName = u"TfrmLetture"_s,
        .caption = u" Tavoredo 5.0 - Letture contatori"_s,
        .fields = kFields,
        .commands = kCommands,
        .buttons = card::kNoButtons,
        .sections = {}, // one panel
        .layout = &MeterLayout(),
    };
    return description;
}
} // namespace

MeterCard::MeterCard(const AppContext& context, QWidget* parent)
    : CardScreen(context, Description(), parent) {
    build();
}

// A reading nobody can tell apart from the others is not worth keeping.
bool MeterCard::checkBeforeSave() {
    if (text(MeterField("txtDescrizione").qname()).trimmed().isEmpty())
        return refuseSave(u"Attenzione: per salvare la lettura è necessario indicare la "
                          u"descrizione."_s,
                          MeterField("txtDescrizione").qname());
    return true;
}

} // namespace tavoredo
