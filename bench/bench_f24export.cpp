// Export of F24 ELIDE archives of 1,000, 10,000 and 100,000 cards to Versamenti.xls through the
// streaming spreadsheet writer over an archive scan, beside `cat` reading the archive and writing
// a file of the export's size, in the same run. Prints the ratio and the peak memory.
// Usage: bench_f24export [folder]   (default: a fresh folder under the current directory)
#include "bench/benchsupport.h"
#include "common/spreadsheetexport.h"
#include "f24/f24exportrows.h"
#include "storage/f24record.h"
#include "storage/recordfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

double timeExport(const QString& folder, qint64& bytes) {
    QElapsedTimer timer;
    timer.start();
    RecordFile archive(folder, QStringLiteral("F24_ELIDE.pro"), F24Record::kSize);
    QFile file(QDir(folder).filePath(QString(kF24ExportFileName)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(1);
    SpreadsheetWriter writer(&file);
    if (!writer.begin(QString(kF24ExportWorksheet), F24ExportFileColumns()) ||
        !WriteF24ArchiveRows(archive, writer) || !writer.finish())
        std::exit(1);
    file.close();
    archive.close();
    bytes = file.size();
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp = bench::benchFolder(argc, argv);
    if (!temp.isValid())
        return 1;
    const std::string folder = temp.path().toStdString();
    std::printf("%9s %9s %9s %10s %10s %7s %9s %9s\n", "records", "in MB", "out MB", "cat ms",
                "export ms", "ratio", "base KB", "peak KB");
    for (int records : {1000, 10000, 100000}) {
        bench::makeF24Archive(temp.filePath(QStringLiteral("F24_ELIDE.pro")), records);
        double cat = 1e300;
        double exported = 1e300;
        qint64 bytes = 0;
        long peak = 0;
        const long base = bench::statusKb("VmRSS");
        for (int run = 0; run < 3; ++run) {
            bench::resetPeak();
            exported = std::min(exported, timeExport(temp.path(), bytes));
            peak = std::max(peak, bench::statusKb("VmHWM"));
            // Baseline: read the archive, and write a file as large as the export.
            cat = std::min(cat, bench::timeCommand("cat '" + folder +
                                                   "/F24_ELIDE.pro' > /dev/null && cat '" + folder +
                                                   "/Versamenti.xls' > '" + folder + "/copy.xls'"));
        }
        std::printf("%9d %9.1f %9.1f %10.1f %10.1f %7.2f %9ld %9ld\n", records,
                    records * double(F24Record::kSize) / 1e6, bytes / 1e6, cat, exported,
                    exported / cat, base, peak);
        std::fflush(stdout);
    }
    return 0;
}
