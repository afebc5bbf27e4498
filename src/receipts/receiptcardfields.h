#pragma once

#include "platform/cardtable.h"
#include "storage/receiptrecord.h"

#include <array>
#include <string_view>

namespace tavoredo {

// The tables of the receipt card: its 38 controls (one per record field, in screen order), its
// commands and the buttons beside its boxes. The card engine builds the screen from them; the
// card lays the five frames out itself.
namespace receiptcard {
using card::Control;
using card::FieldAction;
using card::KeyRule;
using card::Role;

inline constexpr quint8 kHeading = 0; // receipt number and date beside the lease
inline constexpr quint8 kParties = 1; // landlord above tenant
inline constexpr quint8 kUnit = 2;    // rented unit and notes
inline constexpr quint8 kLines = 3;   // the eight payment lines, ISTAT and the total
inline constexpr quint8 kStrip = 4;   // stamp duty and the total in words
inline constexpr std::string_view kSections[] = {"panRicevuta", "panParti", "panImmobile",
                                                 "panCausali", "panBollo"};

// Columns of the payment lines: lines 1 to 4 on the left, 5 to 8 on the right.
inline constexpr quint8 kLeftReason = 0;
inline constexpr quint8 kLeftAmount = 1;
inline constexpr quint8 kRightReason = 2;
inline constexpr quint8 kRightAmount = 3;
// Row of the ISTAT adjustment, under line 1; the total sits in the same row on the right.
inline constexpr quint8 kIstatRow = 1;
inline constexpr quint8 kTotalRow = 4;

inline constexpr std::string_view kBolloTexts[] = {
    "Documento soggetto a imposta di bollo in base alle normative vigenti.",
    "Esente da imposta di bollo ai sensi della Tabella B del DPR 26/10/1972, n. 642, art. 27-bis.",
};

inline constexpr std::string_view kHintSaldata = "Contrassegna come ricevuta saldata.";

inline constexpr auto kFields = std::to_array<card::Field>({
    // clang-format off
    {"txtNumRic", Control::Text, "Ricevuta d'affitto n.", KeyRule::Free, "txtData", kHeading, 0, 0, 1},
    {"txtData", Control::Text, "Data emissione:", KeyRule::Free, "txtUfficioTer", kHeading, 1, 0, 1},
    {"txtUfficioTer", Control::Text, "Ufficio territoriale:", KeyRule::Free, "txtDataStipula", kHeading, 0, 1, 1},
    {"txtDataStipula", Control::Text, "Data stipula:", KeyRule::Free, "txtDataReg", kHeading, 0, 2, 1},
    {"txtDataReg", Control::Text, "Data registrazione:", KeyRule::Free, "txtCodContratto", kHeading, 0, 2, 0},
    {"txtCodContratto", Control::Text, "Codice identificativo del contratto:", KeyRule::Free, "txtDurataCon", kHeading, 1, 1, 1},
    {"txtDurataCon", Control::Text, "Durata contratto:", KeyRule::Free, "txtCognomeLoc01", kHeading, 1, 2, 1},
    {"txtCognomeLoc01", Control::Text, "Cognome Locatore:", KeyRule::Free, "txtNomeLoc01", kParties, 0, 0, 1},
    {"txtNomeLoc01", Control::Text, "Nome Locatore:", KeyRule::Free, "txtCodFiscLoc01", kParties, 0, 1, 1},
    {"txtCodFiscLoc01", Control::Text, "Cod. Fiscale Locatore:", KeyRule::Upper, "txtCognomeCon01", kParties, 0, 2, 1},
    {"txtCognomeCon01", Control::Text, "Cognome Conduttore:", KeyRule::Free, "txtNomeCon01", kParties, 1, 0, 1},
    {"txtNomeCon01", Control::Text, "Nome Conduttore:", KeyRule::Free, "txtCodFiscCon01", kParties, 1, 1, 1},
    {"txtCodFiscCon01", Control::Text, "Cod. Fiscale Conduttore:", KeyRule::Upper, "txtImmobile", kParties, 1, 2, 1},
    {"txtImmobile", Control::Text, "Descrizione unità immobiliare locata:", KeyRule::Free, "txtNote", kUnit, 0, 0, 1},
    {"txtNote", Control::Text, "Note:", KeyRule::Free, "txtCausale01", kUnit, 1, 0, 1},
    {"txtCausale01", Control::Text, "Causale:", KeyRule::Free, "txtImporto01", kLines, 0, kLeftReason, 1},
    {"txtImporto01", Control::Text, "Importo:", KeyRule::SignedAmount, "txtPercIstat", kLines, 0, kLeftAmount, 1},
    {"txtPercIstat", Control::Text, "ISTAT:", KeyRule::SignedAmount, "txtIstat", kLines, kIstatRow, kLeftReason, 1},
    {"txtIstat", Control::Text, "", KeyRule::SignedAmount, "txtCausale02", kLines, kIstatRow, kLeftAmount, 1},
    {"txtCausale02", Control::Text, "Causale:", KeyRule::Free, "txtImporto02", kLines, 2, kLeftReason, 1},
    {"txtImporto02", Control::Text, "Importo:", KeyRule::SignedAmount, "txtCausale03", kLines, 2, kLeftAmount, 1},
    {"txtCausale03", Control::Text, "Causale:", KeyRule::Free, "txtImporto03", kLines, 3, kLeftReason, 1},
    {"txtImporto03", Control::Text, "Importo:", KeyRule::SignedAmount, "txtCausale04", kLines, 3, kLeftAmount, 1},
    {"txtCausale04", Control::Text, "Causale:", KeyRule::Free, "txtImporto04", kLines, 4, kLeftReason, 1},
    {"txtImporto04", Control::Text, "Importo:", KeyRule::SignedAmount, "txtCausale05", kLines, 4, kLeftAmount, 1},
    {"txtCausale05", Control::Text, "Causale:", KeyRule::Free, "txtImporto05", kLines, 0, kRightReason, 1},
    {"txtImporto05", Control::Text, "Importo:", KeyRule::SignedAmount, "txtCausale06", kLines, 0, kRightAmount, 1},
    {"txtCausale06", Control::Text, "Causale:", KeyRule::Free, "txtImporto06", kLines, 1, kRightReason, 1},
    {"txtImporto06", Control::Text, "Importo:", KeyRule::SignedAmount, "txtCausale07", kLines, 1, kRightAmount, 1},
    {"txtCausale07", Control::Text, "Causale:", KeyRule::Free, "txtImporto07", kLines, 2, kRightReason, 1},
    {"txtImporto07", Control::Text, "Importo:", KeyRule::SignedAmount, "txtCausale08", kLines, 2, kRightAmount, 1},
    {"txtCausale08", Control::Text, "Causale:", KeyRule::Free, "txtImporto08", kLines, 3, kRightReason, 1},
    {"txtImporto08", Control::Text, "Importo:", KeyRule::SignedAmount, "txtBollo", kLines, 3, kRightAmount, 1},
    {"txtTotRicevuta", Control::ReadOnly, "", KeyRule::Free, "", kLines, kTotalRow, kRightAmount, 1},
    {"txtBollo", Control::Combo, "Bollo:", KeyRule::Free, "txtNumRic", kStrip, 0, 0, 1, kBolloTexts},
    {"txtImpLettere", Control::ReadOnly, "Euro:", KeyRule::Free, "", kStrip, 0, 1, 1},
    {"txtCents", Control::ReadOnly, "/", KeyRule::Free, "", kStrip, 0, 2, 1},
    {"chkSaldata", Control::Check, "Saldata", KeyRule::Free, "", kStrip, 1, 0, 1, {}, kHintSaldata},
    // clang-format on
});

inline constexpr auto kCommands = std::to_array<card::Command>({
    {"cmdNuovo", "Nuovo", "nuovo.svg",
     "Predispone la schermata per l'emissione di una nuova ricevuta.", Role::New, 0},
    {"cmdSalva", "Salva", "salva.svg", "Salva o aggiorna la ricevuta corrente.", Role::Save, 0},
    {"cmdNuovaPrec", "Nuova dalla precedente", "copia.svg",
     "Predispone la ricevuta del periodo successivo a quella visualizzata, da salvare.",
     Role::Custom, 0, Qt::CTRL | Qt::Key_D},
    {"cmdTrova", "Trova", "trova.svg", "Trova una ricevuta in archivio.", Role::Custom, 0,
     Qt::CTRL | Qt::Key_F},
    {"cmdSospese", "Sospese", "info.svg", "Visualizza il riepilogo delle ricevute non saldate.",
     Role::Custom, 0, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
    {"cmdImporta", "Importa dati", "importa.svg", "Importa i dati dall'archivio degli immobili.",
     Role::Custom, 0, Qt::CTRL | Qt::Key_I},
    {"cmdAnteprima", "Anteprima", "anteprima.svg",
     "Visualizza l'anteprima di stampa della ricevuta corrente.", Role::Custom, 1,
     Qt::CTRL | Qt::Key_F2},
    {"cmdStampa", "Stampa", "stampa.svg", "Stampa la ricevuta corrente.", Role::Custom, 1,
     Qt::CTRL | Qt::Key_P},
    {"cmdPDF", "PDF", "pdf.svg", "Esporta la ricevuta corrente in un file PDF.", Role::Custom, 1,
     Qt::CTRL | Qt::SHIFT | Qt::Key_P},
    {"cmdInvia", "Invia al conduttore", "email.svg",
     "Invia la ricevuta corrente in formato PDF al Conduttore per posta elettronica.", Role::Custom,
     1, Qt::CTRL | Qt::SHIFT | Qt::Key_E},
    {"cmdRicMese", "Ricevute del mese", "calendario.svg",
     "Crea i file PDF di tutte le ricevute di un mese e, se richiesto, le invia ai Conduttori.",
     Role::Custom, 1, Qt::CTRL | Qt::SHIFT | Qt::Key_R},
    {"cmdPrimo", "Primo", "primo.svg", "Visualizza la prima ricevuta in archivio.", Role::First, 2},
    {"cmdIndietro", "Indietro", "indietro.svg", "Visualizza la ricevuta precedente in archivio.",
     Role::Previous, 2},
    {"cmdAvanti", "Avanti", "avanti.svg", "Visualizza la ricevuta successiva in archivio.",
     Role::Next, 2},
    {"cmdUltimo", "Ultimo", "ultimo.svg", "Visualizza l'ultima ricevuta in archivio.", Role::Last,
     2},
    {"cmdNumerazione", "Numerazione", "tabella.svg",
     "Imposta il numero iniziale per la numerazione delle ricevute.", Role::Custom, 3,
     Qt::CTRL | Qt::SHIFT | Qt::Key_N},
    {"cmdEsporta", "Excel", "excel.svg",
     "Esporta le ricevute in archivio in un file di Microsoft Excel.", Role::Custom, 3,
     Qt::CTRL | Qt::Key_E},
    {"cmdRiepMensile", "Mensile", "calendario.svg",
     "Visualizza il riepilogo mensile delle ricevute emesse.", Role::Custom, 4,
     Qt::CTRL | Qt::SHIFT | Qt::Key_M},
    {"cmdRiepTrimestrale", "Trimestrale", "calendario.svg",
     "Visualizza il riepilogo trimestrale delle ricevute emesse.", Role::Custom, 4,
     Qt::CTRL | Qt::SHIFT | Qt::Key_T},
    {"cmdRiepAnnuale", "Annuale", "grafico.svg",
     "Visualizza il riepilogo annuale delle ricevute emesse.", Role::Custom, 4,
     Qt::CTRL | Qt::SHIFT | Qt::Key_A},
    {"cmdGuida", "Guida", "guida.svg", "Visualizza la pagina della guida sensibile al contesto.",
     Role::Custom, card::kRightGroup, QKeyCombination(Qt::Key_F1)},
    {"cmdEsci", "Esci", "esci.svg", "Esci da questa schermata di lavoro.", Role::Exit,
     card::kRightGroup},
});

inline constexpr std::string_view kHintCodFisc = "Controlla il codice fiscale.";
inline constexpr std::string_view kHintMag =
    "Importa i dati dalla Tabella delle spese a carico del Conduttore.";

inline constexpr auto kButtons = std::to_array<card::FieldButton>({
    {"impOggi", "txtData", "oggi.svg", "Inserisci la data corrente.", FieldAction::Today},
    {"btnLogo", "txtCognomeLoc01", "ricevute.svg", "Carica il logo del Locatore."},
    {"btnCodFiscLoc01", "txtCodFiscLoc01", "freccia.svg", kHintCodFisc, FieldAction::CheckTaxCode},
    {"btnCodFiscCon01", "txtCodFiscCon01", "freccia.svg", kHintCodFisc, FieldAction::CheckTaxCode},
    {"impMag01", "txtCausale01", "tabella.svg", kHintMag},
    {"webIstat", "txtPercIstat", "web.svg",
     "Collegati al sito dell'Istat per calcolare le rivalutazioni monetarie in base all'indice "
     "dei prezzi al consumo."},
    {"impMag02", "txtCausale02", "tabella.svg", kHintMag},
    {"impMag03", "txtCausale03", "tabella.svg", kHintMag},
    {"impMag04", "txtCausale04", "tabella.svg", kHintMag},
    {"impMag05", "txtCausale05", "tabella.svg", kHintMag},
    {"impMag06", "txtCausale06", "tabella.svg", kHintMag},
    {"impMag07", "txtCausale07", "tabella.svg", kHintMag},
    {"impMag08", "txtCausale08", "tabella.svg", kHintMag},
});

// The keys of the two buttons in the form: F9 works the total out, as a spreadsheet recalculates,
// and Shift+F9 the ISTAT update.
inline constexpr QKeyCombination kComputeTotalKey = QKeyCombination(Qt::Key_F9);
inline constexpr QKeyCombination kIstatUpdateKey = Qt::SHIFT | Qt::Key_F9;
// Ctrl+F9 opens the ISTAT calculator beside "Calcola >>".
inline constexpr QKeyCombination kIstatCalculatorKey = Qt::CTRL | Qt::Key_F9;

static_assert(kFields.size() == kReceiptFields.size());
static_assert(card::TablesConsistent<kFields, kReceiptFields, kButtons>());
static_assert(card::CommandsConsistent<kCommands>());
static_assert(card::KeyIsFree(kCommands, kComputeTotalKey) &&
              card::KeyIsFree(kCommands, kIstatUpdateKey) && kComputeTotalKey != kIstatUpdateKey);
static_assert(card::KeyIsFree(kCommands, kIstatCalculatorKey) &&
              kIstatCalculatorKey != kComputeTotalKey && kIstatCalculatorKey != kIstatUpdateKey);

// A command or a field button of the card by its name, checked when compiling.
consteval card::CommandId ReceiptCommand(std::string_view name) {
    return card::CommandOf(kCommands, name);
}
consteval card::ButtonId ReceiptButton(std::string_view name) {
    return card::ButtonOf(kButtons, name);
}
} // namespace receiptcard

} // namespace tavoredo
