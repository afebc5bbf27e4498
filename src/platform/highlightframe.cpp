#include "platform/highlightframe.h"

#include <QEvent>
#include <QLineEdit>

namespace tavoredo {

namespace {
constexpr int kMargin = 2; // the frame's width, drawn just outside the box
}

HighlightFrame::HighlightFrame(QWidget* box, const QString& objectName)
    : QFrame(box->parentWidget()), box_(box) {
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("HighlightFrame { border: %1px solid #FFD700; border-radius: 3px;"
                                 " background: transparent; }")
                      .arg(kMargin));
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

void HighlightFrame::follow() {
    setGeometry(box_->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

HighlightFrame* AttachHighlightFrame(QLineEdit* box, const QString& objectName) {
    return new HighlightFrame(box, objectName);
}

} // namespace tavoredo
