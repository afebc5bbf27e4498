// Must not compile, naming the fault: a field whose Enter target is no field of the card.
#include "platform/cardtable.h"

using namespace tavoredo;

constexpr std::string_view kScreenOnly[] = {"txtCerca", "txtTrovati"};
constexpr card::Field kFields[] = {
    {"txtCerca", card::Control::Text, "Cerca:", card::KeyRule::Free, "txtTrovato"},
    {"txtTrovati", card::Control::ReadOnly},
};
constexpr std::array<RecordField, 0> kNoRecord{};
static_assert(card::TablesConsistent<kFields, kNoRecord, card::kNoButtons, kScreenOnly>());

int main() {
    return 0;
}
