#pragma once

#include <QString>
#include <QWidget>

class QSvgRenderer;

// A picture that reacts to a click, drawn from an SVG so it stays sharp at any scaling. It keeps
// the picture's proportions inside its rectangle, shows a hand cursor and lightens under the
// pointer. An optional caption is drawn on top (for banners whose text is a setting).
class PictureButton : public QWidget {
    Q_OBJECT
public:
    PictureButton(const QString& objectName, const QString& svgPath, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    // Fills the whole rectangle instead of keeping the proportions.
    void setStretch(bool stretch);
    void setPreferredSize(QSize size);
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();
    void hovered(); // the pointer entered: screens write the hint into their information bar

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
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
