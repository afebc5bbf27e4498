// The whole income chart in a fresh process: the month totals of the year's archive (made by
// bench_chart --prepare), then the chart drawn with its title, legend and value marks into an
// image the size of a maximised window's chart, as bars or as a pie.
// Usage: gui_bench_chart <folder> [pie]
#include "common/helpers.h"
#include "receipts/incomechart.h"
#include "receipts/incometotals.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <stdexcept>

using namespace tavoredo;

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gui_bench_chart <folder> [pie]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const bool pie = argc > 2 && std::strcmp(argv[2], "pie") == 0;
    try {
        const std::optional<MonthSums> sums =
            SumMonthTakings(QString::fromLocal8Bit(argv[1]), QStringLiteral("2025"));
        if (!sums)
            return 1;
        QList<ChartPoint> points;
        for (std::size_t m = 0; m < kIncomeMonths.size(); ++m)
            points.append({Rounder((*sums)[m], 0), QString::fromUtf16(kIncomeMonths[m].label),
                           QColor::fromRgba(kIncomeMonths[m].argb)});
        QImage image(1330, 470, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        PaintIncomeChart(painter, QRectF(image.rect()), points,
                         pie ? ChartKind::Pie : ChartKind::Bars);
        painter.end();
        std::printf("%d\n", qGray(image.pixel(665, 235)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
