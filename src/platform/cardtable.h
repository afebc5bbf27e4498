#pragma once

#include "storage/recordlayout.h"

#include <QKeyCombination>
#include <QSize>

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace tavoredo {

// The tables a card screen is described by. A card lists its fields, its commands and the small
// buttons beside its fields; CardScreen builds the form and its behaviour from them.
namespace card {

// How a box takes typed keys and pasted text.
enum class KeyRule : quint8 {
    Free,    // any text up to the capacity
    Upper,   // letters a-z become A-Z; trimmed after every key
    Trimmed, // no blanks at either end, after every key and on leaving (an e-mail address)
    Digits,  // digits 0-9 only
    Amount,  // digits and comma; a key empties the card's results; formatted on leaving
    Total,   // digits and comma; formatted on leaving
    // digits, comma and minus; a key empties the card's results; completed on leaving as typed,
    // without rounding to cents (a receipt's amounts and ISTAT percentage)
    SignedAmount,
};

enum class Control : quint8 {
    Text,     // a text box
    Combo,    // an editable combo box with its items
    Check,    // a check box, stored as a yes/no field
    ReadOnly, // a text box the user cannot type in (a computed result)
    Hidden,   // a label that is stored with the card but never shown
};

struct Field {
    std::string_view name; // objectName, and the record field of the same name
    Control control = Control::Text;
    std::string_view label = {}; // caption beside or above the control; empty for none
    KeyRule rule = KeyRule::Free;
    std::string_view enterTarget = {}; // the control Enter moves to; empty: Enter does nothing
    quint8 section = 0;                // index into the card's sections
    quint8 row = 0;                    // grid row within the section
    quint8 column = 0;                 // grid column
    quint8 span = 1;                   // grid columns taken
    std::span<const std::string_view> items = {}; // a combo box's items, in order
    std::string_view hint = {};                   // information-bar text under the pointer
};

// What a command does when the card engine handles it; Custom goes to the card's own code.
enum class Role : quint8 { Custom, New, Save, First, Previous, Next, Last, Exit };

// No key: a Custom command that is reached with the mouse only.
inline constexpr QKeyCombination kNoKey = QKeyCombination::fromCombined(0);

// A button of the command bar, left to right.
struct Command {
    std::string_view name; // objectName
    std::string_view caption;
    std::string_view icon; // file under :/pictures/
    std::string_view hint;
    Role role = Role::Custom;
    quint8 group = 0; // a thin line separates groups; kRightGroup sits at the bar's right end
    // A Custom command's key (the engine's commands have theirs by role, RoleKeys).
    QKeyCombination key = kNoKey;
};
inline constexpr quint8 kRightGroup = 9;

// The keys of the commands the engine runs, the same on every card and as other desktop
// programs have them: Ctrl+N new, Ctrl+S save, Ctrl+Home and Ctrl+End the first and the last
// card, Ctrl+PgUp and Ctrl+PgDown (or Alt+Left and Alt+Right, as a browser goes back and
// forth) the card before and after, Esc leaves the screen.
struct RoleKeys {
    QKeyCombination main = kNoKey;
    QKeyCombination other = kNoKey;
};
constexpr RoleKeys KeysOfRole(Role role) {
    switch (role) {
    case Role::New:
        return {Qt::CTRL | Qt::Key_N};
    case Role::Save:
        return {Qt::CTRL | Qt::Key_S};
    case Role::First:
        return {Qt::CTRL | Qt::Key_Home};
    case Role::Previous:
        return {Qt::CTRL | Qt::Key_PageUp, Qt::ALT | Qt::Key_Left};
    case Role::Next:
        return {Qt::CTRL | Qt::Key_PageDown, Qt::ALT | Qt::Key_Right};
    case Role::Last:
        return {Qt::CTRL | Qt::Key_End};
    case Role::Exit:
        return {QKeyCombination(Qt::Key_Escape)};
    case Role::Custom:
        break;
    }
    return {};
}

// The key that runs the button beside the box being typed in (today's date, a code check, a
// table of codes), as F4 opens a box's list in other programs. No command may take it.
inline constexpr QKeyCombination kFieldButtonKey = QKeyCombination(Qt::Key_F4);

// Every key of a command, its role's and its own; kNoKey where it has fewer.
constexpr std::array<QKeyCombination, 3> KeysOf(const Command& command) {
    const RoleKeys role = KeysOfRole(command.role);
    return {role.main, role.other, command.key};
}

// What a field button does with its field's text when the card engine handles it; Custom goes to
// the card's own code, Picture shows a picture and does nothing.
enum class FieldAction : quint8 { Custom, Picture, Today, CheckTaxCode, CheckVatNumber, Mail };

// A small button or picture right of a field.
struct FieldButton {
    std::string_view name;  // objectName
    std::string_view field; // the field it belongs to
    std::string_view icon;  // file under :/pictures/
    std::string_view hint;
    FieldAction action = FieldAction::Custom;
    QSize size = QSize(22, 22);
};

// The buttons table of a card with no buttons beside its fields.
inline constexpr std::array<FieldButton, 0> kNoButtons{};

// --- checks run by the compiler on a card's tables ---------------------------------------------

// A table entry's name as a template argument, so that a failed check shows it.
template <std::size_t N> struct EntryName {
    char text[N + 1] = {};
    consteval explicit EntryName(std::string_view name) {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = name[i];
    }
};

// A check calls one of these, named after the fault, with the wrong entry's name, only when it
// fails: they are declared only and not constexpr, so the call stops the compile with the fault
// and the entry in the message ("FieldListedTwice() [with ... = EntryName<8>{"txtSesso"}]").
namespace fault {
template <EntryName kField> void FieldIsNotARecordField();
template <EntryName kField> void FieldListedTwice();
template <EntryName kField> void EnterTargetIsNotAField();
template <EntryName kRecordField> void RecordFieldHasNoControl();
template <EntryName kButton> void ButtonOfNoField();
template <EntryName kCommand> void CommandListedTwice();
template <EntryName kCommand> void CommandKeyTaken();
void NoSuchCommand(std::string_view command);
void NoSuchFieldButton(std::string_view button);
} // namespace fault

template <typename Entry>
constexpr bool Contains(std::span<const Entry> entries, std::string_view name) {
    for (const Entry& e : entries)
        if (e.name == name)
            return true;
    return false;
}

constexpr bool Contains(std::span<const Field> fields, std::string_view name) {
    return Contains<Field>(fields, name);
}

constexpr bool Contains(std::span<const RecordField> fields, std::string_view name) {
    return Contains<RecordField>(fields, name);
}

template <typename Entry>
constexpr std::size_t CountOf(std::span<const Entry> entries, std::string_view name) {
    std::size_t count = 0;
    for (const Entry& e : entries)
        count += e.name == name ? 1 : 0;
    return count;
}

constexpr bool IsListed(std::span<const std::string_view> names, std::string_view name) {
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

inline constexpr std::array<std::string_view, 0> kNoScreenOnlyFields{};

template <const auto& kFields, const auto& kRecord, const auto& kScreenOnly, std::size_t I>
constexpr bool FieldConsistent() {
    constexpr Field f = kFields[I];
    constexpr std::size_t n = f.name.size();
    if constexpr (!IsListed(kScreenOnly, f.name) &&
                  !Contains(std::span<const RecordField>(kRecord), f.name))
        fault::FieldIsNotARecordField<EntryName<n>(f.name)>();
    if constexpr (CountOf(std::span<const Field>(kFields), f.name) > 1)
        fault::FieldListedTwice<EntryName<n>(f.name)>();
    if constexpr (!f.enterTarget.empty() &&
                  !Contains(std::span<const Field>(kFields), f.enterTarget))
        fault::EnterTargetIsNotAField<EntryName<n>(f.name)>();
    return true;
}

template <const auto& kFields, const auto& kRecord, std::size_t I>
constexpr bool RecordFieldConsistent() {
    constexpr std::string_view name = kRecord[I].name;
    if constexpr (!Contains(std::span<const Field>(kFields), name))
        fault::RecordFieldHasNoControl<EntryName<name.size()>(name)>();
    return true;
}

template <const auto& kFields, const auto& kButtons, std::size_t I>
constexpr bool ButtonConsistent() {
    constexpr FieldButton b = kButtons[I];
    if constexpr (!Contains(std::span<const Field>(kFields), b.field))
        fault::ButtonOfNoField<EntryName<b.name.size()>(b.name)>();
    return true;
}

// Every field is a record field once (or, when kScreenOnly lists it, a control of the screen
// only), every Enter target and every field button names a field, and every record field has
// its control. A wrong entry stops the compile naming the fault and the entry.
template <const auto& kFields, const auto& kRecord, const auto& kButtons,
          const auto& kScreenOnly = kNoScreenOnlyFields>
consteval bool TablesConsistent() {
    const bool fields = []<std::size_t... I>(std::index_sequence<I...>) {
        return (FieldConsistent<kFields, kRecord, kScreenOnly, I>() && ...);
    }
    (std::make_index_sequence<std::size(kFields)>());
    const bool record = []<std::size_t... I>(std::index_sequence<I...>) {
        return (RecordFieldConsistent<kFields, kRecord, I>() && ...);
    }
    (std::make_index_sequence<std::size(kRecord)>());
    const bool buttons = []<std::size_t... I>(std::index_sequence<I...>) {
        return (ButtonConsistent<kFields, kButtons, I>() && ...);
    }
    (std::make_index_sequence<std::size(kButtons)>());
    return fields && record && buttons;
}

// How many times key is a key of the commands (kNoKey is never counted).
constexpr std::size_t KeyCount(std::span<const Command> commands, QKeyCombination key) {
    std::size_t count = 0;
    if (key == kNoKey)
        return count;
    for (const Command& c : commands)
        for (QKeyCombination k : KeysOf(c))
            count += k == key ? 1 : 0;
    return count;
}

// Whether none of the commands has key: for the keys a card gives controls of its own (section
// buttons, a button in its form).
constexpr bool KeyIsFree(std::span<const Command> commands, QKeyCombination key) {
    return key != kFieldButtonKey && KeyCount(commands, key) == 0;
}

constexpr bool KeysShared(std::span<const Command> commands, const Command& command) {
    for (QKeyCombination k : KeysOf(command))
        if (k == kFieldButtonKey || KeyCount(commands, k) > 1)
            return true;
    return false;
}

template <const auto& kCommands, std::size_t I> constexpr bool CommandConsistent() {
    constexpr std::string_view name = kCommands[I].name;
    if constexpr (CountOf(std::span<const Command>(kCommands), name) > 1)
        fault::CommandListedTwice<EntryName<name.size()>(name)>();
    if constexpr (KeysShared(std::span<const Command>(kCommands), kCommands[I]))
        fault::CommandKeyTaken<EntryName<name.size()>(name)>();
    return true;
}

// Every command is listed once, and no key runs two commands (nor one command twice, nor a
// command and the buttons beside the boxes).
template <const auto& kCommands> consteval bool CommandsConsistent() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return (CommandConsistent<kCommands, I>() && ...);
    }
    (std::make_index_sequence<std::size(kCommands)>());
}

// A command's place in its card's table: what the engine hands the card's commandClicked. A card
// names its commands through this, so a name its table does not hold stops the compile (the
// call's note shows the name).
using CommandId = std::size_t;
consteval CommandId CommandOf(std::span<const Command> commands, std::string_view name) {
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (commands[i].name == name)
            return i;
    fault::NoSuchCommand(name);
    return commands.size();
}

// A field button's place in its card's table: what the engine hands the card's
// fieldButtonClicked for a Custom button, checked when compiling as commands are.
using ButtonId = std::size_t;
consteval ButtonId ButtonOf(std::span<const FieldButton> buttons, std::string_view name) {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].name == name)
            return i;
    fault::NoSuchFieldButton(name);
    return buttons.size();
}

} // namespace card

} // namespace tavoredo
