#pragma once

#include "storage/recordlayout.h"

#include <QSize>

#include <array>
#include <span>
#include <string_view>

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

// A button of the command bar, left to right.
struct Command {
    std::string_view name; // objectName
    std::string_view caption;
    std::string_view icon; // file under :/pictures/
    std::string_view hint;
    Role role = Role::Custom;
    quint8 group = 0; // a thin line separates groups; kRightGroup sits at the bar's right end
};
inline constexpr quint8 kRightGroup = 9;

// A small button or picture right of a field.
struct FieldButton {
    std::string_view name;  // objectName
    std::string_view field; // the field it belongs to
    std::string_view icon;  // file under :/pictures/
    std::string_view hint;
    QSize size = QSize(22, 22);
    bool pictureOnly = false; // shows a picture, does nothing
};

// The buttons table of a card with no buttons beside its fields.
inline constexpr std::array<FieldButton, 0> kNoButtons{};

// --- checks run by the compiler on a card's tables ---------------------------------------------

constexpr bool Contains(std::span<const Field> fields, std::string_view name) {
    for (const Field& f : fields)
        if (f.name == name)
            return true;
    return false;
}

constexpr bool Contains(std::span<const RecordField> fields, std::string_view name) {
    for (const RecordField& f : fields)
        if (f.name == name)
            return true;
    return false;
}

// Every field is a record field once (or, when screenOnly lists it, a control of the screen
// only), every Enter target and every field button names a field, and every record field has
// its control.
constexpr bool TablesConsistent(std::span<const Field> fields, std::span<const RecordField> record,
                                std::span<const FieldButton> buttons,
                                std::span<const std::string_view> screenOnly = {}) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        bool onScreenOnly = false;
        for (std::string_view s : screenOnly)
            onScreenOnly = onScreenOnly || s == f.name;
        if (!onScreenOnly && !Contains(record, f.name))
            return false;
        for (std::size_t j = i + 1; j < fields.size(); ++j)
            if (fields[j].name == f.name)
                return false;
        if (!f.enterTarget.empty() && !Contains(fields, f.enterTarget))
            return false;
    }
    for (const RecordField& r : record)
        if (!Contains(fields, r.name))
            return false;
    for (const FieldButton& b : buttons)
        if (!Contains(fields, b.field))
            return false;
    return true;
}

} // namespace card

} // namespace tavoredo
