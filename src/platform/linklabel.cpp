#include "platform/linklabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tavoredo {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont linkFont(QStringLiteral("Tahoma"));
    linkFont.setPointSize(14);
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab and started with Enter or Space, like any link.
    setFocusPolicy(Qt::TabFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setPressed(false);
}

void LinkLabel::addBuddy(QWidget* buddy) {
    if (!buddy)
        return;
    buddy->setCursor(Qt::PointingHandCursor);
    buddy->installEventFilter(this);
    m_buddies.append(buddy);
}

QColor LinkLabel::textColor() const {
    return palette().color(QPalette::WindowText);
}

void LinkLabel::setPressed(bool pressed) {
    m_pressed = pressed;
    QPalette colours = palette();
    const QColor colour = pressed ? kPressedColor : kRestColor;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::WindowText, colour);
        colours.setColor(group, QPalette::Text, colour);
    }
    setPalette(colours);
    update();
}

void LinkLabel::finishPress(bool click) {
    setPressed(false);
    if (click)
        Q_EMIT activated();
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    setPressed(true);
    event->accept();
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of a double click already acted; one file opens once.
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // Releasing away from the link cancels the click, as with any button.
    finishPress(rect().contains(event->position().toPoint()));
    event->accept();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        finishPress(true);
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    update();
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    update();
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

bool LinkLabel::eventFilter(QObject* watched, QEvent* event) {
    auto* buddy = qobject_cast<QWidget*>(watched);
    if (!buddy || !m_buddies.contains(buddy))
        return QLabel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // The first click of a double click already acted; one file opens once.
        return true;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        setPressed(true);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            break;
        finishPress(buddy->rect().contains(mouse->position().toPoint()));
        return true;
    }
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

} // namespace tavoredo
