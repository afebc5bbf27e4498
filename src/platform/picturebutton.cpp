/*
 * Draws an SVG picture and turns mouse and keyboard input into clicks. The event handlers only
 * keep the hover and pressed flags and ask for a repaint; paintEvent draws everything anew from
 * those flags, the caption and the stretch setting. A press by mouse or Space sets pressed_, and
 * the release clicks only if it is still set, so a leave or focus-out event in between cancels the
 * click. Enter bypasses that state.
 */
#include "platform/picturebutton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace tavoredo {

PictureButton::PictureButton(const QString& objectName, const QString& svgPath, QWidget* parent)
    : QWidget(parent), renderer_(new QSvgRenderer(svgPath, this)) {
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Tab reaches it; a click does not take the focus from the box being typed in.
    setFocusPolicy(Qt::TabFocus);
    // A picture that fails to load still gets a 48 x 48 hint, so the button keeps its place in a
    // layout although no picture is drawn.
    preferred_ = renderer_->isValid() ? renderer_->defaultSize() : QSize(48, 48);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PictureButton::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void PictureButton::setStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

void PictureButton::setPreferredSize(QSize size) {
    preferred_ = size;
    updateGeometry();
}

void PictureButton::setDecorative() {
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QSize PictureButton::sizeHint() const {
    return preferred_;
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF target = rect();
    // Largest size that keeps the proportions, then centred: a 200 x 100 picture in a 300 x 300
    // widget becomes 300 x 150, starting 75 below the top.
    if (renderer_->isValid() && !stretch_) {
        QSizeF size = renderer_->defaultSize();
        size.scale(target.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), size);
        target.moveCenter(QRectF(rect()).center());
    }
    // Caption, highlight and focus ring are all placed by target, so they sink with the picture.
    if (pressed_)
        target.translate(0, 1);
    if (renderer_->isValid())
        renderer_->render(&painter, target);
    if (!caption_.isEmpty()) {
        QFont font = this->font();
        // The caption grows with the picture: a height of 100 gives 28 points, and below about 32
        // the floor of 9 points holds.
        font.setPointSizeF(std::max(9.0, target.height() * 0.28));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0x1F, 0x3A, 0x5F));
        painter.drawText(target, Qt::AlignCenter, caption_);
    }
    if (hover_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, pressed_ ? 30 : 45));
        painter.drawRoundedRect(target, 6, 6);
    }
    if (hasFocus()) {
        // A dark ring with a white one inside, along the picture's edge: one of the two stands
        // out on any picture and any background.
        const QRectF ring = target.intersected(QRectF(rect()));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 2));
        painter.drawRoundedRect(ring.adjusted(1, 1, -1, -1), 6, 6);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRoundedRect(ring.adjusted(3, 3, -3, -3), 4, 4);
    }
}

void PictureButton::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
    Q_EMIT hovered();
}

void PictureButton::leaveEvent(QEvent*) {
    hover_ = false;
    pressed_ = false;
    update();
}

void PictureButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // With the focus gone, the release of a held Space goes elsewhere and could no longer lift the
    // button.
    pressed_ = false;
    update();
}

// Space presses on its release, as a push button does; Enter presses at once.
void PictureButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
        if (!event->isAutoRepeat()) {
            pressed_ = true;
            update();
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (!event->isAutoRepeat())
            Q_EMIT clicked();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PictureButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // A Space that went down before the focus arrived, or whose press was cancelled, must not
    // click on its release.
    if (!pressed_)
        return;
    pressed_ = false;
    update();
    Q_EMIT clicked();
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    // Cleared before the signal, so a slot that opens a dialog finds the button already up. A
    // release outside the rectangle lifts it without a click.
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace tavoredo
