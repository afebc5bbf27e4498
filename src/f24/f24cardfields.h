#pragma once

#include "platform/cardtable.h"
#include "storage/f24record.h"

#include <array>
#include <string_view>

namespace tavoredo {

// The tables of the F24 ELIDE card: its 27 boxes (one per record field, in tab order), its
// commands and the buttons beside its boxes. The card engine builds the screen from them.
namespace f24card {
using card::Control;
using card::FieldAction;
using card::KeyRule;
using card::Role;

// The areas of the paper form the boxes sit in; all are shown at once.
inline constexpr quint8 kHeading = 0;      // the delegation beside the form's heading
inline constexpr quint8 kContribuente = 1; // taxpayer, tax domicile and co-obligated party
inline constexpr quint8 kErario = 2;       // the two payment lines, then the balance row
inline constexpr std::string_view kSections[] = {"panIntestazione", "panContribuente", "panErario"};
// The row under the payment lines: payment date and final balance, laid out in table order.
inline constexpr quint8 kSaldoRow = 9;

inline constexpr auto kFields = std::to_array<card::Field>({
    // clang-format off
    {"txtDelegato", Control::Text, "DELEGA IRREVOCABILE A:", KeyRule::Free, "txtAgenzia", kHeading, 0, 0, 1},
    {"txtAgenzia", Control::Text, "AGENZIA:", KeyRule::Free, "txtProvAg", kHeading, 0, 1, 1},
    {"txtProvAg", Control::Text, "PROV.", KeyRule::Upper, "txtCodFiscCont", kHeading, 0, 2, 1},
    {"txtCodFiscCont", Control::Text, "Codice Fiscale:", KeyRule::Upper, "txtCognomeCont", kContribuente, 0, 0, 3},
    {"txtCognomeCont", Control::Text, "Cognome, denominazione o Ragione Sociale:", KeyRule::Free, "txtNomeCont", kContribuente, 0, 3, 5},
    {"txtNomeCont", Control::Text, "Nome:", KeyRule::Free, "txtDataNasc", kContribuente, 0, 8, 4},
    {"txtDataNasc", Control::Text, "Data di nascita (gg/mm/aaaa):", KeyRule::Free, "txtSesso", kContribuente, 1, 0, 3},
    {"txtSesso", Control::Text, "Sesso:", KeyRule::Upper, "txtComuneNasc", kContribuente, 1, 3, 1},
    {"txtComuneNasc", Control::Text, "Comune (o Stato estero) di nascita:", KeyRule::Free, "txtProvNasc", kContribuente, 1, 4, 7},
    {"txtProvNasc", Control::Text, "Prov.", KeyRule::Upper, "txtComuneDom", kContribuente, 1, 11, 1},
    {"txtComuneDom", Control::Text, "Comune di domicilio fiscale:", KeyRule::Free, "txtProvDom", kContribuente, 2, 0, 5},
    {"txtProvDom", Control::Text, "Prov.", KeyRule::Upper, "txtViaDom", kContribuente, 2, 5, 1},
    {"txtViaDom", Control::Text, "Via e numero civico:", KeyRule::Free, "txtCodFiscCoob", kContribuente, 2, 6, 6},
    {"txtCodFiscCoob", Control::Text, "Codice Fiscale del Coobbligato:", KeyRule::Upper, "txtIdentificativo", kContribuente, 3, 0, 3},
    {"txtIdentificativo", Control::Text, "Codice identificativo:", KeyRule::Upper, "txtTipo01", kContribuente, 3, 3, 2},
    {"txtTipo01", Control::Text, "Tipo:", KeyRule::Upper, "txtElementi01", kErario, 1, 0, 1},
    {"txtElementi01", Control::Text, "Elementi identificativi:", KeyRule::Upper, "txtCodice01", kErario, 1, 1, 1},
    {"txtCodice01", Control::Text, "Codice:", KeyRule::Upper, "txtAnnoRif01", kErario, 1, 2, 1},
    {"txtAnnoRif01", Control::Text, "Anno riferimento:", KeyRule::Digits, "txtImporto01", kErario, 1, 3, 1},
    {"txtImporto01", Control::Text, "Importi a debito versati:", KeyRule::Amount, "txtTipo02", kErario, 1, 4, 1},
    {"txtTipo02", Control::Text, "", KeyRule::Upper, "txtElementi02", kErario, 2, 0, 1},
    {"txtElementi02", Control::Text, "", KeyRule::Upper, "txtCodice02", kErario, 2, 1, 1},
    {"txtCodice02", Control::Text, "", KeyRule::Upper, "txtAnnoRif02", kErario, 2, 2, 1},
    {"txtAnnoRif02", Control::Text, "", KeyRule::Digits, "txtImporto02", kErario, 2, 3, 1},
    {"txtImporto02", Control::Text, "", KeyRule::Amount, "txtData", kErario, 2, 4, 1},
    {"txtData", Control::Text, "DATA VERSAMENTO:", KeyRule::Free, "txtTotale", kErario, kSaldoRow, 0, 1},
    {"txtTotale", Control::Text, "SALDO FINALE IN  EURO:", KeyRule::Total, "txtDelegato", kErario, kSaldoRow, 1, 1},
    // clang-format on
});

inline constexpr auto kCommands = std::to_array<card::Command>({
    {"cmdNuovo", "Nuovo", "nuovo.svg",
     "Predispone la schermata per l'inserimento di una nuova scheda.", Role::New, 0},
    {"cmdSalva", "Salva", "salva.svg", "Salva o aggiorna la scheda corrente.", Role::Save, 0},
    {"cmdTrova", "Trova", "trova.svg", "Trova una scheda in archivio.", Role::Custom, 0,
     Qt::CTRL | Qt::Key_F},
    // Opens the property search with the caller tag "f24".
    {"cmdImporta", "Importa dati", "importa.svg", "Importa i dati dall'archivio degli immobili.",
     Role::Custom, 0, Qt::CTRL | Qt::Key_I},
    {"cmdAnteprima", "Anteprima", "anteprima.svg",
     "Visualizza l'anteprima di stampa del documento corrente.", Role::Custom, 1,
     Qt::CTRL | Qt::Key_F2},
    {"cmdStampa", "Stampa", "stampa.svg", "Stampa su carta il documento corrente.", Role::Custom, 1,
     Qt::CTRL | Qt::Key_P},
    {"cmdPDF", "PDF", "pdf.svg", "Esporta il documento corrente in un file PDF.", Role::Custom, 1,
     Qt::CTRL | Qt::SHIFT | Qt::Key_P},
    {"cmdPrimo", "Primo", "primo.svg", "Visualizza la prima scheda in archivio.", Role::First, 2},
    {"cmdIndietro", "Indietro", "indietro.svg", "Visualizza la scheda precedente in archivio.",
     Role::Previous, 2},
    {"cmdAvanti", "Avanti", "avanti.svg", "Visualizza la scheda successiva in archivio.",
     Role::Next, 2},
    {"cmdUltimo", "Ultimo", "ultimo.svg", "Visualizza l'ultima scheda in archivio.", Role::Last, 2},
    {"cmdExcel", "Excel", "excel.svg",
     "Esporta le schede in archivio in un file di Microsoft Excel.", Role::Custom, 3,
     Qt::CTRL | Qt::Key_E},
    {"cmdGuida", "Guida", "guida.svg",
     "Visualizza la pagina della guida in linea sensibile al contesto.", Role::Custom,
     card::kRightGroup, QKeyCombination(Qt::Key_F1)},
    {"cmdEsci", "Esci", "esci.svg", "Esci dalla schermata di lavoro corrente.", Role::Exit,
     card::kRightGroup},
});

inline constexpr std::string_view kHintCodFisc = "Controlla il codice fiscale.";
inline constexpr std::string_view kHintCodice = "Importa i dati dalla Tabella dei Codici Tributo.";

inline constexpr auto kButtons = std::to_array<card::FieldButton>({
    {"btnCodFiscCont", "txtCodFiscCont", "freccia.svg", kHintCodFisc, FieldAction::CheckTaxCode},
    {"imgSesso", "txtSesso", "f24_sesso.svg", "", FieldAction::Picture, QSize(32, 25)},
    {"btnCodFiscCoob", "txtCodFiscCoob", "freccia.svg", kHintCodFisc, FieldAction::CheckTaxCode},
    {"impCodice01", "txtCodice01", "tabella.svg", kHintCodice},
    {"impCodice02", "txtCodice02", "tabella.svg", kHintCodice},
    {"impData", "txtData", "oggi.svg", "Inserisci la data corrente.", FieldAction::Today},
});

// The key of Calcola: F9 works the balance out, as a spreadsheet recalculates.
inline constexpr QKeyCombination kComputeTotalKey = QKeyCombination(Qt::Key_F9);

static_assert(kFields.size() == kF24Fields.size());
static_assert(card::TablesConsistent<kFields, kF24Fields, kButtons>());
static_assert(card::CommandsConsistent<kCommands>());
static_assert(card::KeyIsFree(kCommands, kComputeTotalKey));

// A command or a field button of the card by its name, checked when compiling.
consteval card::CommandId F24Command(std::string_view name) {
    return card::CommandOf(kCommands, name);
}
consteval card::ButtonId F24Button(std::string_view name) {
    return card::ButtonOf(kButtons, name);
}
} // namespace f24card

} // namespace tavoredo
