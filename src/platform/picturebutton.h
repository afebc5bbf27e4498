#pragma once

#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace tavoredo {

// A picture that reacts to a click, drawn from an SVG so it stays sharp at any scaling. It keeps
// the picture's proportions inside its rectangle, shows a hand cursor and lightens under the
// pointer. An optional caption is drawn on top (for banners whose text is a setting). Tab
// reaches it, a frame shows while it has the focus, and Enter or Space press it.
class PictureButton : public QWidget {
    Q_OBJECT
public:
    PictureButton(const QString& objectName, const QString& svgPath, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    // Fills the whole rectangle instead of keeping the proportions.
    void setStretch(bool stretch);
    void setPreferredSize(QSize size);
    // A picture that only decorates: no hand cursor, no clicks, never the focus.
    void setDecorative();
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();
    void hovered(); // the pointer entered: screens write the hint into their information bar

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSvgRenderer* renderer_;
    QString caption_;
    QSize preferred_;
    bool stretch_ = false;
    bool hover_ = false;
    bool pressed_ = false;
};

} // namespace tavoredo
