// The income chart of a year in a process of its own: the month totals summed from the year's
// receipt archive, as "Apri" of the statistics screen reads them, then the chart drawn with
// its title, legend and value marks into an image the size of a maximised window's chart.
// Usage: bench_chart --prepare <folder> <receipts>   (writes <folder>/2025.ric)
//        bench_chart <folder> [bars|pie]
// Prints the year's total.
#include "bench/benchsupport.h"
#include "common/helpers.h"
#include "receipts/incomechart.h"
#include "receipts/incometotals.h"
#include "storage/receiptrecord.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>

namespace {
const QString kYear = QStringLiteral("2025");

// Every text field as long as it can be, as a receipt card written in full would be.
ReceiptRecord receiptBase() {
    ReceiptRecord record;
    const RecordLayout& layout = record.layout();
    for (int f = 0; f < layout.fieldCount(); ++f) {
        if (layout.field(f).kind == FieldKind::YesNo)
            record.setText(f, QStringLiteral("Sì"));
        else
            record.setText(f, QStringLiteral("Campo %1 della ricevuta ")
                                  .arg(f)
                                  .repeated(12)
                                  .left(layout.field(f).capacity));
    }
    return record;
}

// One receipt in twenty is of another year; the rest spread over the months.
QByteArray receiptImage(ReceiptRecord& record, int i) {
    record.setText(u"txtNumRic", QString::number(i + 1));
    record.setText(u"txtData", QStringLiteral("%1/%2/%3")
                                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                   .arg(1 + (i / 7) % 12, 2, 10, QLatin1Char('0'))
                                   .arg(i % 20 == 0 ? 2024 : 2025));
    record.setText(
        u"txtTotRicevuta",
        QStringLiteral("%1,%2").arg(300 + i % 1500).arg(i % 100, 2, 10, QLatin1Char('0')));
    record.setYesNo(u"chkSaldata", i % 3 != 0);
    return record.image();
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0) {
        ReceiptRecord record = receiptBase();
        bench::writeArchive(
            QDir(QString::fromLocal8Bit(argv[2])).filePath(ReceiptArchiveName(kYear)),
            std::atoi(argv[3]), [&record](int i) { return receiptImage(record, i); });
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_chart --prepare <folder> <receipts> | <folder> [pie]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const bool pie = argc > 2 && std::strcmp(argv[2], "pie") == 0;
    try {
        const std::optional<MonthSums> sums =
            SumMonthTakings(QString::fromLocal8Bit(argv[1]), kYear);
        if (!sums)
            return 1;
        QList<ChartPoint> points;
        double year = 0;
        for (std::size_t m = 0; m < kIncomeMonths.size(); ++m) {
            const double value = Rounder((*sums)[m], 0);
            year += value;
            points.append({value, QString::fromUtf16(kIncomeMonths[m].label),
                           QColor::fromRgba(kIncomeMonths[m].argb)});
        }
        QImage image(1330, 470, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        PaintIncomeChart(painter, QRectF(image.rect()), points,
                         pie ? ChartKind::Pie : ChartKind::Bars);
        painter.end();
        std::printf("%.0f\n", year);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
