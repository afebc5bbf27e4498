#include "platform/highlightframe.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPen>

namespace tavoredo {

namespace {
constexpr int kMargin = 2; // the frame's width, drawn just outside the box
}

HighlightFrame::HighlightFrame(QWidget* box, const QString& objectName)
    : QFrame(box->parentWidget()), box_(box) {
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    follow();
    stackUnder(box);
    setVisible(box->hasFocus() && box->isVisible());
    box->installEventFilter(this);
}

bool HighlightFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            follow();
            show();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            follow();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// A gold border with round corners, painted here rather than by a style sheet: every card and
// the login window have one, and a style sheet would bring the style-sheet machinery into the
// start-up.
void HighlightFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0xD7, 0x00), kMargin));
    painter.setBrush(Qt::NoBrush);
    const qreal half = kMargin / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 3, 3);
}

void HighlightFrame::follow() {
    setGeometry(box_->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

HighlightFrame* AttachHighlightFrame(QLineEdit* box, const QString& objectName) {
    return new HighlightFrame(box, objectName);
}

} // namespace tavoredo
