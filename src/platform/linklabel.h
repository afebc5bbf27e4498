#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>

namespace tavoredo {

// An underlined text that acts like a web link: dark blue at rest, orange while the mouse
// button is held on it, back to dark blue on release; a click (press and release on it)
// emits activated(). A small picture beside it can be paired with addBuddy() and then
// reacts in the same way, so the text and its picture behave as one link.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    static inline const QColor kRestColor{0x00, 0x00, 0x8B};    // dark blue
    static inline const QColor kPressedColor{0xFF, 0xA5, 0x00}; // orange

    explicit LinkLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // The buddy gets the hand cursor and its presses and clicks count as the link's own.
    void addBuddy(QWidget* buddy);

    bool isPressed() const { return m_pressed; }
    QColor textColor() const;

Q_SIGNALS:
    void activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPressed(bool pressed);
    // Ends a press: dark blue again, and the action when the release fell on the widget.
    void finishPress(bool click);

    bool m_pressed = false;
    QList<QPointer<QWidget>> m_buddies;
};

} // namespace tavoredo
