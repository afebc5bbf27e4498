#pragma once

#include "common/archivesource.h"
#include "common/searchcriterion.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <array>

namespace tavoredo {

class FixedWidthRow;

// In tab order; Enter moves to the next one and from the last back to the first.
inline constexpr std::array<SearchCriterion, 10> kF24SearchCriteria = {{
    {QLatin1StringView("txtData"), QLatin1StringView("Data del versamento (gg/mm/aaaa):")},
    {QLatin1StringView("txtTotale"), QLatin1StringView("Saldo finale:")},
    {QLatin1StringView("txtCognomeCont"),
     QLatin1StringView("Cognome o Ragione Sociale del Contribuente:")},
    {QLatin1StringView("txtNomeCont"), QLatin1StringView("Nome del Contribuente:")},
    {QLatin1StringView("txtCodFiscCont"), QLatin1StringView("Codice fiscale del Contribuente:")},
    {QLatin1StringView("txtCodFiscCoob"), QLatin1StringView("Codice fiscale del Coobbligato:")},
    {QLatin1StringView("txtElementi01"), QLatin1StringView("Elementi identificativi (1^ voce):")},
    {QLatin1StringView("txtAnnoRif01"), QLatin1StringView("Anno di riferimento (1^ voce):")},
    {QLatin1StringView("txtElementi02"), QLatin1StringView("Elementi identificativi (2^ voce):")},
    {QLatin1StringView("txtAnnoRif02"), QLatin1StringView("Anno di riferimento (2^ voce):")},
}};

// F24_ELIDE.pro in the program folder.
ArchiveSource F24Archive(const QString& programFolder);

// The search result line of a card: name, codici fiscali, year, date and total in fixed-width
// columns.
const FixedWidthRow& F24ResultRow();
QString F24ResultLine(QByteArrayView image);

} // namespace tavoredo
