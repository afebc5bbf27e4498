// The month totals of the income chart in a process of its own: the receipts of a year's
// archive summed by month, as "Apri" of the statistics screen reads them. QtCore only; the
// drawing, whose cost does not grow with the archive, is gui_bench_chart's.
// Usage: bench_chart --prepare <folder> <receipts>   (writes <folder>/2025.ric)
//        bench_chart <folder>
// Prints the year's total, each month rounded to whole euro.
#include "bench/benchsupport.h"
#include "common/helpers.h"
#include "receipts/incometotals.h"
#include "storage/receiptrecord.h"

#include <QDir>

#include <cstdio>
#include <cstring>

using namespace tavoredo;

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_chart --prepare <folder> <receipts> | <folder>\n");
        return 2;
    }
    try {
        const std::optional<MonthSums> sums =
            SumMonthTakings(QString::fromLocal8Bit(argv[1]), kYear);
        if (!sums)
            return 1;
        double year = 0;
        for (double sum : *sums)
            year += Rounder(sum, 0);
        std::printf("%.0f\n", year);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
