#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace tavoredo {

// Lets only digits through (and the comma when allowComma, the minus sign when allowMinus): every
// other key that would type a visible character is dropped. Editing keys, shortcuts and control
// characters pass.
void AllowDigitsOnly(QLineEdit* box, bool allowComma = false, bool allowMinus = false);

// What a box accepts, typed or pasted alike, so Ctrl+V, the context menu and drag and drop obey
// the rule as keys do: a digits box refuses a text with anything but digits (and the comma for
// amounts, the comma and minus sign for signed amounts); a code box is trimmed and upper-cased
// after every edit by the user.
enum class TextRule { Digits, DigitsAndComma, SignedAmount, UpperCase };
void SetTextRule(QLineEdit* box, TextRule rule);

// Return on the main keyboard or Enter on the keypad.
inline bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Runs action when Enter or Return is pressed in the widget, instead of its own handling.
void OnEnter(QWidget* widget, std::function<void()> action);

// Enter on the button presses it, as Space does, so a chain of Enter that ends on "Trova"
// (or on any button) goes on with one more Enter.
void PressOnEnter(QAbstractButton* button);

// A key as the hints and tips name it, with the names of Italian keyboards: "Ctrl+S",
// "Maiusc+F9", "Ctrl+PgGiù", "Alt+←", "Esc".
QString KeyName(QKeyCombination key);

// Gives a button of a window a key: pressed anywhere in the window while the button is shown
// (a button of a hidden page has none), it clicks the button. Its tooltip names the key.
void BindKey(QAbstractButton* button, QKeyCombination key);

// Replaces the box's text by itself trimmed and upper-cased (the letters a to z only); the
// cursor stays by the character it was next to. Code boxes run it after every key.
void TidyUpperCase(QLineEdit* box);

} // namespace tavoredo
