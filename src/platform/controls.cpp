#include "platform/controls.h"

#include "platform/keyfilters.h"
#include "platform/picturebutton.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace tavoredo {

namespace {

class WheelWhenFocusedComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* event) override {
        // A wheel turned to scroll a form passing over a box must not change its value: ignored,
        // the event goes on to the parents, the scrolling form among them.
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        QComboBox::wheelEvent(event);
    }
};

// A word-wrapped line of help. A window's layout asks each wrapped label its height for a
// width many times while it is first laid out (every page of a stacked panel, every nesting
// level), and a label lays its text out afresh for each question; this one remembers the last
// few answers for as long as what they depend on stays the same.
class WrappedLine final : public QLabel {
public:
    WrappedLine(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

    int heightForWidth(int width) const override {
        const Key key{text(),   font(),   contentsMargins(), frameWidth(),
                      margin(), indent(), alignment()};
        if (!(key == key_)) {
            key_ = key;
            cached_ = 0;
        }
        for (int i = 0; i < cached_; ++i)
            if (widths_[std::size_t(i)] == width)
                return heights_[std::size_t(i)];
        const int height = QLabel::heightForWidth(width);
        const std::size_t slot = std::size_t(next_);
        widths_[slot] = width;
        heights_[slot] = height;
        next_ = (next_ + 1) % int(widths_.size());
        cached_ = std::min(cached_ + 1, int(widths_.size()));
        return height;
    }

protected:
    void changeEvent(QEvent* event) override {
        // A style sheet or style may change what the text takes around it.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            cached_ = 0;
        QLabel::changeEvent(event);
    }

private:
    struct Key {
        QString text;
        QFont font;
        QMargins contents;
        int frame = -1;
        int margin = -1;
        int indent = -1;
        Qt::Alignment alignment;
        bool operator==(const Key& other) const {
            return text == other.text && font == other.font && contents == other.contents &&
                   frame == other.frame && margin == other.margin && indent == other.indent &&
                   alignment == other.alignment;
        }
    };
    mutable Key key_;
    mutable std::array<int, 8> widths_{};
    mutable std::array<int, 8> heights_{};
    mutable int cached_ = 0;
    mutable int next_ = 0;
};

} // namespace

QLabel* NamedLabel(const QString& text, QWidget* parent, const QString& name) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

void AddHelpLines(QBoxLayout* layout, std::initializer_list<QString> texts, QWidget* parent) {
    for (const QString& text : texts)
        layout->addWidget(new WrappedLine(text, parent));
}

QPushButton* DialogButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    PressOnEnter(button);
    button->setMinimumWidth(104);
    return button;
}

QComboBox* ChoiceBox(QWidget* parent, bool editable) {
    auto* box = new WheelWhenFocusedComboBox(parent);
    // A combo box's own policy, wheel focus, would hand it the focus when the wheel passes over
    // it, and the wheel would then change it after all.
    box->setFocusPolicy(Qt::StrongFocus);
    box->setEditable(editable);
    if (editable) {
        box->setInsertPolicy(QComboBox::NoInsert);
        // The completer an editable combo box gets would write on, selected, the rest of the
        // first item that starts with what is typed, and Tab or Enter would keep it: "Casa"
        // would be stored as "Casa condominiale", "R" in a province as "RA".
        box->setCompleter(nullptr);
    }
    return box;
}

PictureButton* FixedPicture(const QString& name, const QString& file, QSize size, QWidget* parent) {
    auto* button = new PictureButton(name, file, parent);
    button->setPreferredSize(size);
    button->setFixedSize(size);
    return button;
}

void PreparePage(QStackedWidget* stack, QWidget* page) {
    QWidget* shown = stack->currentWidget();
    if (!shown || page == shown)
        return;
    page->ensurePolished();
    page->setGeometry(shown->geometry());
    if (QLayout* layout = page->layout())
        layout->activate();
}

void FitToScreen(QWidget* window, QSize preferred, QSize minimum) {
    QSize size = preferred;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    window->setMinimumSize(minimum);
    window->resize(size.expandedTo(minimum));
}

int TitleBarWidth(const QWidget* window) {
    // An icon at the left, and minimise, maximise and close at the right, as most desktops draw
    // them; a window that shows fewer buttons gets a little room to spare.
    constexpr int kIconAndButtons = 120;
    int widest = 0;
    for (QFont font : {QApplication::font("QMdiSubWindowTitleBar"), window->font()}) {
        font.setBold(true);
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(window->windowTitle()));
    }
    return widest + kIconAndButtons;
}

void KeepTitleWhole(QWidget* window) {
    const int width = TitleBarWidth(window);
    auto* box = qobject_cast<QVBoxLayout*>(window->layout());
    if (box && box->sizeConstraint() == QLayout::SetFixedSize) {
        const QMargins margins = box->contentsMargins() + window->contentsMargins();
        box->addStrut(width - margins.left() - margins.right());
        return;
    }
    window->setMinimumWidth(std::max(window->minimumWidth(), width));
    if (window->width() < width)
        window->resize(width, window->height());
}

} // namespace tavoredo
