// Must not compile, naming the fault: a card naming a command its table does not hold.
#include "platform/cardtable.h"

#include <array>

using namespace tavoredo;

constexpr auto kCommands = std::to_array<card::Command>({
    {"cmdNuovo", "Nuovo", "nuovo.svg", "", card::Role::New},
    {"cmdTrova", "Trova", "trova.svg", ""},
});

int main() {
    constexpr card::CommandId find = card::CommandOf(kCommands, "cmdTrvoa");
    return static_cast<int>(find);
}
