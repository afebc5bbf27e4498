// Must not compile, naming the fault: two commands of a card answering the same key (Save has
// Ctrl+S by its role).
#include "platform/cardtable.h"

#include <array>

using namespace tavoredo;

constexpr auto kCommands = std::to_array<card::Command>({
    {"cmdSalva", "Salva", "salva.svg", "", card::Role::Save},
    {"cmdStampa", "Stampa", "stampa.svg", "", card::Role::Custom, 0, Qt::CTRL | Qt::Key_S},
});
static_assert(card::CommandsConsistent<kCommands>());

int main() {
    return 0;
}
