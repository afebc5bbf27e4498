#include "platform/cardscreen.h"

#include "common/clock.h"
#include "common/helpers.h"
#include "platform/controls.h"
#include "platform/highlightframe.h"
#include "platform/keyfilters.h"
#include "platform/launcher.h"
#include "platform/taxcodewindows.h"
#include "platform/theme.h"
#include "storage/recordfile.h"
#include "storage/recordlayout.h"
#include "storage/windows1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <utility>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
// What an item of the command bar is: a command (or the position label), a part of the line
// before a group, or the stretch before the group at the right end; and the group it belongs to,
// counted from 0 at the left.
enum class BarPart : quint8 { Control, Line, Stretch };
struct BarItem {
    QLayoutItem* item;
    int group;
    BarPart part;
};

const QString kInitialInfo = u"Pronto per archiviare una nuova scheda..."_s;
const QString kEmptyArchive = u"L'archivio non contiene nessuna scheda."_s;
const QString kSavedChanges =
    u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s;
const QString kSavedNew = u"La scheda corrente è stata inserita in archivio."_s;
const QString kYes = u"Sì"_s;
const QString kNo = u"No"_s;

QString Name(std::string_view s) {
    return FieldName(s);
}

bool IsAmount(card::KeyRule rule) {
    return rule == card::KeyRule::Amount || rule == card::KeyRule::Total ||
           rule == card::KeyRule::SignedAmount;
}

// Rules whose keys empty what the card computes from its amounts.
bool EmptiesResults(card::KeyRule rule) {
    return rule == card::KeyRule::Amount || rule == card::KeyRule::SignedAmount;
}

// Characters a short box must show whole at its capacity: the widest of those its rule lets in.
int WidestCharacter(const QFontMetrics& metrics, card::KeyRule rule) {
    const QString candidates = rule == card::KeyRule::Digits || IsAmount(rule)
                                   ? u"0123456789,"_s
                                   : u"WMQGODHNU0123456789"_s;
    int widest = 0;
    for (QChar c : candidates)
        widest = std::max(widest, metrics.horizontalAdvance(c));
    return widest;
}

// The width at which a box (a text box, or an editable combo box) shows textWidth pixels of text
// without scrolling it: what its style takes for frame and padding, the text margins, the two
// pixels QLineEdit keeps on either side of the text and one for the cursor after it, and a few
// pixels of air. The box's style sheet is applied first, since its border and padding count.
int BoxWidthFor(QWidget* box, int textWidth) {
    constexpr int kLineEditRoom = 2 * 2 + 1 + 4;
    box->ensurePolished();
    QStyle* style = box->style();
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        option.frame = combo->hasFrame();
        const QSize text(textWidth + kLineEditRoom, combo->fontMetrics().height());
        return style->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo).width();
    }
    auto* edit = static_cast<QLineEdit*>(box);
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = QRect(0, 0, 1000, 100);
    option.lineWidth =
        edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    return textWidth + option.rect.width() - contents.width() + kLineEditRoom;
}

QString Utf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A key alone that only modifies others (Ctrl, Shift, Alt...): it types nothing, so it edits
// nothing; pressed on its way to a card's key (Ctrl+P), it must not empty a computed total.
bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// Alt with a letter or a digit is how a user reaches for a button's key; it types nothing.
// Characters a keyboard makes with AltGr (@, #, [, EUR sign) are not letters or digits, so they
// are still typed where AltGr comes as Alt.
bool IsAltLetterOrDigit(const QKeyEvent* key) {
    if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) != Qt::AltModifier)
        return false;
    const QString text = key->text();
    return text.size() == 1 && text.front().isLetterOrNumber() && text.front().unicode() < 0x80;
}

// The keys that press a control, as its hint shows them after its text: " (Ctrl+S)".
QString KeysHint(const QList<QKeyCombination>& keys) {
    QStringList names;
    for (QKeyCombination key : keys)
        names << KeyName(key);
    return names.isEmpty() ? QString() : u" ("_s + names.join(u", "_s) + u')';
}

// Controls that show a text box: they get a width, a highlight frame and a key rule.
bool IsBox(card::Control control) {
    return control == card::Control::Text || control == card::Control::ReadOnly ||
           control == card::Control::Combo;
}

// The control of a field, of its kind; a combo box with its items.
QWidget* MakeControl(const card::Field& f, int capacity, QWidget* parent) {
    switch (f.control) {
    case card::Control::Text:
    case card::Control::ReadOnly: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(f.control == card::Control::ReadOnly);
        if (capacity > 0)
            edit->setMaxLength(capacity);
        if (IsAmount(f.rule))
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
    case card::Control::Combo: {
        QComboBox* combo = ChoiceBox(parent, true);
        for (std::string_view item : f.items)
            combo->addItem(Utf8(item));
        combo->setCurrentIndex(-1);
        if (capacity > 0)
            combo->lineEdit()->setMaxLength(capacity);
        return combo;
    }
    case card::Control::Check:
        return new QCheckBox(Utf8(f.label), parent);
    case card::Control::Hidden: {
        auto* label = new QLabel(parent);
        label->hide();
        return label;
    }
    }
    return nullptr;
}

