#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;
class QPrinter;

namespace tavoredo {

// One point of the income series: a month's value, its name and its colour.
struct ChartPoint {
    double value = 0.0;
    QString label;
    QColor color;
};

enum class ChartKind {
    Bars, // three-dimensional bars on a floor with a back wall and a depth axis
    Pie,  // a three-dimensional pie: a disc with its side walls showing
};

// The texts the chart always shows.
struct ChartTexts {
    QString title = QStringLiteral("Statistiche incassi annuali");
    QString foot = QStringLiteral("Tutti gli importi sono arrotondati all'euro");
    QString legendTitle = QStringLiteral("Incassi:");
};

// Where the chart put its value marks, for checks that they stay apart and inside the drawing.
struct ChartMarks {
    QRectF title;
    QList<QRectF> marks; // one for each point that shows a mark, in point order
};

// Draws the whole chart (title, plot, value marks, legend, foot) inside rect, in the painter's
// current units. The screen and the printer both draw through it: sizes follow rect, so the same
// chart reads alike in a window and on a page. Returns where the title and the marks went.
ChartMarks PaintIncomeChart(QPainter& painter, const QRectF& rect, const QList<ChartPoint>& points,
                            ChartKind kind, const ChartTexts& texts = {});

// The chart control: one series of points shown as 3D bars or a 3D pie, in an oblique
// ("orthogonal") projection. Changing the kind keeps the points.
class IncomeChart : public QWidget {
    Q_OBJECT
public:
    explicit IncomeChart(QWidget* parent = nullptr);

    void clear();
    void addPoint(double value, const QString& label, const QColor& color);
    const QList<ChartPoint>& points() const { return points_; }

    ChartKind kind() const { return kind_; }
    void setKind(ChartKind kind);

    // The title over the chart, on screen and on paper.
    const QString& title() const { return texts_.title; }
    void setTitle(const QString& title);

    // Prints the chart on a printer that is already set up: one page for each copy, each
    // holding the chart as the screen shows it, filling the page inside its margins. False when
    // the printer could not be used.
    bool print(QPrinter& printer, int copies) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ChartPoint> points_;
    ChartKind kind_ = ChartKind::Bars;
    ChartTexts texts_;
};

} // namespace tavoredo
