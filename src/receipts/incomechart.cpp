#include "receipts/incomechart.h"

#include "common/helpers.h"
#include "platform/reportpdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
// Sizes below are pixels of a chart about 900 x 520; larger or smaller charts scale them.
constexpr qreal kBaseWidth = 900.0;
constexpr qreal kBaseHeight = 520.0;
constexpr qreal kTitlePx = 20.0;
constexpr qreal kFootPx = 13.0;
constexpr qreal kTextPx = 12.0;
constexpr qreal kAxisPx = 11.0;
// The logical width of a printed page: near a maximised window's, so the page reads like the
// screen.
constexpr qreal kPrintWidth = 1100.0;
constexpr double kPi = std::numbers::pi;

const QColor kTitleColor(0xD0, 0x44, 0x98);
const QColor kFootColor(0x72, 0x94, 0xF9);
const QColor kInk(0x2B, 0x3A, 0x4A);
const QColor kEdge(0x30, 0x30, 0x30, 150);
const QColor kMarkFill(0xFF, 0xFF, 0xE1);
const QColor kMarkEdge(0x80, 0x80, 0x80);
const QColor kBackWall(0xF7, 0xF9, 0xFC);
const QColor kSideWall(0xE6, 0xEB, 0xF2);
const QColor kFloor(0xD9, 0xDF, 0xE8);
const QColor kGrid(0xC3, 0xCC, 0xD8);

