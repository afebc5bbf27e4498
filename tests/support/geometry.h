#pragma once

// Where widgets sit on screen and how much text a box shows, for the checks that every control
// can be seen and read on a small display.
#include <QLineEdit>
#include <QRect>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

// The part of the widget's rectangle that its window shows, in window coordinates: clipped by
// every parent on the way up (a scroll area's viewport, a panel, the window itself).
inline QRect ShownRect(const QWidget* widget) {
    QRect shown(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        shown &= QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
        if (w->isWindow())
            break;
    }
    return shown;
}

inline bool WhollyShown(const QWidget* widget) {
    return widget->isVisible() && ShownRect(widget).size() == widget->size();
}

// The width in which the box lays out its text without scrolling it sideways: the style's
// contents rectangle, less the text margins and the two-pixel margin QLineEdit keeps on either
// side, and one pixel for the cursor after the last character.
inline int TextRoom(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, box)
                               .marginsRemoved(box->textMargins());
    constexpr int kLineEditMargin = 2;
    return contents.width() - 2 * kLineEditMargin - 1;
}