// Short boxes take the width of their widest text; long ones share the room left.
void FitBoxWidth(QWidget* box, card::KeyRule rule, int capacity) {
    const QFontMetrics metrics(box->font());
    const int width = BoxWidthFor(box, WidestCharacter(metrics, rule) * std::max(capacity, 1));
    if (capacity > 0 && capacity < 17)
        box->setFixedWidth(std::max(32, width));
    else
        box->setMinimumWidth(std::min(std::max(width, 60), 180));
}

// The caption of a field with a label, named lbl + the field's name without its prefix; a check
// box carries its label itself and a hidden field has none.
QLabel* MakeCaption(const card::Field& f, QWidget* buddy, QWidget* parent) {
    if (f.label.empty() || f.control == card::Control::Check || f.control == card::Control::Hidden)
        return nullptr;
    auto* label = new QLabel(Utf8(f.label), parent);
    label->setObjectName(u"lbl"_s + Name(f.name).mid(3));
    label->setProperty("caption", true);
    // A long caption over a narrow box wraps rather than widening the whole form.
    label->setWordWrap(true);
    label->setBuddy(buddy);
    return label;
}

// The key rule of a field on its text box: which keys it takes and how it tidies the text.
void ApplyKeyRule(QLineEdit* edit, card::KeyRule rule) {
    switch (rule) {
    case card::KeyRule::Digits:
        SetTextRule(edit, TextRule::Digits);
        AllowDigitsOnly(edit);
        break;
    case card::KeyRule::Amount:
    case card::KeyRule::Total:
        SetTextRule(edit, TextRule::DigitsAndComma);
        AllowDigitsOnly(edit, true);
        break;
    case card::KeyRule::SignedAmount:
        SetTextRule(edit, TextRule::SignedAmount);
        AllowDigitsOnly(edit, true, true);
        break;
    case card::KeyRule::Upper:
        SetTextRule(edit, TextRule::UpperCase);
        break;
    case card::KeyRule::Free:
    case card::KeyRule::Trimmed:
        break;
    }
}
} // namespace

struct CardScreen::Private {
    Private(const AppContext& c, const CardDescription& desc) : context(c), description(desc) {}

    const AppContext& context;
    const CardDescription& description;
    QHash<QString, QWidget*> controls;
    QHash<QString, QLabel*> captions;
    QHash<QString, QToolButton*> buttons;
    QHash<const QObject*, const card::Field*> fieldOf;
    QHash<const QObject*, QString> hints;
    QHash<const QObject*, QString> keyHints; // " (Ctrl+S)" after a hint
    QList<QKeyCombination> keys;             // every key of the card's commands and buttons
    QShortcut* fieldButtonKey = nullptr;     // F4, on a card with buttons beside its boxes
    QList<const QObject*> backgrounds;
    QList<QWidget*> sections;
    QWidget* commandBar = nullptr;
    std::array<QHBoxLayout*, 2> barRows{};
    QList<BarItem> barItems; // the bar's items in order, whichever row holds them
    int barSplit = -1;       // the group the second row begins with; -1: one row
    bool arrangingBar = false;
    QScrollArea* formArea = nullptr;
    // The default form's layout (none for a card's own form), its long boxes with the least
    // width they were given, whether they are allowed less to fit a narrow screen, and the
    // form's width with each section, as designed.
    QBoxLayout* formLayout = nullptr;
    QList<std::pair<QWidget*, int>> longBoxes;
    bool longBoxesNarrow = false;
    QList<int> designedWidths;
    QMetaObject::Connection focusConnection;
    QLabel* panInfo = nullptr;
    QLabel* lblPosizione = nullptr;
    int currentSection = 0;
    // The image last loaded or saved; a save writes the controls over it, so bytes the card
    // does not show survive.
    QByteArray image;
};

CardScreen::CardScreen(const AppContext& context, const CardDescription& description,
                       QWidget* parent)
    : MainScreen(description.objectName, description.caption, parent),
      d(std::make_unique<Private>(context, description)) {
    d->image = QByteArray(description.layout->size(), '\0');
    // Before the controls are made: a box's width counts the border and padding the theme gives.
    ApplyTheme(this);
}

