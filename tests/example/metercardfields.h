#pragma once

#include "example/meterrecord.h"
#include "platform/cardtable.h"

#include <array>
#include <string_view>

namespace tavoredo {

// The tables of the meter card: four boxes on one panel (Enter runs round them) and the
// engine's commands only.
namespace metercard {
using card::Control;
using card::KeyRule;
using card::Role;

inline constexpr std::string_view kKinds[] = {"Acqua", "Luce", "Gas"};

// clang-format off
inline constexpr auto kFields = std::to_array<card::Field>({
    {"txtDescrizione", Control::Text, "Descrizione:", KeyRule::Free, "txtTipo", 0, 0, 0, 12},
    {"txtTipo", Control::Combo, "Tipo:", KeyRule::Free, "txtData", 0, 1, 0, 4, kKinds},
    {"txtData", Control::Text, "Data:", KeyRule::Free, "txtLettura", 0, 1, 4, 4},
    {"txtLettura", Control::Text, "Lettura:", KeyRule::Digits, "txtDescrizione", 0, 1, 8, 4},
});
// clang-format on

inline constexpr auto kCommands = std::to_array<card::Command>({
    {"cmdNuovo", "Nuovo", "nuovo.svg", "Predispone la schermata per una nuova lettura.", Role::New,
     0},
    {"cmdSalva", "Salva", "salva.svg", "Salva o aggiorna la lettura corrente.", Role::Save, 0},
    {"cmdPrimo", "Primo", "primo.svg", "Visualizza la prima lettura in archivio.", Role::First, 1},
    {"cmdIndietro", "Indietro", "indietro.svg", "Visualizza la lettura precedente in archivio.",
     Role::Previous, 1},
    {"cmdAvanti", "Avanti", "avanti.svg", "Visualizza la lettura successiva in archivio.",
     Role::Next, 1},
    {"cmdUltimo", "Ultimo", "ultimo.svg", "Visualizza l'ultima lettura in archivio.", Role::Last,
     1},
    {"cmdTrova", "Trova", "trova.svg", "Cerca una lettura in archivio.", Role::Custom, 2,
     Qt::CTRL | Qt::Key_F},
    {"cmdEsci", "Esci", "esci.svg", "Esci dalla schermata di lavoro corrente.", Role::Exit,
     card::kRightGroup},
});

static_assert(card::TablesConsistent<kFields, kMeterFields, card::kNoButtons>());
static_assert(card::CommandsConsistent<kCommands>());

// A command of the card by its name, checked when compiling.
consteval card::CommandId MeterCommand(std::string_view name) {
    return card::CommandOf(kCommands, name);
}
} // namespace metercard

} // namespace tavoredo
