#include "example/metercard.h"

#include "common/fixedwidthrow.h"
#include "example/metercardfields.h"
#include "platform/archivesearch.h"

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

// The search: a box per criterion (named after the field it searches, with its highlight
// frame), a reading meets them all.
constexpr SearchCriterion kCriteria[] = {
    {QLatin1StringView("txtDescrizione"), QLatin1StringView("Descrizione:"),
     QLatin1StringView("effCampo01")},
    {QLatin1StringView("txtTipo"), QLatin1StringView("Tipo (Acqua, Luce, Gas):"),
     QLatin1StringView("effCampo02")},
};

// A found reading's line in the list, in fixed-width columns.
const FixedWidthRow& ResultRow() {
    static const FixedWidthRow row = [] {
        FixedWidthRow r(MeterLayout());
        r.field(u"txtDescrizione", 40)
            .text(u"  "_s)
            .field(u"txtTipo", 6)
            .text(u"  Data: "_s)
            .field(u"txtData", 10)
            .text(u"  Lettura: "_s)
            .field(u"txtLettura");
        return r;
    }();
    return row;
}

SearchDescription Search(const AppContext& context) {
    return {
        .objectName = u"TfrmTrovaLetture"_s,
        .caption = u" Trova letture in archivio"_s,
        .criteria = kCriteria,
        .layout = &MeterLayout(),
        .folder = context.programFolder,
        .row = &ResultRow(),
        .reportTitle = u"Riepilogo letture"_s,
        .callerTags = {}, // picks for any caller
    };
}
} // namespace

MeterCard::MeterCard(const AppContext& context, QWidget* parent)
    : CardScreen(context, Description(), parent) {
    build();
}

void MeterCard::commandClicked(card::CommandId command) {
    switch (command) {
    case MeterCommand("cmdTrova"): {
        // The search hands back what was picked; the card loads it as a move would.
        ArchiveSearchWindow window(Search(context()), this);
        window.exec();
        if (const std::optional<PickedRecord>& picked = window.pick())
            loadRecord(picked->image, picked->position);
        return;
    }
    default:
        return;
    }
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