CardScreen::~CardScreen() {
    // The controls go while the card's state still exists: closing a window moves the focus and
    // sends the controls their last events, which reach the card's filters and focus handler.
    disconnect(d->focusConnection);
    // The command bar's items belong to whichever row holds them, and the line that would begin
    // the second row of a split bar to none: the card takes them all out and deletes each once,
    // so that no row is left holding an item of the other, and a resize while the controls go
    // lays out nothing.
    for (QHBoxLayout* row : d->barRows)
        while (row && row->count() > 0) {
            QLayoutItem* item = row->takeAt(0);
            if (std::none_of(d->barItems.cbegin(), d->barItems.cend(),
                             [item](const BarItem& b) { return b.item == item; }))
                delete item;
        }
    for (const BarItem& b : std::as_const(d->barItems))
        delete b.item;
    d->barItems.clear();
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

const AppContext& CardScreen::context() const {
    return d->context;
}

const CardDescription& CardScreen::description() const {
    return d->description;
}

// --- building ----------------------------------------------------------------------------------

void CardScreen::build() {
    createStatusLabels();
    // Section panels first: the controls are created inside them.
    createSectionPanels();
    for (const card::Field& f : d->description.fields)
        createField(f);
    for (const card::FieldButton& b : d->description.buttons)
        createFieldButton(b);
    createCommandBar();
    for (const card::Field& f : d->description.fields)
        applyKeyRuleAndEnter(f);
    chainTabOrder();
    createFormArea();
    layOutScreen();
    addHighlightFrames();
    showSection(0);
}

// The position label (placed in the command bar) and the information bar.
void CardScreen::createStatusLabels() {
    d->lblPosizione = new QLabel(this);
    d->lblPosizione->setObjectName(u"lblPosizione"_s);
    d->lblPosizione->setAlignment(Qt::AlignCenter);
    d->lblPosizione->setMinimumWidth(64);

    d->panInfo = new QLabel(kInitialInfo, this);
    d->panInfo->setObjectName(u"panInfo"_s);
}

// One panel per section; a card without sections has one panel, unnamed.
void CardScreen::createSectionPanels() {
    const int sectionCount = std::max<int>(1, static_cast<int>(d->description.sections.size()));
    for (int i = 0; i < sectionCount; ++i) {
        auto* panel = new QFrame(this);
        if (i < static_cast<int>(d->description.sections.size()))
            panel->setObjectName(Name(d->description.sections[static_cast<std::size_t>(i)]));
        trackBackground(panel);
        d->sections.append(panel);
    }
}

// A field's control in its section's panel, sized for its capacity, with its hint and caption.
void CardScreen::createField(const card::Field& f) {
    QWidget* parent = d->sections.value(f.section, d->sections.first());
    const QString name = Name(f.name);
    const int index = d->description.layout->indexOf(name);
    const int capacity = index >= 0 ? d->description.layout->field(index).capacity : 0;
    QWidget* widget = MakeControl(f, capacity, parent);
    widget->setObjectName(name);
    d->controls.insert(name, widget);
    d->fieldOf.insert(widget, &f);
    // The card's keys pass the control by (a box would keep Ctrl+Home for its cursor).
    if (f.control != card::Control::Hidden)
        widget->installEventFilter(this);
    if (!f.hint.empty())
        setHint(widget, Utf8(f.hint));
    if (IsBox(f.control)) {
        FitBoxWidth(widget, f.rule, capacity);
        if (widget->maximumWidth() == QWIDGETSIZE_MAX)
            d->longBoxes.append({widget, widget->minimumWidth()});
    }
    if (QLabel* label = MakeCaption(f, widget, parent))
        d->captions.insert(name, label);
}

// A small button beside its field (fieldCell places it): a picture, or a button that runs its
// action (runFieldButton).
void CardScreen::createFieldButton(const card::FieldButton& b) {
    QWidget* field = d->controls.value(Name(b.field));
    auto* button = new QToolButton(field->parentWidget());
    button->setObjectName(Name(b.name));
    button->setIcon(QIcon(u":/pictures/"_s + Name(b.icon)));
    button->setIconSize(b.size - QSize(2, 2));
    button->setFixedSize(b.size + QSize(4, 4));
    button->setAutoRaise(true);
    if (b.action == card::FieldAction::Picture) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setIconSize(b.size);
        button->setFixedSize(b.size);
        button->setStyleSheet(u"QToolButton { border: none; background: transparent; }"_s);
    } else {
        // The box being typed in keeps the focus; the buttons are reached with the mouse.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setAttribute(Qt::WA_NoMousePropagation);
        setHint(button, Utf8(b.hint));
        const auto id = static_cast<card::ButtonId>(&b - d->description.buttons.data());
        connect(button, &QToolButton::clicked, this, [this, id] { runFieldButton(id); });
        // ...and F4 in its box.
        d->keyHints[button] = KeysHint({card::kFieldButtonKey});
        if (!d->fieldButtonKey) {
            d->fieldButtonKey = new QShortcut(QKeySequence(card::kFieldButtonKey), this);
            connect(d->fieldButtonKey, &QShortcut::activated, this, [this] {
                if (QToolButton* beside = fieldButtonOf(QApplication::focusWidget()))
                    beside->click();
            });
        }
    }
    d->buttons.insert(Name(b.name), button);
}

// The button beside the control, that the key of the field buttons runs; nullptr for a control
// that is no field, or a field without one (or with a picture only).
QToolButton* CardScreen::fieldButtonOf(const QObject* control) const {
    const card::Field* f = d->fieldOf.value(control);
    if (!f)
        return nullptr;
    for (const card::FieldButton& b : d->description.buttons)
        if (b.field == f->name && b.action != card::FieldAction::Picture)
            return d->buttons.value(Name(b.name));
    return nullptr;
}

// The command bar: the commands left to right, a thin line between groups, the right group at
// the far end, and the position label before Next. Where one row would cut the captions, the
// bar takes two (arrangeCommandBar).
void CardScreen::createCommandBar() {
    d->commandBar = new QFrame(this);
    d->commandBar->setObjectName(u"panComandi"_s);
    auto* rows = new QVBoxLayout(d->commandBar);
    rows->setContentsMargins(10, 4, 10, 4);
    rows->setSpacing(2);
    // The second row is empty, and takes no room, while the first holds everything.
    for (QHBoxLayout*& row : d->barRows) {
        row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        rows->addLayout(row);
    }
    QHBoxLayout* bar = d->barRows[0];
    // Each item of the row, with the group it begins or belongs to.
    int shown = 0;
    const auto added = [this, bar, &shown](BarPart part) {
        d->barItems.append({bar->itemAt(bar->count() - 1), shown, part});
    };
    int group = d->description.commands.empty() ? 0 : d->description.commands.front().group;
    for (const card::Command& c : d->description.commands) {
        if (c.group != group) {
            ++shown;
            if (c.group == card::kRightGroup) {
                bar->addStretch(1);
                added(BarPart::Stretch);
            } else {
                auto* line = new QFrame(d->commandBar);
                line->setFrameShape(QFrame::VLine);
                line->setProperty("separator", true); // coloured by the theme
                bar->addSpacing(4);
                added(BarPart::Line);
                bar->addWidget(line);
                added(BarPart::Line);
                bar->addSpacing(4);
                added(BarPart::Line);
            }
            group = c.group;
        }
        if (c.role == card::Role::Next) {
            bar->addWidget(d->lblPosizione, 0, Qt::AlignVCenter);
            added(BarPart::Control);
        }
        bar->addWidget(createCommandButton(c));
        added(BarPart::Control);
    }
    trackBackground(d->commandBar);
}

