#pragma once

#include "platform/cardtable.h"
#include "storage/propertyrecord.h"

#include <array>
#include <string_view>

namespace tavoredo {

// The tables of the property card: its 124 controls in four sections (in tab order; Enter runs
// round each section), its commands and the buttons beside its boxes. The six attachment labels
// are hidden fields stored with the card.
namespace propertycard {
using card::Control;
using card::FieldAction;
using card::KeyRule;
using card::Role;

inline constexpr std::string_view kSections[] = {"panImmobile", "panLocatore", "panConduttore",
                                                 "panContratto"};

// clang-format off
inline constexpr std::string_view kTipologie[] = {"Appartamento", "Box", "Capannone", "Casa condominiale", "Casa indipendente", "Edificio industriale", "Fondo", "Garage", "Rustico", "Terreno agricolo", "Terreno edificabile", "Villa"};
inline constexpr std::string_view kUtilizzi[] = {"Abitativo", "Attività commerciale", "Autorimessa privata", "Cantina", "Deposito", "Laboratorio", "Magazzino", "Negozio", "Non abitativo", "Posto auto", "Posto letto", "Soffitta", "Turistico", "Ufficio"};
inline constexpr std::string_view kPeriodicita[] = {"Rata canone di locazione mensile", "Rata canone di locazione trimestrale", "Rata canone di locazione semestrale"};
inline constexpr std::string_view kProvince[] = {"AG", "AL", "AN", "AO", "AP", "AQ", "AR", "AT", "AV", "BA", "BG", "BI", "BL", "BN", "BO", "BR", "BS", "BT", "BZ", "CA", "CB", "CE", "CH", "CI", "CL", "CN", "CO", "CR", "CS", "CT", "CZ", "EE", "EN", "FC", "FE", "FG", "FI", "FM", "FO", "FR", "GE", "GO", "GR", "IM", "IS", "KR", "LC", "LE", "LI", "LO", "LT", "LU", "MB", "MC", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NA", "NO", "NU", "OG", "OR", "OT", "PA", "PC", "PD", "PE", "PG", "PI", "PN", "PO", "PR", "PT", "PU", "PV", "PZ", "RA", "RC", "RE", "RG", "RI", "RM", "RN", "RO", "SA", "SI", "SO", "SP", "SR", "SS", "SV", "TA", "TE", "TN", "TO", "TP", "TR", "TS", "TV", "UD", "VA", "VB", "VC", "VE", "VI", "VR", "VT", "VV"};

// A span of 0 puts a box in the cell of the box before it, its label beside it (cents after
// euros, the second part of a parcel number).
inline constexpr auto kFields = std::to_array<card::Field>({
    // panImmobile
    {"txtImmobile", Control::Text, "Descrizione Immobile:", KeyRule::Free, "txtTipologia", 0, 0, 0, 12},
    {"txtTipologia", Control::Combo, "Tipologia:", KeyRule::Free, "txtVia01", 0, 1, 0, 4, kTipologie},
    {"txtVia01", Control::Text, "Via / Piazza:", KeyRule::Free, "txtIndirizzo01", 0, 1, 4, 2},
    {"txtIndirizzo01", Control::Text, "Indirizzo:", KeyRule::Free, "txtCivico01", 0, 1, 6, 4},
    {"txtCivico01", Control::Text, "N. civico:", KeyRule::Free, "txtComune01", 0, 1, 10, 2},
    {"txtComune01", Control::Text, "Comune:", KeyRule::Free, "txtProv01", 0, 2, 0, 3},
    {"txtProv01", Control::Combo, "Prov.", KeyRule::Upper, "txtCap01", 0, 2, 3, 1, kProvince},
    {"txtCap01", Control::Text, "CAP:", KeyRule::Free, "txtScala01", 0, 2, 4, 1},
    {"txtScala01", Control::Text, "Scala:", KeyRule::Free, "txtInterno01", 0, 2, 5, 2},
    {"txtInterno01", Control::Text, "Interno:", KeyRule::Free, "txtPiano01", 0, 2, 7, 2},
    {"txtPiano01", Control::Text, "Piano:", KeyRule::Free, "txtZona01", 0, 2, 9, 2},
    {"txtZona01", Control::Text, "Zona:", KeyRule::Free, "txtAnnoCostruz01", 0, 3, 0, 4},
    {"txtAnnoCostruz01", Control::Text, "Anno costruz.", KeyRule::Free, "txtUtilizzo", 0, 3, 4, 2},
    {"txtUtilizzo", Control::Combo, "Utilizzo:", KeyRule::Free, "txtVolume", 0, 3, 6, 3, kUtilizzi},
    {"txtVolume", Control::Text, "Volume:", KeyRule::Free, "txtSuperficie", 0, 3, 9, 2},
    {"txtSuperficie", Control::Text, "Superficie:", KeyRule::Free, "txtVani", 0, 4, 0, 2},
    {"txtVani", Control::Text, "Vani:", KeyRule::Free, "txtAccessori", 0, 4, 2, 2},
    {"txtAccessori", Control::Text, "Accessori:", KeyRule::Free, "txtMercato", 0, 4, 4, 6},
    {"txtMercato", Control::Text, "Valore di mercato:", KeyRule::Free, "txtCondominio", 0, 5, 0, 3},
    {"txtCondominio", Control::Text, "Dati in tabelle millesimali:", KeyRule::Free, "txtTasse", 0, 5, 3, 6},
    {"txtTasse", Control::Text, "Tasse comunali:", KeyRule::Free, "txtPert01", 0, 6, 0, 6},
    {"txtPert01", Control::Text, "Immobile / Pertinenza:", KeyRule::Upper, "txtCodComune01", 0, 6, 6, 1},
    {"txtCodComune01", Control::Text, "Codice Comune:", KeyRule::Upper, "txtTU01", 0, 6, 7, 1},
    {"txtTU01", Control::Text, "T/U:", KeyRule::Upper, "txtIP01", 0, 6, 8, 1},
    {"txtIP01", Control::Text, "I/P:", KeyRule::Upper, "txtSezUrb01", 0, 6, 9, 1},
    {"chkAccatasta01", Control::Check, "In via di accatastamento", KeyRule::Free, "", 0, 7, 0, 3},
    {"txtSezUrb01", Control::Text, "Sezione urbana:", KeyRule::Upper, "txtFoglio01", 0, 7, 3, 1},
    {"txtFoglio01", Control::Text, "Foglio:", KeyRule::Upper, "txtParticellaA01", 0, 7, 4, 1},
    {"txtParticellaA01", Control::Text, "Particella:", KeyRule::Upper, "txtParticellaB01", 0, 7, 5, 1},
    {"txtParticellaB01", Control::Text, "/", KeyRule::Upper, "txtSubalterno01", 0, 7, 5, 0},
    {"txtSubalterno01", Control::Text, "Subalterno:", KeyRule::Upper, "txtCategoria01", 0, 7, 6, 1},
    {"txtCategoria01", Control::Text, "Categoria catastale:", KeyRule::Upper, "txtImpRend01", 0, 7, 7, 1},
    {"txtImpRend01", Control::Text, "Rendita catastale:", KeyRule::Digits, "txtCentRend01", 0, 7, 8, 2},
    {"txtCentRend01", Control::Text, ",", KeyRule::Digits, "txtImmobile", 0, 7, 8, 0},
    // panLocatore
    {"txtCognomeLoc01", Control::Text, "Cognome Locatore:", KeyRule::Free, "txtNomeLoc01", 1, 0, 0, 3},
    {"txtNomeLoc01", Control::Text, "Nome Locatore:", KeyRule::Free, "txtSessoLoc01", 1, 0, 3, 3},
    {"txtSessoLoc01", Control::Text, "Sesso:", KeyRule::Upper, "txtCodFiscLoc01", 1, 0, 6, 1},
    {"txtCodFiscLoc01", Control::Text, "Cod. Fiscale Locatore:", KeyRule::Upper, "txtComuneLoc01", 1, 0, 7, 2},
    {"txtComuneLoc01", Control::Text, "Comune o Stato estero di nascita:", KeyRule::Free, "txtProvLoc01", 1, 0, 9, 3},
    {"txtProvLoc01", Control::Combo, "Prov.", KeyRule::Upper, "txtDataNascLoc01", 1, 1, 0, 1, kProvince},
    {"txtDataNascLoc01", Control::Text, "Data di nascita:", KeyRule::Free, "txtComuneDom", 1, 1, 1, 2},
    {"txtComuneDom", Control::Text, "Comune di domicilio fiscale:", KeyRule::Free, "txtProvDom", 1, 1, 3, 4},
    {"txtProvDom", Control::Combo, "Prov.", KeyRule::Upper, "txtViaDom", 1, 1, 7, 1, kProvince},
    {"txtViaDom", Control::Text, "Via e numero civico:", KeyRule::Free, "txtImpPoss01", 1, 1, 8, 4},
    {"txtImpPoss01", Control::Text, "% Possesso:", KeyRule::Digits, "txtCentPoss01", 1, 2, 0, 2},
    {"txtCentPoss01", Control::Text, ",", KeyRule::Digits, "txtCapLoc01", 1, 2, 0, 0},
    {"txtCapLoc01", Control::Text, "CAP:", KeyRule::Free, "txtPartitaIvaLoc01", 1, 2, 2, 2},
    {"txtPartitaIvaLoc01", Control::Text, "Partita IVA Locatore:", KeyRule::Digits, "txtTelCasaLoc01", 1, 2, 4, 2},
    {"txtTelCasaLoc01", Control::Text, "Tel. casa:", KeyRule::Free, "txtTelUffLoc01", 1, 2, 6, 3},
    {"txtTelUffLoc01", Control::Text, "Tel. ufficio:", KeyRule::Free, "txtTelCelLoc01", 1, 2, 9, 3},
    {"txtTelCelLoc01", Control::Text, "Tel. cellulare:", KeyRule::Free, "txtFaxLoc01", 1, 3, 0, 3},
    {"txtFaxLoc01", Control::Text, "Fax:", KeyRule::Free, "txtEmailLoc01", 1, 3, 3, 3},
    {"txtEmailLoc01", Control::Text, "E-mail:", KeyRule::Trimmed, "txtComproprietari", 1, 3, 6, 4},
    {"txtComproprietari", Control::Text, "Comproprietari:", KeyRule::Free, "txtCognomeRap", 1, 4, 0, 12},
    {"txtCognomeRap", Control::Text, "Cognome Rappresentante legale:", KeyRule::Free, "txtNomeRap", 1, 5, 0, 3},
    {"txtNomeRap", Control::Text, "Nome:", KeyRule::Free, "txtCodFiscRap", 1, 5, 3, 3},
    {"txtCodFiscRap", Control::Text, "Cod. Fiscale Rappresentante:", KeyRule::Upper, "txtCodCarica", 1, 5, 6, 2},
    {"txtCodCarica", Control::Text, "Codice carica:", KeyRule::Upper, "txtAgenzia", 1, 5, 8, 1},
    {"txtAgenzia", Control::Text, "Agenzia immobiliare:", KeyRule::Free, "txtRecapitoAge", 1, 6, 0, 4},
    {"txtRecapitoAge", Control::Text, "Recapito telefonico Agenzia:", KeyRule::Free, "txtContattoAge", 1, 6, 4, 4},
    {"txtContattoAge", Control::Text, "Persona di contatto in Agenzia:", KeyRule::Free, "txtClausoleAge", 1, 7, 0, 6},
    {"txtClausoleAge", Control::Text, "Clausole contrattuali con Agenzia:", KeyRule::Free, "txtCognomeLoc01", 1, 8, 0, 12},
    // panConduttore
    {"txtCognomeCon01", Control::Text, "Cognome Conduttore:", KeyRule::Free, "txtNomeCon01", 2, 0, 0, 3},
    {"txtNomeCon01", Control::Text, "Nome Conduttore:", KeyRule::Free, "txtSessoCon01", 2, 0, 3, 3},
    {"txtSessoCon01", Control::Text, "Sesso:", KeyRule::Upper, "txtCodFiscCon01", 2, 0, 6, 1},
    {"txtCodFiscCon01", Control::Text, "Cod. Fiscale Conduttore:", KeyRule::Upper, "txtComuneCon01", 2, 0, 7, 2},
    {"txtComuneCon01", Control::Text, "Comune o Stato estero di nascita:", KeyRule::Free, "txtProvCon01", 2, 0, 9, 3},
    {"txtProvCon01", Control::Combo, "Prov.", KeyRule::Upper, "txtDataNascCon01", 2, 1, 0, 1, kProvince},
    {"txtDataNascCon01", Control::Text, "Data di nascita:", KeyRule::Free, "txtComuneRes", 2, 1, 1, 2},
    {"txtComuneRes", Control::Text, "Comune di domicilio fiscale:", KeyRule::Free, "txtProvRes", 2, 1, 3, 4},
    {"txtProvRes", Control::Combo, "Prov.", KeyRule::Upper, "txtViaRes", 2, 1, 7, 1, kProvince},
    {"txtViaRes", Control::Text, "Via e numero civico:", KeyRule::Free, "txtRecapitoCon", 2, 1, 8, 4},
    {"txtRecapitoCon", Control::Text, "Recapito preferenziale:", KeyRule::Free, "txtCapCon01", 2, 2, 0, 4},
    {"txtCapCon01", Control::Text, "CAP:", KeyRule::Free, "txtPartitaIvaCon01", 2, 2, 4, 2},
    {"txtPartitaIvaCon01", Control::Text, "Partita IVA Conduttore:", KeyRule::Digits, "txtTelCasaCon01", 2, 2, 6, 2},
    {"txtTelCasaCon01", Control::Text, "Tel. casa:", KeyRule::Free, "txtTelUffCon01", 2, 2, 8, 3},
    {"txtTelUffCon01", Control::Text, "Tel. ufficio:", KeyRule::Free, "txtTelCelCon01", 2, 3, 0, 3},
    {"txtTelCelCon01", Control::Text, "Tel. cellulare:", KeyRule::Free, "txtFaxCon01", 2, 3, 3, 3},
    {"txtFaxCon01", Control::Text, "Fax:", KeyRule::Free, "txtEmailCon01", 2, 3, 6, 3},
    {"txtEmailCon01", Control::Text, "E-mail:", KeyRule::Trimmed, "txtConviventi", 2, 4, 0, 4},
    {"txtConviventi", Control::Text, "Persone conviventi:", KeyRule::Free, "txtCriteri", 2, 5, 0, 12},
    {"txtCriteri", Control::Text, "Criteri e parametri per calcolo canone:", KeyRule::Free, "txtPagamento", 2, 6, 0, 12},
    {"txtPagamento", Control::Text, "Modalità di pagamento:", KeyRule::Free, "txtStatoImm", 2, 7, 0, 12},
    {"txtStatoImm", Control::Text, "Note sullo stato dell'immobile:", KeyRule::Free, "txtVisitaImm", 2, 8, 0, 12},
    {"txtVisitaImm", Control::Text, "Modalità di visita all'immobile (in caso di vendita):", KeyRule::Free, "txtPattuizioni", 2, 9, 0, 12},
    {"txtPattuizioni", Control::Text, "Altre pattuizioni:", KeyRule::Free, "txtCognomeCon01", 2, 10, 0, 12},
    // panContratto
    {"txtUfficioTer", Control::Text, "Ufficio territoriale:", KeyRule::Free, "txtTipoContratto", 3, 0, 0, 3},
    {"txtTipoContratto", Control::Text, "Tipologia contratto:", KeyRule::Free, "txtDataStipula", 3, 0, 3, 1},
    {"txtDataStipula", Control::Text, "Data stipula:", KeyRule::Free, "txtImpCanone", 3, 0, 4, 2},
    {"txtImpCanone", Control::Text, "Importo intero canone:", KeyRule::Digits, "txtCentCanone", 3, 0, 6, 2},
    {"txtCentCanone", Control::Text, ",", KeyRule::Digits, "txtScadeRata", 3, 0, 6, 0},
    {"txtScadeRata", Control::Text, "Scadenza rata canone:", KeyRule::Free, "txtPeriodicita", 3, 0, 8, 2},
    {"txtPeriodicita", Control::Combo, "Periodicità rata canone:", KeyRule::Free, "txtImpRata", 3, 1, 0, 4, kPeriodicita},
    {"txtImpRata", Control::Text, "Importo rata canone:", KeyRule::Digits, "txtCentRata", 3, 1, 4, 2},
    {"txtCentRata", Control::Text, ",", KeyRule::Digits, "txtCodContratto", 3, 1, 4, 0},
    {"txtCodContratto", Control::Text, "Codice identificativo del contratto:", KeyRule::Free, "txtCodUff", 3, 1, 6, 2},
    {"txtCodUff", Control::Text, "Cod. Ufficio:", KeyRule::Free, "txtAnnoAdemp", 3, 1, 8, 1},
    {"txtAnnoAdemp", Control::Text, "Anno:", KeyRule::Free, "txtSerieAdemp", 3, 1, 9, 1},
    {"txtSerieAdemp", Control::Text, "Serie:", KeyRule::Free, "txtNumAdemp", 3, 1, 10, 1},
    {"txtNumAdemp", Control::Text, "Numero:", KeyRule::Free, "txtSottonumAdemp", 3, 2, 0, 2},
    {"txtSottonumAdemp", Control::Text, "Sottonumero:", KeyRule::Free, "txtNumPagine", 3, 2, 2, 1},
    {"txtNumPagine", Control::Text, "N. pagine:", KeyRule::Free, "txtNumCopie", 3, 2, 3, 1},
    {"txtNumCopie", Control::Text, "N. copie:", KeyRule::Free, "txtEsenzioni", 3, 2, 4, 1},
    {"txtEsenzioni", Control::Text, "Esenzioni:", KeyRule::Free, "txtDurataDAL", 3, 2, 5, 1},
    {"txtDurataDAL", Control::Text, "Inizio locazione:", KeyRule::Free, "txtDurataAL", 3, 2, 6, 2},
    {"txtDurataAL", Control::Text, "Fine locazione:", KeyRule::Free, "txtDurataCon", 3, 2, 8, 2},
    {"txtDurataCon", Control::Text, "Durata contratto:", KeyRule::Free, "txtDurataPro", 3, 3, 0, 3},
    {"txtDurataPro", Control::Text, "Durata proroga:", KeyRule::Free, "txtImpianti", 3, 3, 3, 3},
    {"txtImpianti", Control::Text, "Documentazione per la sicurezza degli impianti:", KeyRule::Free, "txtCollaudo", 3, 4, 0, 12},
    {"txtCollaudo", Control::Text, "Certificato collaudo e certificazione energetica:", KeyRule::Free, "txtDataReg", 3, 5, 0, 12},
    {"txtDataReg", Control::Text, "Data registrazione contratto:", KeyRule::Free, "txtImpCauzione", 3, 6, 0, 2},
    {"txtImpCauzione", Control::Text, "Importo cauzione:", KeyRule::Digits, "txtCentCauzione", 3, 6, 2, 2},
    {"txtCentCauzione", Control::Text, ",", KeyRule::Digits, "txtRateCauzione", 3, 6, 2, 0},
    {"txtRateCauzione", Control::Text, "pari a n.", KeyRule::Free, "txtImpRegistro", 3, 6, 4, 1},
    {"txtImpRegistro", Control::Text, "Imposta di registro:", KeyRule::Digits, "txtCentRegistro", 3, 6, 5, 2},
    {"txtCentRegistro", Control::Text, ",", KeyRule::Digits, "txtScadeRegistro", 3, 6, 5, 0},
    {"txtScadeRegistro", Control::Text, "Scadenza imposta di registro:", KeyRule::Free, "txtInventari", 3, 6, 7, 2},
    {"chkCedSi01", Control::Check, "Sì", KeyRule::Free, "", 3, 6, 9, 3},
    {"chkCedNo01", Control::Check, "No", KeyRule::Free, "", 3, 6, 9, 0},
    {"txtInventari", Control::Text, "Scritture private e inventari:", KeyRule::Free, "txtQuietanze", 3, 7, 0, 1},
    {"txtQuietanze", Control::Text, "Ricevute e quietanze:", KeyRule::Free, "txtMappe", 3, 7, 1, 1},
    {"txtMappe", Control::Text, "Mappe, planimetrie e disegni:", KeyRule::Free, "txtUfficioTer", 3, 7, 2, 1},
    {"chkContrIva", Control::Check, "Contratto soggetto ad IVA", KeyRule::Free, "", 3, 7, 3, 3},
    {"chkSospensiva", Control::Check, "Condizione sospensiva", KeyRule::Free, "", 3, 7, 6, 3},

    // Attachments: paths and descriptions, kept with the card.
    {"lblFile01", Control::Hidden}, {"lblFile02", Control::Hidden}, {"lblFile03", Control::Hidden},
    {"lblDesc01", Control::Hidden}, {"lblDesc02", Control::Hidden}, {"lblDesc03", Control::Hidden},
});
// clang-format on

inline constexpr auto kCommands = std::to_array<card::Command>({
    {"cmdNuovo", "Nuovo", "nuovo.svg",
     "Predispone la schermata per l'inserimento di una nuova scheda.", Role::New, 0},
    {"cmdSalva", "Salva", "salva.svg", "Salva o aggiorna la scheda corrente.", Role::Save, 0},
    {"cmdTrova", "Trova", "trova.svg", "Trova una scheda in archivio.", Role::Custom, 0,
     Qt::CTRL | Qt::Key_F},
    {"cmdAllega", "Allega", "allega.svg", "Allega file alla scheda corrente.", Role::Custom, 0,
     Qt::CTRL | Qt::Key_L},
    {"cmdAnteprima", "Anteprima", "anteprima.svg",
     "Visualizza l'anteprima di stampa della scheda corrente.", Role::Custom, 1,
     Qt::CTRL | Qt::Key_F2},
    {"cmdStampa", "Stampa", "stampa.svg", "Stampa la scheda corrente.", Role::Custom, 1,
     Qt::CTRL | Qt::Key_P},
    {"cmdPDF", "PDF", "pdf.svg", "Esporta la scheda corrente in formato PDF.", Role::Custom, 1,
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
    {"cmdScadenze", "Scadenze", "calendario.svg",
     "Visualizza lo scadenzario di tutte le schede in archivio.", Role::Custom, 3,
     Qt::CTRL | Qt::Key_D},
    {"cmdIstat", "ISTAT", "istat.svg",
     "Calcola l'aggiornamento ISTAT del canone e prepara la lettera al conduttore.", Role::Custom,
     3, Qt::CTRL | Qt::Key_I},
    {"cmdGuida", "Guida", "guida.svg",
     "Visualizza la pagina della guida in linea sensibile al contesto.", Role::Custom,
     card::kRightGroup, QKeyCombination(Qt::Key_F1)},
    {"cmdEsci", "Esci", "esci.svg", "Esci dalla schermata di lavoro corrente.", Role::Exit,
     card::kRightGroup},
});

inline constexpr std::string_view kHintCodFisc = "Controlla il codice fiscale.";
inline constexpr std::string_view kHintPartitaIva = "Controlla il numero di partita IVA.";
inline constexpr std::string_view kHintEmail = "Invia una e-mail all'indirizzo indicato.";

inline constexpr auto kButtons = std::to_array<card::FieldButton>({
    {"btnCodFiscLoc01", "txtCodFiscLoc01", "freccia.svg", kHintCodFisc, FieldAction::CheckTaxCode},
    {"btnPartitaIvaLoc01", "txtPartitaIvaLoc01", "freccia.svg", kHintPartitaIva,
     FieldAction::CheckVatNumber},
    {"btnEmailLoc01", "txtEmailLoc01", "email.svg", kHintEmail, FieldAction::Mail},
    {"btnCodFiscRap", "txtCodFiscRap", "freccia.svg", kHintCodFisc, FieldAction::CheckTaxCode},
    {"btnCodFiscCon01", "txtCodFiscCon01", "freccia.svg", kHintCodFisc, FieldAction::CheckTaxCode},
    {"btnPartitaIvaCon01", "txtPartitaIvaCon01", "freccia.svg", kHintPartitaIva,
     FieldAction::CheckVatNumber},
    {"btnEmailCon01", "txtEmailCon01", "email.svg", kHintEmail, FieldAction::Mail},
});

// The section buttons: each shows its section; its hint says which. Alt and the section's
// number go there from the keyboard, as a tabbed window's pages.
struct SectionButton {
    std::string_view name; // the blue button; the red one is name with "_Red" for "_Blu"
    std::string_view caption;
    std::string_view hint;
    QKeyCombination key;
};
inline constexpr SectionButton kSectionButtons[] = {
    {"cmdImmobile_Blu", "Immobile", "Visualizza la sezione relativa ai dati dell'immobile.",
     Qt::ALT | Qt::Key_1},
    {"cmdLocatore_Blu", "Locatore", "Visualizza la sezione relativa ai dati del Locatore.",
     Qt::ALT | Qt::Key_2},
    {"cmdConduttore_Blu", "Conduttore", "Visualizza la sezione relativa ai dati del Conduttore.",
     Qt::ALT | Qt::Key_3},
    {"cmdContratto_Blu", "Contratto",
     "Visualizza la sezione relativa ai riferimenti del contratto.", Qt::ALT | Qt::Key_4},
};

// Each section button has a key no command and no other section button has.
constexpr bool SectionKeysFree() {
    for (const SectionButton& s : kSectionButtons) {
        if (!card::KeyIsFree(kCommands, s.key))
            return false;
        for (const SectionButton& t : kSectionButtons)
            if (&s != &t && s.key == t.key)
                return false;
    }
    return true;
}
static_assert(SectionKeysFree());

static_assert(kFields.size() == kPropertyFields.size());
static_assert(card::TablesConsistent<kFields, kPropertyFields, kButtons>());
static_assert(card::CommandsConsistent<kCommands>());

// A command of the card by its name, checked when compiling.
consteval card::CommandId PropertyCommand(std::string_view name) {
    return card::CommandOf(kCommands, name);
}

// Enter never leaves a section.
constexpr bool EnterStaysInSection() {
    for (const card::Field& f : kFields)
        for (const card::Field& g : kFields)
            if (g.name == f.enterTarget && g.section != f.section)
                return false;
    return true;
}
static_assert(EnterStaysInSection());
} // namespace propertycard

} // namespace tavoredo
