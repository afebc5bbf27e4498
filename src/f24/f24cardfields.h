#pragma once

#include "storage/f24record.h"

#include <array>
#include <string_view>

// The one table of the F24 ELIDE card's text boxes. The card builds its form from it, takes each
// box's maximum length from the record layout through it, and loads and saves records by walking
// it; the record layout itself (offsets, capacities) is kF24Fields.

enum class F24KeyRule : quint8 {
    Free,   // no rule
    Upper,  // trimmed and upper-cased after every key
    Digits, // digits only
    Amount, // digits and comma; a key empties the final balance; formatted on leaving
    Total,  // digits and comma; formatted on leaving
};

enum class F24Area : quint8 {
    Heading,      // the delegation beside the form's heading
    Contribuente, // taxpayer, tax domicile and co-obligated party
    Erario,       // the two payment lines
    Saldo,        // payment date and final balance, one row under the payment lines
};

struct F24CardField {
    std::string_view name;  // the box's objectName and its record field
    std::string_view label; // caption beside or above the box; empty under a column head
    F24KeyRule rule;
    std::string_view enterTarget; // the box that Enter moves to
    F24Area area;
    quint8 row;    // grid row within the area (the Saldo row is laid out in table order)
    quint8 column; // grid column
    quint8 span;   // grid columns taken
};

// In tab order.
inline constexpr auto kF24CardFields = std::to_array<F24CardField>({
    // clang-format off
    {"txtDelegato", "DELEGA IRREVOCABILE A:", F24KeyRule::Free, "txtAgenzia", F24Area::Heading, 0, 0, 1},
    {"txtAgenzia", "AGENZIA:", F24KeyRule::Free, "txtProvAg", F24Area::Heading, 0, 1, 1},
    {"txtProvAg", "PROV.", F24KeyRule::Upper, "txtCodFiscCont", F24Area::Heading, 0, 2, 1},
    {"txtCodFiscCont", "Codice Fiscale:", F24KeyRule::Upper, "txtCognomeCont", F24Area::Contribuente, 0, 0, 3},
    {"txtCognomeCont", "Cognome, denominazione o Ragione Sociale:", F24KeyRule::Free, "txtNomeCont", F24Area::Contribuente, 0, 3, 5},
    {"txtNomeCont", "Nome:", F24KeyRule::Free, "txtDataNasc", F24Area::Contribuente, 0, 8, 4},
    {"txtDataNasc", "Data di nascita (gg/mm/aaaa):", F24KeyRule::Free, "txtSesso", F24Area::Contribuente, 1, 0, 3},
    {"txtSesso", "Sesso:", F24KeyRule::Upper, "txtComuneNasc", F24Area::Contribuente, 1, 3, 1},
    {"txtComuneNasc", "Comune (o Stato estero) di nascita:", F24KeyRule::Free, "txtProvNasc", F24Area::Contribuente, 1, 4, 7},
    {"txtProvNasc", "Prov.", F24KeyRule::Upper, "txtComuneDom", F24Area::Contribuente, 1, 11, 1},
    {"txtComuneDom", "Comune di domicilio fiscale:", F24KeyRule::Free, "txtProvDom", F24Area::Contribuente, 2, 0, 5},
    {"txtProvDom", "Prov.", F24KeyRule::Upper, "txtViaDom", F24Area::Contribuente, 2, 5, 1},
    {"txtViaDom", "Via e numero civico:", F24KeyRule::Free, "txtCodFiscCoob", F24Area::Contribuente, 2, 6, 6},
    {"txtCodFiscCoob", "Codice Fiscale del Coobbligato:", F24KeyRule::Upper, "txtIdentificativo", F24Area::Contribuente, 3, 0, 3},
    {"txtIdentificativo", "Codice identificativo:", F24KeyRule::Upper, "txtTipo01", F24Area::Contribuente, 3, 3, 2},
    {"txtTipo01", "Tipo:", F24KeyRule::Upper, "txtElementi01", F24Area::Erario, 1, 0, 1},
    {"txtElementi01", "Elementi identificativi:", F24KeyRule::Upper, "txtCodice01", F24Area::Erario, 1, 1, 1},
    {"txtCodice01", "Codice:", F24KeyRule::Upper, "txtAnnoRif01", F24Area::Erario, 1, 2, 1},
    {"txtAnnoRif01", "Anno riferimento:", F24KeyRule::Digits, "txtImporto01", F24Area::Erario, 1, 3, 1},
    {"txtImporto01", "Importi a debito versati:", F24KeyRule::Amount, "txtTipo02", F24Area::Erario, 1, 4, 1},
    {"txtTipo02", "", F24KeyRule::Upper, "txtElementi02", F24Area::Erario, 2, 0, 1},
    {"txtElementi02", "", F24KeyRule::Upper, "txtCodice02", F24Area::Erario, 2, 1, 1},
    {"txtCodice02", "", F24KeyRule::Upper, "txtAnnoRif02", F24Area::Erario, 2, 2, 1},
    {"txtAnnoRif02", "", F24KeyRule::Digits, "txtImporto02", F24Area::Erario, 2, 3, 1},
    {"txtImporto02", "", F24KeyRule::Amount, "txtData", F24Area::Erario, 2, 4, 1},
    {"txtData", "DATA VERSAMENTO:", F24KeyRule::Free, "txtTotale", F24Area::Saldo, 0, 0, 1},
    {"txtTotale", "SALDO FINALE IN  EURO:", F24KeyRule::Total, "txtDelegato", F24Area::Saldo, 0, 1, 1},
    // clang-format on
});

// The record field's capacity, which is also the box's maximum length; -1 for an unknown name.
constexpr int F24Capacity(std::string_view name) {
    for (const auto& f : kF24Fields)
        if (f.name == name)
            return f.capacity;
    return -1;
}

constexpr bool F24CardFieldsConsistent() {
    if (kF24CardFields.size() != kF24Fields.size())
        return false;
    for (std::size_t i = 0; i < kF24CardFields.size(); ++i) {
        const auto& f = kF24CardFields[i];
        if (F24Capacity(f.name) < 0)
            return false; // every box is a record field ...
        for (std::size_t j = i + 1; j < kF24CardFields.size(); ++j)
            if (kF24CardFields[j].name == f.name)
                return false; // ... once
        bool targetFound = false;
        for (const auto& g : kF24CardFields)
            targetFound = targetFound || g.name == f.enterTarget;
        if (!targetFound)
            return false;
    }
    return true;
}
static_assert(F24CardFieldsConsistent());