namespace {
// The width a row of items takes, as a box layout with spacing between visible items lays it
// out: their minimum widths, or the widths they ask for.
int RowWidth(const QList<QLayoutItem*>& items, int spacing, bool minimum) {
    int width = 0;
    int shown = 0;
    for (QLayoutItem* item : items) {
        // A line hidden at the start of the second row counts as shown: the arrangement must
        // not depend on which row it stood in last, or the bar would flip between two.
        if (QWidget* widget = item->widget()) {
            width += minimum ? std::max(widget->minimumWidth(), widget->minimumSizeHint().width())
                             : widget->sizeHint().expandedTo(widget->minimumSize()).width();
            ++shown;
        } else {
            width += minimum ? item->minimumSize().width() : item->sizeHint().width();
        }
    }
    return width + spacing * std::max(0, shown - 1);
}
} // namespace

// One row while every caption shows whole in it; otherwise two, the second starting at the
// group that leaves the first row as full as its buttons' widths allow, and without the line
// that stood between the two groups.
void CardScreen::arrangeCommandBar() {
    // Empty while the card is being destroyed; and showing or hiding a line below resizes the
    // bar at once, which must not arrange it again while it is being arranged.
    if (d->barItems.isEmpty() || d->arrangingBar)
        return;
    const QScopedValueRollback arranging(d->arrangingBar, true);
    QHBoxLayout* first = d->barRows[0];
    const int room = d->commandBar->contentsRect().width() -
                     d->commandBar->layout()->contentsMargins().left() -
                     d->commandBar->layout()->contentsMargins().right();
    const int spacing = first->spacing();
    const auto itemsOf = [this](int from, int to, int skipGroup) {
        QList<QLayoutItem*> items;
        for (const BarItem& b : std::as_const(d->barItems))
            if (b.group >= from && b.group < to &&
                !(b.group == skipGroup && b.part == BarPart::Line))
                items.append(b.item);
        return items;
    };
    int split = -1;
    if (RowWidth(itemsOf(0, INT_MAX, -1), spacing, true) > room) {
        // The groups a line begins, from the last: the first that leaves both rows room.
        QList<int> starts;
        for (const BarItem& b : std::as_const(d->barItems))
            if (b.part == BarPart::Line && !starts.contains(b.group))
                starts.prepend(b.group);
        for (int start : std::as_const(starts)) {
            split = start;
            if (RowWidth(itemsOf(0, start, -1), spacing, false) <= room &&
                RowWidth(itemsOf(start, INT_MAX, start), spacing, true) <= room)
                break;
        }
    }
    if (split == d->barSplit)
        return;
    d->barSplit = split;
    for (QHBoxLayout* row : d->barRows) {
        while (row->count() > 0) {
            QLayoutItem* item = row->takeAt(0);
            // The stretch that closed the first row is the only item the bar did not list.
            if (!std::any_of(d->barItems.cbegin(), d->barItems.cend(),
                             [item](const BarItem& b) { return b.item == item; }))
                delete item;
        }
    }
    for (const BarItem& b : std::as_const(d->barItems)) {
        QHBoxLayout* row = split >= 0 && b.group >= split ? d->barRows[1] : first;
        const bool atRowStart = b.group == split && b.part == BarPart::Line;
        if (atRowStart)
            continue;
        row->addItem(b.item);
        if (b.part == BarPart::Stretch)
            row->setStretch(row->count() - 1, 1);
    }
    // The first row keeps its buttons together at the left, as the second does before its
    // right end.
    if (split >= 0)
        first->addStretch(1);
    // The lines are shown or hidden once every item is in its row.
    for (const BarItem& b : std::as_const(d->barItems))
        if (b.part == BarPart::Line && b.item->widget())
            b.item->widget()->setVisible(!(b.group == split));
}

namespace {
// A button of the command bar. A crowded bar may make it narrower than it asks for (which keeps
// a blank either side of its caption), but never so narrow that the caption is cut short
// ("So…se"): before that the bar takes a second row.
class CommandButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    bool event(QEvent* event) override {
        const bool handled = QToolButton::event(event);
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            fitMinimumWidth();
            break;
        default:
            break;
        }
        return handled;
    }

private:
    // The style's room around the wider of the icon and the caption.
    void fitMinimumWidth() {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const int caption = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
        const QSize contents(std::max(option.iconSize.width(), caption), sizeHint().height());
        const int whole =
            style()->sizeFromContents(QStyle::CT_ToolButton, &option, contents, this).width();
        setMinimumWidth(std::max(kNarrowest, whole));
    }

    static constexpr int kNarrowest = 56;
};
} // namespace