QFont chartFont(qreal px, bool bold) {
    QFont font(u"Verdana"_s);
    font.setPixelSize(std::max(1, qRound(px)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString valueText(double value) {
    return FormatNumber(value);
}

// A round step for about `ticks` divisions of span: 1, 2 or 5 times a power of ten.
double niceStep(double span, int ticks) {
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw)
            return m * power;
    }
    return 10.0 * power;
}

// The value marks: a pale box with the value, kept off each other.
struct Mark {
    QString text;
    QRectF box;
    QPointF anchor; // where its leader line starts on the point's shape
    int point = 0;
};

QSizeF markSize(const QFontMetricsF& metrics, const QString& text, qreal s) {
    return {metrics.horizontalAdvance(text) + 10.0 * s, metrics.height() + 4.0 * s};
}

void paintMark(QPainter& painter, const Mark& mark, const QFont& font, qreal s) {
    QPointF end(std::clamp(mark.anchor.x(), mark.box.left(), mark.box.right()),
                mark.anchor.y() < mark.box.top() ? mark.box.top() : mark.box.bottom());
    if (mark.anchor.y() >= mark.box.top() && mark.anchor.y() <= mark.box.bottom())
        end = {mark.anchor.x() < mark.box.left() ? mark.box.left() : mark.box.right(),
               mark.box.center().y()};
    painter.setPen(QPen(kMarkEdge, 1.0 * s));
    painter.drawLine(mark.anchor, end);
    painter.setBrush(kMarkFill);
    painter.drawRect(mark.box);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(mark.box, Qt::AlignCenter, mark.text);
}

struct Frame {
    QRectF title;
    QRectF plot;
};

// Background, title, legend and foot; gives back the room left for the plot.
Frame paintFrame(QPainter& painter, const QRectF& rect, const QList<ChartPoint>& points,
                 const ChartTexts& texts, qreal s) {
    QLinearGradient background(rect.topLeft(), rect.bottomLeft());
    background.setColorAt(0.0, Qt::white);
    background.setColorAt(1.0, QColor(0xEC, 0xF0, 0xF6));
    painter.setPen(QPen(QColor(0xB8, 0xC2, 0xCE), 1.0 * s));
    painter.setBrush(background);
    painter.drawRect(rect.adjusted(0.5 * s, 0.5 * s, -0.5 * s, -0.5 * s));

    const qreal margin = 10.0 * s;
    const QRectF inner = rect.adjusted(margin, margin * 0.8, -margin, -margin * 0.6);

    const QFont titleFont = chartFont(kTitlePx * s, true);
    const QFontMetricsF titleMetrics(titleFont);
    const QRectF titleBox(inner.left(), inner.top(), inner.width(), titleMetrics.height());
    painter.setFont(titleFont);
    painter.setPen(kTitleColor);
    painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignTop, texts.title);
    const qreal titleWidth = std::min(titleMetrics.horizontalAdvance(texts.title), inner.width());
    const QRectF titleUsed(titleBox.center().x() - titleWidth / 2, titleBox.top(), titleWidth,
                           titleBox.height());

    const QFont footFont = chartFont(kFootPx * s, true);
    const QFontMetricsF footMetrics(footFont);
    const QRectF footBox(inner.left(), inner.bottom() - footMetrics.height(), inner.width(),
                         footMetrics.height());
    painter.setFont(footFont);
    painter.setPen(kFootColor);
    painter.drawText(footBox, Qt::AlignHCenter | Qt::AlignBottom, texts.foot);

    // The legend: its title, then a coloured square and the name of each point, in rows that
    // fill the width and are centred.
    const QFont legendFont = chartFont(kTextPx * s, false);
    const QFont legendTitleFont = chartFont(kTextPx * s, true);
    const QFontMetricsF legendMetrics(legendFont);
    const QFontMetricsF legendTitleMetrics(legendTitleFont);
    const qreal square = legendMetrics.ascent() * 0.85;
    const qreal gap = 6.0 * s;
    const qreal spacing = 16.0 * s;
    struct Item {
        qreal width;
        int point; // -1: the legend's title
    };
    QList<QList<Item>> rows(1);
    QList<qreal> rowWidths(1, 0.0);
    const qreal available = inner.width() - 2 * margin;
    auto place = [&](qreal width, int point) {
        qreal& used = rowWidths.last();
        const qreal needed = (rows.last().isEmpty() ? 0.0 : spacing) + width;
        if (!rows.last().isEmpty() && used + needed > available) {
            rows.append(QList<Item>());
            rowWidths.append(0.0);
        }
        rowWidths.last() += (rows.last().isEmpty() ? 0.0 : spacing) + width;
        rows.last().append({width, point});
    };
    place(legendTitleMetrics.horizontalAdvance(texts.legendTitle), -1);
    for (int i = 0; i < points.size(); ++i)
        place(square + gap + legendMetrics.horizontalAdvance(points[i].label), i);
    const qreal rowHeight = legendMetrics.height() + 4.0 * s;
    const qreal legendHeight = rowHeight * rows.size() + 8.0 * s;
    const QRectF legendBox(inner.left(), footBox.top() - 6.0 * s - legendHeight, inner.width(),
                           legendHeight);
    painter.setPen(QPen(QColor(0xC8, 0xD0, 0xDA), 1.0 * s));
    painter.setBrush(QColor(255, 255, 255, 200));
    const qreal widest = *std::max_element(rowWidths.cbegin(), rowWidths.cend());
    painter.drawRoundedRect(QRectF(legendBox.center().x() - widest / 2 - margin, legendBox.top(),
                                   widest + 2 * margin, legendBox.height()),
                            4.0 * s, 4.0 * s);
    for (int r = 0; r < rows.size(); ++r) {
        qreal x = legendBox.center().x() - rowWidths[r] / 2;
        const qreal top = legendBox.top() + 4.0 * s + r * rowHeight;
        const QRectF line(0, top, 0, rowHeight);
        for (const Item& item : rows[r]) {
            if (item.point < 0) {
                painter.setFont(legendTitleFont);
                painter.setPen(kInk);
                painter.drawText(QRectF(x, line.top(), item.width, line.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, texts.legendTitle);
            } else {
                const ChartPoint& point = points[item.point];
                painter.setPen(QPen(kEdge, 1.0 * s));
                painter.setBrush(point.color);
                painter.drawRect(QRectF(x, line.center().y() - square / 2, square, square));
                painter.setFont(legendFont);
                painter.setPen(kInk);
                painter.drawText(QRectF(x + square + gap, line.top(), item.width, line.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, point.label);
            }
            x += item.width + spacing;
        }
    }

    const QRectF plot(inner.left(), titleBox.bottom() + 8.0 * s, inner.width(),
                      legendBox.top() - 8.0 * s - (titleBox.bottom() + 8.0 * s));
    return {titleUsed, plot};
}

// Moves each mark up until it clears every mark placed before it, highest marks first.
void separateUpwards(QList<Mark>& marks, qreal gap) {
    QList<int> order;
    for (int i = 0; i < marks.size(); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return marks[a].box.top() < marks[b].box.top(); });
    QList<QRectF> placed;
    for (int i : order) {
        QRectF& box = marks[i].box;
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF& other : placed) {
                if (box.intersects(other.adjusted(-gap, -gap, gap, gap))) {
                    box.moveBottom(other.top() - gap);
                    moved = true;
                }
            }
        }
        placed.append(box);
    }
}

