#include "properties/propertysearch.h"

#include "common/fixedwidthrow.h"
#include "storage/propertyrecord.h"

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
// The highlight frames are numbered as the criteria were first laid out, not in tab order.
constexpr SearchCriterion kCriteria[] = {
    {QLatin1StringView("txtImmobile"), QLatin1StringView("Descrizione Immobile:"),
     QLatin1StringView("effCampo01")},
    {QLatin1StringView("txtTipologia"), QLatin1StringView("Tipologia:"),
     QLatin1StringView("effCampo02")},
    {QLatin1StringView("txtComune01"), QLatin1StringView("Comune ubicazione Immobile:"),
     QLatin1StringView("effCampo09")},
    {QLatin1StringView("txtZona01"), QLatin1StringView("Zona:"), QLatin1StringView("effCampo10")},
    {QLatin1StringView("txtCognomeLoc01"), QLatin1StringView("Cognome Locatore:"),
     QLatin1StringView("effCampo05")},
    {QLatin1StringView("txtCodFiscLoc01"), QLatin1StringView("Codice fiscale Locatore:"),
     QLatin1StringView("effCampo06")},
    {QLatin1StringView("txtCognomeCon01"), QLatin1StringView("Cognome Conduttore:"),
     QLatin1StringView("effCampo07")},
    {QLatin1StringView("txtCodFiscCon01"), QLatin1StringView("Codice fiscale Conduttore:"),
     QLatin1StringView("effCampo08")},
    {QLatin1StringView("txtDataStipula"), QLatin1StringView("Data stipula contratto (gg/mm/aaaa):"),
     QLatin1StringView("effCampo03")},
    {QLatin1StringView("txtCodContratto"), QLatin1StringView("Codice identificativo contratto:"),
     QLatin1StringView("effCampo04")},
};

// Description, contract code, both surnames and the date of signing, in fixed-width columns.
const FixedWidthRow& ResultRow() {
    static const FixedWidthRow row = [] {
        FixedWidthRow r(PropertyLayout());
        r.field(u"txtImmobile", 60)
            .text(u"  ID: "_s)
            .field(u"txtCodContratto", 17)
            .text(u"  Loc. "_s)
            .field(u"txtCognomeLoc01", 18)
            .text(u"  Con. "_s)
            .field(u"txtCognomeCon01", 18)
            .text(u"  Stipula: "_s)
            .field(u"txtDataStipula");
        return r;
    }();
    return row;
}

SearchDescription Description(const AppContext& context) {
    return {u"TfrmTrovaImmobili"_s,
            u" Trova immobili in archivio"_s,
            kCriteria,
            &PropertyLayout(),
            context.programFolder,
            &ResultRow(),
            u"Riepilogo Immobili"_s,
            {u"immobili"_s, u"ricevute"_s, u"f24"_s}};
}
} // namespace

PropertySearchWindow::PropertySearchWindow(const AppContext& context, QWidget* parent)
    : ArchiveSearchWindow(Description(context), parent) {}

std::optional<PickedRecord> FindProperty(QWidget* parent, const AppContext& context,
                                         const QString& tag) {
    PropertySearchWindow window(context, parent);
    window.setCallerTag(tag);
    window.exec();
    return window.pick();
}

} // namespace tavoredo