QToolButton* CardScreen::createCommandButton(const card::Command& c) {
    auto* button = new CommandButton(d->commandBar);
    const QString name = Name(c.name);
    button->setObjectName(name);
    // The theme gives the command buttons of every card their look by this property.
    button->setProperty("command", true);
    button->setText(Utf8(c.caption));
    button->setIcon(QIcon(u":/pictures/"_s + Name(c.icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(30, 30));
    button->setMinimumWidth(56);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setAttribute(Qt::WA_NoMousePropagation);
    setHint(button, Utf8(c.hint));
    const card::Role role = c.role;
    const auto command = static_cast<card::CommandId>(&c - d->description.commands.data());
    connect(button, &QToolButton::clicked, this,
            [this, role, command] { runCommand(role, command); });
    QList<QKeyCombination> keys;
    for (QKeyCombination key : card::KeysOf(c))
        if (key != card::kNoKey)
            keys << key;
    // Holding a move's key runs through the cards; any other command runs once a press.
    bindKeys(button, keys, role == card::Role::Previous || role == card::Role::Next);
    d->buttons.insert(name, button);
    return button;
}

// Each key clicks the button, so that a key does exactly what the mouse does (Save moves the
// focus off the box being typed in first, which then takes its final form).
void CardScreen::bindKeys(QAbstractButton* button, const QList<QKeyCombination>& keys,
                          bool autoRepeat) {
    for (QKeyCombination key : keys) {
        Q_ASSERT_X(!d->keys.contains(key), "CardScreen::bindKeys", "a key given twice");
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(autoRepeat);
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        d->keys << key;
    }
    d->keyHints[button] += KeysHint(keys);
    button->installEventFilter(this);
}

void CardScreen::bindKey(QAbstractButton* button, QKeyCombination key) {
    bindKeys(button, {key}, false);
}

// New, Save, the four moves and Exit are the engine's; any other command is the card's.
void CardScreen::runCommand(card::Role role, card::CommandId command) {
    switch (role) {
    case card::Role::New:
        return newRecord();
    case card::Role::Save:
        return save();
    case card::Role::First:
        return moveFirst();
    case card::Role::Previous:
        return movePrevious();
    case card::Role::Next:
        return moveNext();
    case card::Role::Last:
        return moveLast();
    case card::Role::Exit:
        close();
        return;
    case card::Role::Custom:
        return commandClicked(command);
    }
}

// The field buttons the engine handles work on their field's text; the rest go to the card.
void CardScreen::runFieldButton(card::ButtonId button) {
    const card::FieldButton& b = d->description.buttons[button];
    const QString field = Name(b.field);
    switch (b.action) {
    case card::FieldAction::Today:
        setText(field, Clock::today().toString(u"dd/MM/yyyy"_s));
        return;
    case card::FieldAction::CheckTaxCode:
        OpenTaxCodeCheck(this, text(field));
        return;
    case card::FieldAction::CheckVatNumber:
        OpenPartitaIvaCheck(this, text(field));
        return;
    case card::FieldAction::Mail:
        TMisc::Open(u"mailto:"_s + TrimControl(text(field)));
        return;
    case card::FieldAction::Picture:
        return;
    case card::FieldAction::Custom:
        return fieldButtonClicked(button);
    }
}

// The field's key rule on its text box (the line edit of a combo box), and where Enter moves.
void CardScreen::applyKeyRuleAndEnter(const card::Field& f) {
    QWidget* widget = d->controls.value(Name(f.name));
    QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        edit = combo->lineEdit();
    if (edit && !edit->isReadOnly()) {
        ApplyKeyRule(edit, f.rule);
        // Filters run last-installed first: the card's own rules see a key before the digit
        // filter and Enter, so an amount key empties the results even when refused.
        edit->installEventFilter(this);
        if (edit != widget)
            d->fieldOf.insert(edit, &f);
    }
    if (!f.enterTarget.empty()) {
        QWidget* target = d->controls.value(Name(f.enterTarget));
        OnEnter(widget, [target] { target->setFocus(Qt::OtherFocusReason); });
    }
}

// Tab order: the table's order.
void CardScreen::chainTabOrder() {
    QWidget* previous = nullptr;
    for (const card::Field& f : d->description.fields) {
        if (f.control == card::Control::Hidden)
            continue;
        QWidget* current = d->controls.value(Name(f.name));
        if (previous)
            QWidget::setTabOrder(previous, current);
        previous = current;
    }
}

// On a screen too small for the form, the form scrolls between the command bar and the
// information bar, which stay in view.
void CardScreen::createFormArea() {
    d->formArea = new QScrollArea(this);
    d->formArea->setObjectName(u"panScheda"_s);
    d->formArea->setFrameShape(QFrame::NoFrame);
    d->formArea->setWidgetResizable(true);
    d->formArea->viewport()->setAutoFillBackground(false);
    QWidget* form = buildForm();
    form->setAutoFillBackground(false);
    d->formArea->setWidget(form);
    trackBackground(d->formArea->viewport());
    // The control that takes the focus, by Tab, Enter or a check, is scrolled wholly into view
    // with the room of its highlight frame (ensureWidgetVisible would show a text box's cursor
    // only, as of its last painting).
    d->focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            QWidget* page = d->formArea->widget();
            if (!now || !page->isAncestorOf(now))
                return;
            constexpr int kRoom = 6;
            const QRect box(now->mapTo(page, QPoint(0, 0)), now->size());
            const int xMargin =
                std::min(box.width() / 2, d->formArea->viewport()->width() / 2 - kRoom);
            d->formArea->ensureVisible(box.center().x(), box.center().y(), xMargin + kRoom,
                                       box.height() / 2 + kRoom);
        });
}

