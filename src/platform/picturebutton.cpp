#include "platform/picturebutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

PictureButton::PictureButton(const QString& objectName, const QString& svgPath, QWidget* parent)
    : QWidget(parent), renderer_(new QSvgRenderer(svgPath, this)) {
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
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

QSize PictureButton::sizeHint() const {
    return preferred_;
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF target = rect();
    if (renderer_->isValid() && !stretch_) {
        QSizeF size = renderer_->defaultSize();
        size.scale(target.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), size);
        target.moveCenter(QRectF(rect()).center());
    }
    if (pressed_)
        target.translate(0, 1);
    if (renderer_->isValid())
        renderer_->render(&painter, target);
    if (!caption_.isEmpty()) {
        QFont font = this->font();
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

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
