#include "platform/keyfilters.h"

#include "common/helpers.h"
#include "storage/windows1252.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QStringList>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace tavoredo {

namespace {
class DigitFilter final : public QObject {
public:
    DigitFilter(QObject* parent, bool allowComma, bool allowMinus)
        : QObject(parent), allowComma_(allowComma), allowMinus_(allowMinus) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
        }
        // Shortcuts (copy, paste, select all) and keys that type nothing pass.
        const QString text = key->text();
        if (text.isEmpty() || (key->modifiers() & Qt::ControlModifier))
            return false;
        // Only a visible character other than a digit (or the allowed comma) is dropped;
        // control characters such as Escape reach the box and its window as usual.
        for (const QChar c : text) {
            const bool visible = c.unicode() >= u' ' && c.unicode() != 0x7F;
            const bool digit = c >= u'0' && c <= u'9';
            if (visible && !digit && !(allowComma_ && c == u',') && !(allowMinus_ && c == u'-'))
                return true; // dropped
        }
        return false;
    }

private:
    bool allowComma_;
    bool allowMinus_;
};

// A text holding a character the rule does not allow is refused whole, so a paste of "12.50"
// into a digits box changes nothing rather than becoming 1250. Text set by the program (a
// stored record) is shown as it is: QLineEdit does not undo setText on an invalid text.
class RuleValidator final : public QValidator {
public:
    RuleValidator(QObject* parent, bool allowComma, bool allowMinus)
        : QValidator(parent), allowComma_(allowComma), allowMinus_(allowMinus) {}

    State validate(QString& input, int&) const override {
        for (const QChar c : input) {
            if (!((c >= u'0' && c <= u'9') || (allowComma_ && c == u',') ||
                  (allowMinus_ && c == u'-')))
                return Invalid;
        }
        return Acceptable;
    }

private:
    bool allowComma_;
    bool allowMinus_;
};

class EnterFilter final : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!IsEnterKey(key))
            return false;
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};
} // namespace

void AllowDigitsOnly(QLineEdit* box, bool allowComma, bool allowMinus) {
    box->installEventFilter(new DigitFilter(box, allowComma, allowMinus));
}

void SetTextRule(QLineEdit* box, TextRule rule) {
    if (rule == TextRule::UpperCase) {
        // Only what the user types or pastes; a stored record is shown as it was stored.
        QObject::connect(box, &QLineEdit::textEdited, box, [box] { TidyUpperCase(box); });
        return;
    }
    box->setValidator(
        new RuleValidator(box, rule != TextRule::Digits, rule == TextRule::SignedAmount));
}

void OnEnter(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new EnterFilter(widget, std::move(action)));
}

void PressOnEnter(QAbstractButton* button) {
    OnEnter(button, [button] { button->click(); });
}

QString KeyName(QKeyCombination key) {
    using namespace Qt::StringLiterals;
    static const std::pair<QString, QString> kItalian[] = {
        {u"Shift"_s, u"Maiusc"_s}, {u"PgUp"_s, u"PgSu"_s},    {u"PgDown"_s, u"PgGiù"_s},
        {u"End"_s, u"Fine"_s},     {u"Return"_s, u"Invio"_s}, {u"Left"_s, u"←"_s},
        {u"Right"_s, u"→"_s},
    };
    QStringList parts = QKeySequence(key).toString(QKeySequence::PortableText).split(u'+');
    for (QString& part : parts)
        for (const auto& [english, italian] : kItalian)
            if (part == english)
                part = italian;
    return parts.join(u'+');
}

void BindKey(QAbstractButton* button, QKeyCombination key) {
    auto* shortcut = new QShortcut(QKeySequence(key), button);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    const QString tip = button->toolTip().isEmpty() ? button->text() : button->toolTip();
    button->setToolTip(tip + QStringLiteral(" (") + KeyName(key) + QLatin1Char(')'));
}

void TidyUpperCase(QLineEdit* box) {
    const QString text = box->text();
    const QString tidy = UpperAsciiLetters(TrimControl(text));
    if (tidy == text)
        return;
    qsizetype leading = 0;
    while (leading < text.size() && text.at(leading).unicode() <= u' ')
        ++leading;
    const qsizetype cursor = std::clamp<qsizetype>(box->cursorPosition() - leading, 0, tidy.size());
    box->setText(tidy);
    box->setCursorPosition(int(cursor));
}

} // namespace tavoredo
