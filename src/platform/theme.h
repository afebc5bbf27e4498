#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QWidget;

namespace tavoredo {

// The program's look is one style sheet, :/theme/theme.qss. Its colours are named once, in lines
// "@name: value;" before the rules, and the rules use them by name ("@name"); the names are
// replaced by their values when the sheet is loaded.

// A theme's text with its colours put in. The lines that name the colours are left out of the
// style sheet; errors lists what breaks the rule of one name per colour: a name used but never
// given, a name given twice or never used, one value under two names, a colour written in a
// rule.
struct ThemeText {
    QString styleSheet;
    QList<std::pair<QString, QString>> colours; // name and value, in the order given
    QStringList errors;
};
ThemeText ExpandThemeColours(const QString& text);

// The theme in the resources with its colours put in, read once.
const QString& ThemeStyleSheet();

// Gives widget, and the controls it holds, the theme's look: the theme becomes its style sheet.
// The theme is set where a look is wanted rather than on the application: under a style sheet Qt
// no longer hands a parent's font and palette down to its controls, which the windows without a
// look of their own rely on. A card screen gets it from the card engine, and the windows a card
// opens, being its children, share it; a window elsewhere sets it on itself, or only on the
// control that needs one of its rules when the rest of the window keeps its inherited fonts and
// colours. The rules name the windows and controls they are for.
void ApplyTheme(QWidget* widget);

} // namespace tavoredo
