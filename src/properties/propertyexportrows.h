#pragma once

#include "common/archivegridmodel.h"
#include "common/spreadsheetexport.h"
#include "storage/windows1252.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>

namespace tavoredo {

class PackedRows;

// A text built from a property card: literal texts and fields, a field written as its name in
// braces ("{txtVia01} {txtIndirizzo01} {txtCivico01}"). The joining texts are always there, also
// when the fields around them are empty.
struct PropertyTextPart {
    QString literal; // empty for a field
    QString field;   // empty for a literal
};
QList<PropertyTextPart> ParsePropertyText(const char* pattern);
// The text with every field taken from fieldText(name), trimmed of codes 32 and below.
template <typename FieldText>
QString ExpandPropertyText(const QList<PropertyTextPart>& parts, FieldText&& fieldText);

// One column of the property export: the grid column and its cell in Immobili.xls.
struct PropertyExportColumn {
    const char* header; // the grid's, UTF-8
    int gridWidth;
    const char* fileHeader; // the file's, UTF-8; nullptr for the row number, not exported
    int fileWidth;
    const char* value; // a property text, as above; nullptr for the row number
    bool amount;       // a number cell in the file
};

// The grid's 26 columns; the file takes all but the first.
inline constexpr std::array<PropertyExportColumn, 26> kPropertyExportColumns = {{
    {"N.", 60, nullptr, 0, nullptr, false},
    {"Descrizione Immobile", 300, "Descrizione immobile", 350, "{txtImmobile}", false},
    {"Tipologia", 250, "Tipologia", 250, "{txtTipologia}", false},
    {"Indirizzo", 250, "Indirizzo", 300, "{txtVia01} {txtIndirizzo01} {txtCivico01}", false},
    {"Comune", 250, "Comune", 300, "{txtCap01} {txtComune01} {txtProv01}", false},
    {"Anno costruzione", 200, "Anno costruzione", 200, "{txtAnnoCostruz01}", false},
    {"Utilizzo", 250, "Utilizzo", 250, "{txtUtilizzo}", false},
    {"Costituzione", 300, "Costituzione", 350,
     "Volume: {txtVolume} Superficie: {txtSuperficie} Vani: {txtVani}", false},
    {"Accessori", 300, "Accessori", 300, "{txtAccessori}", false},
    {"Valore di mercato", 200, "Valore di mercato", 200, "{txtMercato}", false},
    {"Dati in tabelle millesimali", 250, "Dati in tabelle millesimali", 300, "{txtCondominio}",
     false},
    {"Tasse comunali", 250, "Tasse comunali", 250, "{txtTasse}", false},
    {"Categoria catastale", 150, "Categoria catastale", 200, "{txtCategoria01}", false},
    {"Rendita catastale", 150, "Rendita catastale", 200, "{txtImpRend01},{txtCentRend01}", true},
    {"Cognome e nome Locatore", 250, "Cognome e nome Locatore", 250,
     "{txtCognomeLoc01} {txtNomeLoc01}", false},
    {"Codice fiscale Locatore", 200, "Codice fiscale Locatore", 250, "{txtCodFiscLoc01}", false},
    {"Perc. di possesso", 200, "Perc. di possesso", 200, "{txtImpPoss01},{txtCentPoss01}", true},
    {"Tel. cellulare Locatore", 200, "Tel. cellulare Locatore", 200, "{txtTelCelLoc01}", false},
    {"Comproprietari", 300, "Comproprietari", 350, "{txtComproprietari}", false},
    {"Cognome e nome Conduttore", 250, "Cognome e nome Conduttore", 250,
     "{txtCognomeCon01} {txtNomeCon01}", false},
    {"Codice fiscale Conduttore", 200, "Codice fiscale Conduttore", 250, "{txtCodFiscCon01}",
     false},
    {"Tel. cellulare Conduttore", 200, "Tel. cellulare Conduttore", 200, "{txtTelCelCon01}", false},
    {"Persone conviventi", 300, "Persone conviventi", 350, "{txtConviventi}", false},
    {"Codice ID Contratto", 250, "Codice ID Contratto", 250, "{txtCodContratto}", false},
    {"Periodicità rata canone", 250, "Periodicità rata canone", 280, "{txtPeriodicita}", false},
    {"Importo rata canone", 200, "Importo rata canone", 200, "{txtImpRata},{txtCentRata}", true},
}};

inline constexpr QLatin1StringView kPropertyExportFileName("Immobili.xls");
inline constexpr QLatin1StringView kPropertyExportWorksheet("Riepilogo Immobili");

// The file's 25 columns, "Descrizione immobile" to "Importo rata canone", all left-aligned; the
// cadastral income, the share of ownership and the rent instalment are number cells.
QList<SpreadsheetColumn> PropertyExportFileColumns();

// Adds the 25 exported cells of one record (the grid row without its number) to rows, which has
// 25 columns: each built from the fields decoded and trimmed, still in Windows-1252.
void AppendPropertyExportRow(PackedRows& rows, QByteArrayView image);

// The property archive Immobili.pro in the program folder.
ArchiveSource PropertyArchive(const QString& programFolder);

// The export window's grid over Immobili.pro: the row number and the 25 exported cells of each
// card, read from the archive as the view shows them.
class PropertyExportModel final : public ArchiveGridModel {
public:
    explicit PropertyExportModel(const QString& programFolder, QObject* parent = nullptr);
};

template <typename FieldText>
QString ExpandPropertyText(const QList<PropertyTextPart>& parts, FieldText&& fieldText) {
    QString out;
    for (const PropertyTextPart& part : parts) {
        if (part.field.isEmpty())
            out += part.literal;
        else
            out += TrimControlView(fieldText(part.field));
    }
    return out;
}

} // namespace tavoredo
