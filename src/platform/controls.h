#pragma once

#include <QSize>
#include <QString>

#include <initializer_list>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace tavoredo {

class PictureButton;

// The small controls every window builds the same way.

// A label, named when name is given.
QLabel* NamedLabel(const QString& text, QWidget* parent, const QString& name = {});

// Help lines above a window's boxes: a word-wrapped label of parent's for each text, added to
// layout one under the other.
void AddHelpLines(QBoxLayout* layout, std::initializer_list<QString> texts, QWidget* parent);

// A text button of a dialog: Enter in a box never presses it by itself, Enter on the button
// presses it; at least 104 px wide.
QPushButton* DialogButton(const QString& text, const QString& name, QWidget* parent);

// A combo box, editable or not, as every window makes it. An editable one keeps what is typed as
// typed: nothing completes it into an item, which is picked from the list or with the arrow
// keys. Only a combo box that has the focus takes the mouse wheel; over any other the wheel
// scrolls the page, as over a text box.
QComboBox* ChoiceBox(QWidget* parent, bool editable);

// A picture button of a fixed size (file is a resource path such as ":/pictures/guida.svg").
PictureButton* FixedPicture(const QString& name, const QString& file, QSize size, QWidget* parent);

// Polishes and lays out a page of stack not yet shown, at the size of the page shown, so that
// showing it costs little more than its painting: a window does this while it waits for an
// archive read on another thread. Nothing for the page shown.
void PreparePage(QStackedWidget* stack, QWidget* page);

// Gives a window its preferred size where the screen has room, and less on a small or scaled
// screen (down to minimum), leaving room for the title bar and the panel.
void FitToScreen(QWidget* window, QSize preferred, QSize minimum);

// The width at which the window manager can draw the window's whole title: the title in the
// bold title-bar font (or the window's own font, when that is wider) and room for the icon and
// the buttons of the title bar. The window manager draws the title, so this is an estimate.
int TitleBarWidth(const QWidget* window);

// Keeps the window at least TitleBarWidth wide. A window whose vertical box layout fixes its size
// is widened through the layout, which would otherwise undo a minimum width.
void KeepTitleWhole(QWidget* window);

} // namespace tavoredo
