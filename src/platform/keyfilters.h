#pragma once

#include <QtCore/qnamespace.h>

#include <functional>

class QLineEdit;

// Lets only digits through (and the comma when allowComma), besides Backspace, Delete and the
// Left and Right arrows; every other key that would type a character is dropped.
void AllowDigitsOnly(QLineEdit* box, bool allowComma = false);

// Return on the main keyboard or Enter on the keypad.
inline bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Runs action when Enter or Return is pressed in the box, instead of the box's own handling.
void OnEnter(QLineEdit* box, std::function<void()> action);