// Bars: a box with a back wall, a left wall and a floor; one bar for each point, with front,
// side and top faces, seen from the front, a little from the right and above.
ChartMarks paintBars(QPainter& painter, const Frame& frame, const QList<ChartPoint>& points,
                     qreal s) {
    const QRectF plot = frame.plot;
    const QFont axisFont = chartFont(kAxisPx * s, false);
    const QFontMetricsF axisMetrics(axisFont);
    const QFont markFont = chartFont(kTextPx * s, false);
    const QFontMetricsF markMetrics(markFont);

    double low = 0.0;
    double high = 0.0;
    for (const ChartPoint& p : points) {
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    double step = 0.0;
    if (high - low <= 0.0) {
        high = 100.0;
        step = 20.0;
    } else {
        step = niceStep(high - low, 5);
        high = std::ceil(high / step - 1e-9) * step;
        low = std::floor(low / step + 1e-9) * step;
    }
    QStringList tickTexts;
    qreal labelWidth = 0.0;
    for (double v = low; v <= high + step / 2; v += step) {
        tickTexts << valueText(std::abs(v) < step / 1e6 ? 0.0 : v);
        labelWidth = std::max(labelWidth, axisMetrics.horizontalAdvance(tickTexts.last()));
    }

    const int n = int(points.size());
    qreal monthWidth = 0.0;
    for (const ChartPoint& p : points)
        monthWidth = std::max(monthWidth, axisMetrics.horizontalAdvance(p.label));

    const qreal depth = std::clamp(plot.width() * 0.03, 8.0 * s, 32.0 * s);
    const qreal dx = depth;
    const qreal dy = depth * 0.8;
    const qreal left = plot.left() + labelWidth + 10.0 * s;
    const qreal right = plot.right() - dx - 4.0 * s;
    const qreal slot = (right - left) / std::max(1, n);
    const bool stagger = monthWidth > slot * 0.96;
    const qreal monthsHeight = axisMetrics.height() * (stagger ? 2 : 1) + 6.0 * s;
    const qreal bottom = plot.bottom() - monthsHeight;

    // The marks of the tallest bars may need room above them: the scale shrinks until every
    // mark, lifted clear of its neighbours, stays under the title.
    const qreal limit = plot.top();
    qreal reserve = markMetrics.height() + 14.0 * s;
    QList<Mark> marks;
    qreal top = 0.0;
    auto yOf = [&](double v) { return bottom - (v - low) / (high - low) * (bottom - top); };
    const qreal z0 = 0.2;
    const qreal z1 = 0.8;
    const qreal barWidth = slot * 0.58;
    auto xOf = [&](int i) { return left + slot * i + (slot - barWidth) / 2; };
    auto placeMarks = [&] {
        top = plot.top() + dy + reserve;
        marks.clear();
        for (int i = 0; i < n; ++i) {
            const qreal upper = std::min(yOf(points[i].value), yOf(0.0));
            const QPointF anchor(xOf(i) + barWidth / 2 + (z0 + z1) / 2 * dx,
                                 upper - (z0 + z1) / 2 * dy);
            Mark mark{valueText(points[i].value), {}, anchor, i};
            const QSizeF size = markSize(markMetrics, mark.text, s);
            QRectF box(anchor.x() - size.width() / 2, anchor.y() - 8.0 * s - size.height(),
                       size.width(), size.height());
            box.moveLeft(std::clamp(box.left(), plot.left(), plot.right() - box.width()));
            mark.box = box;
            marks.append(mark);
        }
        separateUpwards(marks, 2.0 * s);
    };
    const qreal lowestTop = bottom - 20.0 * s - dy - plot.top(); // the bars keep some height
    for (int attempt = 0; attempt < 12; ++attempt) {
        placeMarks();
        qreal highest = limit;
        for (const Mark& m : marks)
            highest = std::min(highest, m.box.top());
        if (highest >= limit - 0.01)
            break;
        reserve += limit - highest + 1.0 * s;
        if (reserve >= lowestTop) {
            reserve = lowestTop;
            placeMarks();
            break;
        }
    }

    auto project = [&](qreal x, qreal y, qreal z) { return QPointF(x + z * dx, y - z * dy); };
    // Walls and floor.
    painter.setPen(QPen(QColor(0x9A, 0xA6, 0xB4), 1.0 * s));
    painter.setBrush(kBackWall);
    painter.drawRect(QRectF(project(left, top, 1), project(right, bottom, 1)));
    painter.setBrush(kSideWall);
    painter.drawPolygon(QPolygonF({project(left, top, 0), project(left, top, 1),
                                   project(left, bottom, 1), project(left, bottom, 0)}));
    painter.setBrush(kFloor);
    painter.drawPolygon(QPolygonF({project(left, bottom, 0), project(left, bottom, 1),
                                   project(right, bottom, 1), project(right, bottom, 0)}));
    // Grid lines on the walls, and the scale beside the left wall.
    painter.setFont(axisFont);
    int tick = 0;
    for (double v = low; v <= high + step / 2; v += step, ++tick) {
        const qreal y = yOf(v);
        const bool zero = std::abs(v) < step / 1e6;
        painter.setPen(QPen(zero && low < 0 ? QColor(0x70, 0x7C, 0x8A) : kGrid, 1.0 * s,
                            zero ? Qt::SolidLine : Qt::DashLine));
        if (v > low + step / 2 || zero) {
            painter.drawLine(project(left, y, 0), project(left, y, 1));
            painter.drawLine(project(left, y, 1), project(right, y, 1));
        }
        painter.setPen(kInk);
        painter.drawText(
            QRectF(plot.left(), y - axisMetrics.height() / 2, labelWidth, axisMetrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, tickTexts.value(tick));
    }
    // The depth axis and the front edge of the floor.
    painter.setPen(QPen(QColor(0x70, 0x7C, 0x8A), 1.2 * s));
    painter.drawLine(project(left, bottom, 0), project(right, bottom, 0));
    painter.drawLine(project(left, top, 0), project(left, bottom, 0));
    painter.drawLine(project(right, bottom, 0), project(right, bottom, 1));

    // The bars, from the back of the picture to the front (left to right does it: each bar's
    // side face goes right and up into the gap before the next bar).
    const qreal zero = yOf(0.0);
    for (int i = 0; i < n; ++i) {
        const QColor color = points[i].color;
        const qreal x0 = xOf(i);
        const qreal x1 = x0 + barWidth;
        const qreal y = yOf(points[i].value);
        const qreal upper = std::min(y, zero);
        const qreal lower = std::max(y, zero);
        painter.setPen(QPen(kEdge, 1.0 * s));
        painter.setBrush(color.darker(135));
        painter.drawPolygon(QPolygonF({project(x1, upper, z0), project(x1, upper, z1),
                                       project(x1, lower, z1), project(x1, lower, z0)}));
        painter.setBrush(color.lighter(118));
        painter.drawPolygon(QPolygonF({project(x0, upper, z0), project(x0, upper, z1),
                                       project(x1, upper, z1), project(x1, upper, z0)}));
        QLinearGradient front(project(x0, 0, z0), project(x1, 0, z0));
        front.setColorAt(0.0, color);
        front.setColorAt(1.0, color.darker(112));
        painter.setBrush(front);
        painter.drawRect(QRectF(project(x0, upper, z0), project(x1, lower, z0)));
    }

    // The months under the bars.
    painter.setFont(axisFont);
    painter.setPen(kInk);
    for (int i = 0; i < n; ++i) {
        const qreal centre = xOf(i) + barWidth / 2;
        const qreal row = stagger && i % 2 == 1 ? axisMetrics.height() : 0.0;
        painter.drawText(
            QRectF(centre - slot, bottom + 4.0 * s + row, 2 * slot, axisMetrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, points[i].label);
    }

    ChartMarks out{frame.title, {}};
    for (const Mark& m : marks) {
        paintMark(painter, m, markFont, s);
        out.marks.append(m.box);
    }
    return out;
}

// Pie: the slices on the top face of a disc, clockwise from twelve o'clock, and below them the
// disc's side wall where it faces the viewer. Points of no value have no slice and no mark.
ChartMarks paintPie(QPainter& painter, const Frame& frame, const QList<ChartPoint>& points,
                    qreal s) {
    const QRectF plot = frame.plot;
    const QFont markFont = chartFont(kTextPx * s, false);
    const QFontMetricsF markMetrics(markFont);

    double total = 0.0;
    qreal widestMark = 0.0;
    for (const ChartPoint& p : points) {
        if (p.value > 0) {
            total += p.value;
            widestMark = std::max(widestMark, markSize(markMetrics, valueText(p.value), s).width());
        }
    }
    const qreal lead = 18.0 * s;
    const qreal markHeight = markSize(markMetrics, u"0"_s, s).height();
    constexpr qreal kTilt = 0.55; // the disc seen from above at an angle: its height / width
    const qreal rxByWidth = (plot.width() - 2 * (widestMark + lead + 6.0 * s)) / 2;
    const qreal rxByHeight = (plot.height() - 2 * (markHeight / 2 + lead)) / (2 * kTilt + 0.12);
    const qreal rx = std::max(10.0 * s, std::min(rxByWidth, rxByHeight));
    const qreal ry = rx * kTilt;
    const qreal thickness = rx * 0.12;
    const QPointF centre(plot.center().x(), plot.center().y() - thickness / 2);
    const QRectF topFace(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    const QRectF bottomFace = topFace.translated(0, thickness);
    auto at = [&](double degrees, qreal down) {
        const double a = degrees * kPi / 180.0;
        return QPointF(centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a) + down);
    };

    painter.setPen(QPen(kEdge, 1.0 * s));
    if (total <= 0.0) {
        // Nothing to share out: the empty disc.
        painter.setBrush(QColor(0xD0, 0xD6, 0xDE));
        QPainterPath wall;
        wall.moveTo(at(180, 0));
        wall.arcTo(topFace, 180, 180);
        wall.lineTo(at(0, thickness));
        wall.arcTo(bottomFace, 0, -180);
        wall.closeSubpath();
        painter.drawPath(wall);
        painter.setBrush(QColor(0xF2, 0xF4, 0xF7));
        painter.drawEllipse(topFace);
        return {frame.title, {}};
    }

    struct Slice {
        int point;
        double from; // degrees, counter-clockwise from three o'clock; from > to
        double to;
    };
    QList<Slice> slices;
    double angle = 90.0;
    for (int i = 0; i < points.size(); ++i) {
        if (points[i].value <= 0)
            continue;
        const double sweep = points[i].value / total * 360.0;
        slices.append({i, angle, angle - sweep});
        angle -= sweep;
    }

    // Side walls: the parts of each slice's rim between 180 and 360 degrees face the viewer.
    for (const Slice& slice : slices) {
        for (double base : {-360.0, 0.0}) {
            const double lo = std::max(slice.to, base + 180.0);
            const double hi = std::min(slice.from, base + 360.0);
            if (hi - lo <= 0.01)
                continue;
            QPainterPath wall;
            wall.moveTo(at(lo, 0));
            wall.arcTo(topFace, lo, hi - lo);
            wall.lineTo(at(hi, thickness));
            wall.arcTo(bottomFace, hi, -(hi - lo));
            wall.closeSubpath();
            const QColor color = points[slice.point].color;
            QLinearGradient shade(topFace.left(), 0, topFace.right(), 0);
            shade.setColorAt(0.0, color.darker(150));
            shade.setColorAt(0.5, color.darker(118));
            shade.setColorAt(1.0, color.darker(150));
            painter.setBrush(shade);
            painter.drawPath(wall);
        }
    }
    for (const Slice& slice : slices) {
        QPainterPath face;
        face.moveTo(centre);
        face.arcTo(topFace, slice.from, slice.to - slice.from);
        face.closeSubpath();
        painter.setBrush(points[slice.point].color);
        painter.drawPath(face);
    }

    // Marks outside the rim along each slice's middle, kept apart on each side of the pie.
    QList<Mark> left;
    QList<Mark> right;
    for (const Slice& slice : slices) {
        const double middle = (slice.from + slice.to) / 2;
        const double a = middle * kPi / 180.0;
        const bool front = std::sin(a) < 0;
        const QPointF anchor = at(middle, front ? thickness / 2 : 0.0);
        const QPointF outer(centre.x() + (rx + lead) * std::cos(a),
                            centre.y() - (ry + lead) * std::sin(a) + (front ? thickness : 0.0));
        Mark mark{valueText(points[slice.point].value), {}, anchor, slice.point};
        const QSizeF size = markSize(markMetrics, mark.text, s);
        const bool onRight = std::cos(a) >= 0;
        mark.box = QRectF(onRight ? outer.x() : outer.x() - size.width(),
                          outer.y() - size.height() / 2, size.width(), size.height());
        (onRight ? right : left).append(mark);
    }
    // How far the disc (top face, wall, bottom rim) reaches sideways between two heights.
    auto discHalfWidth = [&](qreal top, qreal bottom) -> qreal {
        const qreal wallTop = centre.y();
        const qreal wallBottom = centre.y() + thickness;
        qreal y = 0;
        if (bottom >= wallTop && top <= wallBottom)
            return rx;
        if (bottom < wallTop)
            y = (wallTop - bottom) / ry;
        else
            y = (top - wallBottom) / ry;
        return y >= 1.0 ? 0.0 : rx * std::sqrt(1.0 - y * y);
    };
    const qreal gap = 2.0 * s;
    for (QList<Mark>* side : {&left, &right}) {
        QList<Mark>& list = *side;
        std::stable_sort(list.begin(), list.end(),
                         [](const Mark& a, const Mark& b) { return a.box.top() < b.box.top(); });
        for (int i = 0; i < list.size(); ++i) {
            qreal minTop = plot.top();
            if (i > 0)
                minTop = list[i - 1].box.bottom() + gap;
            if (list[i].box.top() < minTop)
                list[i].box.moveTop(minTop);
        }
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            qreal maxBottom = plot.bottom();
            if (i + 1 < list.size())
                maxBottom = list[i + 1].box.top() - gap;
            if (list[i].box.bottom() > maxBottom)
                list[i].box.moveBottom(maxBottom);
        }
        // Marks pushed along the rim onto the disc move out sideways until they clear it.
        for (Mark& mark : list) {
            const qreal halfWidth = discHalfWidth(mark.box.top(), mark.box.bottom());
            if (side == &right)
                mark.box.moveLeft(std::max(mark.box.left(), centre.x() + halfWidth + 2 * gap));
            else
                mark.box.moveRight(std::min(mark.box.right(), centre.x() - halfWidth - 2 * gap));
        }
    }
    QList<Mark> all = left + right;
    std::sort(all.begin(), all.end(),
              [](const Mark& a, const Mark& b) { return a.point < b.point; });
    ChartMarks out{frame.title, {}};
    for (const Mark& m : all) {
        paintMark(painter, m, markFont, s);
        out.marks.append(m.box);
    }
    return out;
}
} // namespace

ChartMarks PaintIncomeChart(QPainter& painter, const QRectF& rect, const QList<ChartPoint>& points,
                            ChartKind kind, const ChartTexts& texts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal s =
        std::clamp(std::min(rect.width() / kBaseWidth, rect.height() / kBaseHeight), 0.6, 2.5);
    const Frame frame = paintFrame(painter, rect, points, texts, s);
    ChartMarks marks = kind == ChartKind::Bars ? paintBars(painter, frame, points, s)
                                               : paintPie(painter, frame, points, s);
    painter.restore();
    return marks;
}

IncomeChart::IncomeChart(QWidget* parent) : QWidget(parent) {
    setObjectName(u"ChartStats"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
}

void IncomeChart::clear() {
    points_.clear();
    update();
}

void IncomeChart::addPoint(double value, const QString& label, const QColor& color) {
    points_.append({value, label, color});
    update();
}

void IncomeChart::setKind(ChartKind kind) {
    kind_ = kind;
    update();
}

void IncomeChart::setTitle(const QString& title) {
    texts_.title = title;
    update();
}

bool IncomeChart::print(QPrinter& printer, int copies) const {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The page's printable area in device pixels, drawn on as a chart kPrintWidth wide.
    const QRect area = painter.viewport();
    const qreal height = kPrintWidth * area.height() / std::max(1, area.width());
    painter.setWindow(0, 0, qRound(kPrintWidth), qRound(height));
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0 && !printer.newPage())
            return false;
        PaintIncomeChart(painter, QRectF(0, 0, kPrintWidth, height), points_, kind_, texts_);
    }
    if (!painter.end())
        return false;
    // Printed to a PDF file, the titles and labels copy as typed only once their blanks are
    // repaired, as the report engine does; the pages are out either way.
    FixPrintedPdfBlanks(printer);
    return true;
}

QSize IncomeChart::sizeHint() const {
    return {900, 520};
}

QSize IncomeChart::minimumSizeHint() const {
    return {480, 300};
}

void IncomeChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintIncomeChart(painter, QRectF(rect()), points_, kind_, texts_);
}

} // namespace tavoredo