// Top to bottom: the command bar, the card's header if any, the form, the information bar.
void CardScreen::layOutScreen() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(d->commandBar);
    if (QWidget* header = buildHeader())
        root->addWidget(header);
    root->addWidget(d->formArea, 1);
    root->addWidget(d->panInfo);
    trackBackground(this);
}

// Highlight frames once the controls sit in their final parents: a frame is the sibling of its
// control.
void CardScreen::addHighlightFrames() {
    for (const card::Field& f : d->description.fields) {
        if (IsBox(f.control))
            new HighlightFrame(control(Name(f.name)), u"eff"_s + Name(f.name).mid(3));
    }
}

QWidget* CardScreen::buildHeader() {
    return nullptr;
}

QWidget* CardScreen::buildForm() {
    auto* form = new QWidget(this);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(12, 10, 12, 10);
    d->formLayout = layout;
    for (int s = 0; s < d->sections.size(); ++s) {
        QWidget* panel = d->sections[s];
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(10, 8, 10, 10);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(0);
        QWidget* lastCell = nullptr;
        int columns = 1;
        for (const card::Field& f : d->description.fields) {
            if (f.section != s || f.control == card::Control::Hidden)
                continue;
            const QString name = Name(f.name);
            if (f.span == 0 && lastCell) {
                // Joins the cell before: its label, then the box, beside the box before.
                auto* cellLayout = static_cast<QHBoxLayout*>(lastCell->layout());
                int at = cellLayout->count();
                if (at > 0 && cellLayout->itemAt(at - 1)->spacerItem())
                    --at;
                if (QLabel* label = caption(name)) {
                    label->setParent(lastCell);
                    cellLayout->insertWidget(at++, label);
                }
                QWidget* inner = fieldCell(name, lastCell);
                inner->layout()->setContentsMargins(0, 0, 0, 0);
                cellLayout->insertWidget(at, inner);
                continue;
            }
            if (QLabel* label = caption(name))
                grid->addWidget(label, 2 * f.row, f.column, 1, f.span, Qt::AlignBottom);
            lastCell = fieldCell(name, panel);
            grid->addWidget(lastCell, 2 * f.row + 1, f.column, 1, f.span);
            columns = std::max(columns, f.column + f.span);
        }
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(c, 1);
        grid->setRowStretch(grid->rowCount(), 1);
        layout->addWidget(panel);
    }
    trackBackground(form);
    return form;
}

// How narrow the long boxes of the default form may get: as designed, or narrower on a screen
// too small for the form as designed (1366 x 768 at 125 %), where it would scroll sideways. The
// long boxes share the room left over in any case, so they only give up what the screen lacks.
void CardScreen::narrowLongBoxes(bool narrow) {
    constexpr int kNarrowLongBox = 120;
    d->longBoxesNarrow = narrow;
    for (const auto& [box, least] : std::as_const(d->longBoxes))
        box->setMinimumWidth(narrow ? std::min(least, kNarrowLongBox) : least);
}

// Narrower long boxes while the section shown, as designed, is wider than the room it has.
// What each section asks for is measured once, as designed, when the card is first laid out (a
// layout measured right after its boxes' widths changed would answer from their old widths).
void CardScreen::fitFormWidth() {
    if (!d->formLayout || !d->formArea || !isVisible())
        return;
    if (d->designedWidths.isEmpty()) {
        const QMargins margins = d->formLayout->contentsMargins();
        for (QWidget* section : std::as_const(d->sections))
            d->designedWidths.append(section->minimumSizeHint().width() + margins.left() +
                                     margins.right());
    }
    // A card that shows all its sections at once is as wide as the widest.
    const int designed =
        d->description.oneSectionAtATime
            ? d->designedWidths.value(d->currentSection)
            : *std::max_element(d->designedWidths.cbegin(), d->designedWidths.cend());
    const bool narrow = designed > d->formArea->viewport()->width();
    if (narrow != d->longBoxesNarrow)
        narrowLongBoxes(narrow);
}

QWidget* CardScreen::fieldCell(QStringView name, QWidget* parent) const {
    auto* cell = new QWidget(parent);
    auto* layout = new QHBoxLayout(cell);
    // Room around the control for its highlight frame.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    QWidget* widget = control(name);
    const card::Field* f = d->fieldOf.value(widget);
    widget->setParent(cell);
    layout->addWidget(widget);
    for (const card::FieldButton& b : d->description.buttons) {
        if (Name(b.field) != name)
            continue;
        QToolButton* button = d->buttons.value(Name(b.name));
        button->setParent(cell);
        layout->addWidget(button);
    }
    // In a wider grid cell a short box keeps to the left, an amount to the right.
    if (widget->maximumWidth() < QWIDGETSIZE_MAX) {
        if (f && IsAmount(f->rule))
            layout->insertStretch(0, 1);
        else
            layout->addStretch(1);
    }
    const_cast<CardScreen*>(this)->trackBackground(cell);
    return cell;
}

QLabel* CardScreen::caption(QStringView name) const {
    return d->captions.value(name.toString());
}

