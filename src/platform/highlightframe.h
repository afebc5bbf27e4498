#pragma once

#include <QFrame>

class QLineEdit;
class QWidget;

namespace tavoredo {

// The yellow frame drawn around a text box while the box has the focus. It is a sibling of the
// box, kept out of any layout, follows the box's geometry and lets the mouse through.
class HighlightFrame : public QFrame {
    Q_OBJECT
public:
    // The box must already have a parent widget; the frame becomes its sibling.
    HighlightFrame(QWidget* box, const QString& objectName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QWidget* box_;
};

// Attaches a highlight frame named objectName (for instance "effPassword") to the box.
HighlightFrame* AttachHighlightFrame(QLineEdit* box, const QString& objectName);

} // namespace tavoredo
