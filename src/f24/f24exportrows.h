#pragma once

#include "common/archivegridmodel.h"
#include "common/spreadsheetexport.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>

#include <array>

namespace tavoredo {

class PackedRows;
class RecordFile;

// One column of the F24 ELIDE export: the grid column and its cell in Versamenti.xls.
struct F24ExportColumn {
    QLatin1StringView name; // objectName-style name of the grid column
    QLatin1StringView header;
    int gridWidth;
    int fileWidth;            // 0 for the row number, which the file leaves out
    QLatin1StringView field;  // record field; empty for the row number
    QLatin1StringView joined; // a second field joined to the first by one blank, or empty
};

// The grid's 21 columns; the file takes all but the first.
inline constexpr std::array<F24ExportColumn, 21> kF24ExportColumns = {{
    {QLatin1StringView("colNum"), QLatin1StringView("N."), 60, 0, {}, {}},
    {QLatin1StringView("colData"),
     QLatin1StringView("Data versamento"),
     150,
     200,
     QLatin1StringView("txtData"),
     {}},
    {QLatin1StringView("colDelegato"),
     QLatin1StringView("Delega irrevocabile a"),
     250,
     250,
     QLatin1StringView("txtDelegato"),
     {}},
    {QLatin1StringView("colAgenzia"), QLatin1StringView("Agenzia"), 250, 250,
     QLatin1StringView("txtAgenzia"), QLatin1StringView("txtProvAg")},
    {QLatin1StringView("colCodFiscCont"),
     QLatin1StringView("Codice Fiscale Contribuente"),
     200,
     280,
     QLatin1StringView("txtCodFiscCont"),
     {}},
    {QLatin1StringView("colCognomeCont"),
     QLatin1StringView("Cognome o Ragione Sociale Contribuente"),
     250,
     300,
     QLatin1StringView("txtCognomeCont"),
     {}},
    {QLatin1StringView("colNomeCont"),
     QLatin1StringView("Nome Contribuente"),
     250,
     250,
     QLatin1StringView("txtNomeCont"),
     {}},
    {QLatin1StringView("colDataNasc"),
     QLatin1StringView("Data di nascita"),
     150,
     200,
     QLatin1StringView("txtDataNasc"),
     {}},
    {QLatin1StringView("colSesso"),
     QLatin1StringView("Sesso"),
     80,
     100,
     QLatin1StringView("txtSesso"),
     {}},
    {QLatin1StringView("colComuneNasc"), QLatin1StringView("Comune (o Stato estero) di nascita"),
     250, 250, QLatin1StringView("txtComuneNasc"), QLatin1StringView("txtProvNasc")},
    {QLatin1StringView("colComuneDom"), QLatin1StringView("Comune di domicilio"), 250, 250,
     QLatin1StringView("txtComuneDom"), QLatin1StringView("txtProvDom")},
    {QLatin1StringView("colViaDom"),
     QLatin1StringView("Via e numero civico"),
     250,
     250,
     QLatin1StringView("txtViaDom"),
     {}},
    {QLatin1StringView("colCodFiscCoob"),
     QLatin1StringView("Codice Fiscale del Coobbligato"),
     200,
     280,
     QLatin1StringView("txtCodFiscCoob"),
     {}},
    {QLatin1StringView("colIdentificativo"),
     QLatin1StringView("Codice identificativo"),
     150,
     150,
     QLatin1StringView("txtIdentificativo"),
     {}},
    {QLatin1StringView("colElementi01"),
     QLatin1StringView("Elementi identificativi (1^ voce)"),
     250,
     250,
     QLatin1StringView("txtElementi01"),
     {}},
    {QLatin1StringView("colAnnoRif01"),
     QLatin1StringView("Anno rif. (1^ voce)"),
     150,
     150,
     QLatin1StringView("txtAnnoRif01"),
     {}},
    {QLatin1StringView("colImporto01"),
     QLatin1StringView("Importo versato (1^ voce)"),
     200,
     200,
     QLatin1StringView("txtImporto01"),
     {}},
    {QLatin1StringView("colElementi02"),
     QLatin1StringView("Elementi identificativi (2^ voce)"),
     250,
     250,
     QLatin1StringView("txtElementi02"),
     {}},
    {QLatin1StringView("colAnnoRif02"),
     QLatin1StringView("Anno rif. (2^ voce)"),
     150,
     150,
     QLatin1StringView("txtAnnoRif02"),
     {}},
    {QLatin1StringView("colImporto02"),
     QLatin1StringView("Importo versato (2^ voce)"),
     200,
     200,
     QLatin1StringView("txtImporto02"),
     {}},
    {QLatin1StringView("colTotale"),
     QLatin1StringView("Saldo finale"),
     200,
     200,
     QLatin1StringView("txtTotale"),
     {}},
}};

inline constexpr QLatin1StringView kF24ExportFileName("Versamenti.xls");
inline constexpr QLatin1StringView kF24ExportWorksheet("Riepilogo versamenti");

// The file's 20 columns, "Data versamento" to "Saldo finale", all left-aligned; the two
// amounts paid and the final balance are number cells.
QList<SpreadsheetColumn> F24ExportFileColumns();

// Adds the 20 exported cells of one record (the grid row without its number) to rows, which has
// 20 columns: each field decoded and trimmed, still in Windows-1252.
void AppendF24ExportRow(PackedRows& rows, QByteArrayView image);

// The export window's grid over F24_ELIDE.pro: the row number and the twenty exported cells of
// each card, read from the archive as the view shows them.
class F24ExportModel final : public ArchiveGridModel {
public:
    explicit F24ExportModel(const QString& programFolder, QObject* parent = nullptr);
};

// Streams every record of the archive into the file's data rows, one block of records at a
// time. False when the device failed; an archive failure throws ArchiveAccessError.
bool WriteF24ArchiveRows(RecordFile& archive, SpreadsheetWriter& writer);

} // namespace tavoredo