QWidget* CardScreen::sectionPanel(int index) const {
    return d->sections.value(index);
}

QWidget* CardScreen::commandBar() const {
    return d->commandBar;
}

void CardScreen::trackBackground(QWidget* widget) {
    if (d->backgrounds.contains(widget))
        return;
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    d->backgrounds.append(widget);
}

void CardScreen::setHint(QWidget* widget, const QString& hint) {
    d->hints.insert(widget, hint);
    widget->installEventFilter(this);
}

// --- controls ----------------------------------------------------------------------------------

QWidget* CardScreen::control(QStringView name) const {
    return d->controls.value(name.toString());
}

QLineEdit* CardScreen::lineEdit(QStringView name) const {
    return qobject_cast<QLineEdit*>(control(name));
}

QComboBox* CardScreen::comboBox(QStringView name) const {
    return qobject_cast<QComboBox*>(control(name));
}

QCheckBox* CardScreen::checkBox(QStringView name) const {
    return qobject_cast<QCheckBox*>(control(name));
}

QLabel* CardScreen::hiddenLabel(QStringView name) const {
    return qobject_cast<QLabel*>(control(name));
}

QToolButton* CardScreen::button(QStringView name) const {
    return d->buttons.value(name.toString());
}

QLabel* CardScreen::lblPosizione() const {
    return d->lblPosizione;
}

QLabel* CardScreen::panInfo() const {
    return d->panInfo;
}

QString CardScreen::text(QStringView name) const {
    QWidget* widget = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        return check->isChecked() ? kYes : kNo;
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    return {};
}

void CardScreen::setText(QStringView name, const QString& text) {
    QWidget* widget = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setEditText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        if (text == kYes)
            check->setChecked(true);
        else if (text == kNo)
            check->setChecked(false);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    }
}

QHash<QString, QString> CardScreen::cardTexts() const {
    QHash<QString, QString> texts;
    for (const card::Field& f : d->description.fields)
        texts.insert(Name(f.name), text(Name(f.name)));
    return texts;
}

qint64 CardScreen::position() const {
    bool ok = false;
    const qint64 p = TrimControl(d->lblPosizione->text()).toLongLong(&ok);
    return ok && p > 0 ? p : 0;
}

void CardScreen::loadRecord(const QByteArray& image, qint64 position) {
    Record record(*d->description.layout, image);
    d->image = image;
    for (const card::Field& f : d->description.fields) {
        const QString name = Name(f.name);
        const int index = d->description.layout->indexOf(name);
        if (index < 0)
            continue;
        if (f.control == card::Control::Check) {
            if (const std::optional<bool> yes = record.yesNo(name))
                checkBox(name)->setChecked(*yes);
        } else {
            setText(name, record.text(index));
        }
    }
    d->lblPosizione->setText(QString::number(position));
    afterLoad();
}

QByteArray CardScreen::recordImage() const {
    Record record(*d->description.layout, d->image);
    for (const card::Field& f : d->description.fields) {
        const QString name = Name(f.name);
        const int index = d->description.layout->indexOf(name);
        if (index < 0)
            continue;
        if (f.control == card::Control::Check)
            record.setYesNo(name, checkBox(name)->isChecked());
        else
            record.setText(index, text(name));
    }
    return record.image();
}

void CardScreen::clearCard() {
    for (const card::Field& f : d->description.fields) {
        QWidget* widget = control(Name(f.name));
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            combo->setEditText(QString());
        else if (auto* check = qobject_cast<QCheckBox*>(widget))
            check->setChecked(false);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->clear();
    }
    d->lblPosizione->clear();
    d->image = QByteArray(d->description.layout->size(), '\0');
    afterClear();
}

void CardScreen::showSection(int index) {
    if (index < 0 || index >= d->sections.size())
        return;
    d->currentSection = index;
    if (!d->description.oneSectionAtATime)
        return;
    for (int i = 0; i < d->sections.size(); ++i)
        d->sections[i]->setVisible(i == index);
    // Each section has its own width: the long boxes' least width is chosen again.
    fitFormWidth();
}

int CardScreen::currentSection() const {
    return d->currentSection;
}

// --- commands ----------------------------------------------------------------------------------

QString CardScreen::archiveFileName() const {
    return d->description.layout->fileName();
}

void CardScreen::commandClicked(card::CommandId) {}

void CardScreen::fieldButtonClicked(card::ButtonId) {}

QWidget* CardScreen::saveFocusTarget() const {
    return d->description.fields.empty() ? nullptr
                                         : control(Name(d->description.fields.front().name));
}

void CardScreen::onNewRecord() {
    clearCard();
    if (QWidget* first = saveFocusTarget())
        first->setFocus(Qt::OtherFocusReason);
}

void CardScreen::newRecord() {
    onNewRecord();
}

bool CardScreen::withArchive(MessageKind kind,
                             const std::function<void(RecordFile&)>& action) const {
    try {
        RecordFile file(d->context.programFolder, archiveFileName(), d->description.layout->size());
        action(file);
        file.close();
        return true;
    } catch (const ArchiveAccessError&) {
    } catch (const std::bad_alloc&) {
    }
    Dialogs::provider().message(const_cast<CardScreen*>(this), kind, kArchiveAccessMessage);
    return false;
}

void CardScreen::save() {
    // The box being typed in is left first, so an amount in progress gets its final form.
    if (QWidget* target = saveFocusTarget())
        target->setFocus(Qt::OtherFocusReason);
    beforeSave();
    if (!checkBeforeSave())
        return;

    const QByteArray image = recordImage();
    const qint64 stored = position();
    qint64 appended = 0;
    if (!withArchive(d->description.saveFailure, [&](RecordFile& file) {
            if (stored > 0)
                file.write(stored - 1, image);
            else
                appended = file.append(image);
        }))
        return;
    d->image = image;
    if (stored > 0) {
        d->lblPosizione->setText(QString::number(stored));
        ShowInformation(this, kSavedChanges);
        return;
    }
    d->lblPosizione->setText(QString::number(appended));
    ShowInformation(this, kSavedNew);
}

void CardScreen::runMove(const std::function<std::optional<qint64>(qint64)>& pick,
                         bool emptyPositionOnEmptyArchive, MessageKind failure) {
    qint64 count = 0;
    std::optional<qint64> index;
    QByteArray image;
    if (!withArchive(failure, [&](RecordFile& file) {
            count = file.count();
            if (count > 0) {
                index = pick(count);
                if (index)
                    image = file.read(*index);
            }
        }))
        return;
    if (count == 0) {
        if (emptyPositionOnEmptyArchive)
            d->lblPosizione->clear();
        ShowInformation(this, kEmptyArchive);
        return;
    }
    if (index)
        loadRecord(image, *index + 1);
}

void CardScreen::moveFirst() {
    runMove([](qint64) { return std::optional<qint64>(0); }, false,
            d->description.firstFailure.value_or(d->description.navigationFailure));
}

void CardScreen::moveLast() {
    runMove([](qint64 count) { return std::optional<qint64>(count - 1); }, false,
            d->description.navigationFailure);
}

void CardScreen::moveNext() {
    // A new card counts as lying before the first one; on the last card nothing happens.
    const qint64 p = position();
    runMove([p](qint64 count) { return p < count ? std::optional<qint64>(p) : std::nullopt; }, true,
            d->description.navigationFailure);
}

void CardScreen::movePrevious() {
    if (TrimControl(d->lblPosizione->text()) == u"1")
        return;
    const qint64 p = position();
    runMove([p](qint64) { return std::optional<qint64>(p >= 2 ? p - 2 : 0); }, false,
            d->description.navigationFailure);
}

// --- events ------------------------------------------------------------------------------------

bool CardScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        if (const auto hint = d->hints.constFind(watched); hint != d->hints.cend())
            d->panInfo->setText(*hint + d->keyHints.value(watched));
        break;
    case QEvent::ShortcutOverride: {
        // A box asks for Ctrl+Home and Ctrl+End to move its cursor; on a card every key of a
        // command goes to the command. F4 goes to the button beside the box, and stays with a
        // box that has none (a combo box opens its list).
        const QKeyCombination key = static_cast<QKeyEvent*>(event)->keyCombination();
        if (d->keys.contains(key) || (key == card::kFieldButtonKey && fieldButtonOf(watched))) {
            event->ignore();
            return true;
        }
        if (key == card::kFieldButtonKey && d->fieldOf.contains(watched)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::Resize:
        if (watched == d->commandBar)
            arrangeCommandBar();
        else if (d->formArea && watched == d->formArea->viewport())
            fitFormWidth();
        break;
    case QEvent::MouseMove:
        if (d->backgrounds.contains(watched))
            d->panInfo->clear();
        break;
    case QEvent::KeyPress:
        if (const card::Field* f = d->fieldOf.value(watched)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (IsAltLetterOrDigit(key))
                return true;
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (edit && EmptiesResults(f->rule) && !IsEnterKey(key->key()) &&
                !IsModifierKey(key->key()))
                amountEdited(edit);
        }
        break;
    case QEvent::KeyRelease:
        if (const card::Field* f = d->fieldOf.value(watched)) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (edit && f->rule == card::KeyRule::Upper)
                TidyUpperCase(edit);
            else if (edit && f->rule == card::KeyRule::Trimmed &&
                     TrimControl(edit->text()) != edit->text())
                edit->setText(TrimControl(edit->text()));
        }
        break;
    case QEvent::FocusOut:
        if (const card::Field* f = d->fieldOf.value(watched)) {
            // A menu or another window taking over is not leaving the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (!edit || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                break;
            if (IsAmount(f->rule)) {
                const QString formatted =
                    NormalizeAmountText(edit->text(), f->rule != card::KeyRule::SignedAmount);
                if (formatted != edit->text())
                    edit->setText(formatted);
            } else if (f->rule == card::KeyRule::Trimmed &&
                       TrimControl(edit->text()) != edit->text()) {
                edit->setText(TrimControl(edit->text()));
            }
        }
        break;
    default:
        break;
    }
    return MainScreen::eventFilter(watched, event);
}

void CardScreen::showEvent(QShowEvent* event) {
    MainScreen::showEvent(event);
    // Every real showing starts on a blank new card in the first section; a window manager
    // restoring the window is not one.
    if (!event->spontaneous())
        onShown();
}

void CardScreen::onShown() {
    clearCard();
    showSection(0);
    if (QWidget* first = saveFocusTarget())
        first->setFocus(Qt::OtherFocusReason);
}

bool CardScreen::refuseSave(const QString& message, QStringView focus) {
    ShowWarning(this, message);
    if (QWidget* widget = control(focus))
        widget->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace tavoredo
