// Sequential scan of property archives of 1,000, 10,000 and 100,000 cards, decoding the ten
// fields the property search compares, beside `cat` of the same file in the same run.
// Usage: bench_scan [folder]   (default: a fresh folder under the current directory)
#include "bench/benchsupport.h"
#include "storage/propertyrecord.h"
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
const char* const kSearchFields[] = {
    "txtImmobile",     "txtTipologia",    "txtComune01",     "txtZona01",      "txtCognomeLoc01",
    "txtCodFiscLoc01", "txtCognomeCon01", "txtCodFiscCon01", "txtDataStipula", "txtCodContratto"};

void makeArchive(const QString& path, int records) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(1);
    PropertyRecord record;
    const RecordLayout& layout = record.layout();
    for (int i = 0; i < records; ++i) {
        for (int f = 0; f < layout.fieldCount(); ++f) {
            const int capacity = layout.field(f).capacity;
            record.setText(f,
                           QStringLiteral("Campo %1 della scheda %2").arg(f).arg(i).left(capacity));
        }
        record.setText(
            u"txtImmobile",
            QStringLiteral("Appartamento in via Garibaldi %1, secondo piano, con cantina "
                           "e box auto; riscaldamento autonomo")
                .arg(i));
        file.write(record.image());
    }
}

double timeCat(const QString& path) {
    return bench::timeCommand("cat '" + path.toStdString() + "' > /dev/null");
}

double timeScan(const QString& folder, qint64& matched) {
    int indexes[10];
    for (int i = 0; i < 10; ++i)
        indexes[i] = PropertyLayout().indexOf(QString::fromLatin1(kSearchFields[i]));
    QElapsedTimer timer;
    timer.start();
    RecordFile file(folder, QStringLiteral("Immobili.pro"), PropertyRecord::kSize);
    matched = 0;
    const QString needle = QStringLiteral("9999");
    file.scan([&](QByteArrayView image, qint64) {
        bool hit = false;
        for (int index : indexes)
            hit |= PropertyLayout().decode(image, index).contains(needle);
        matched += hit;
        return true;
    });
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp = bench::benchFolder(argc, argv);
    if (!temp.isValid())
        return 1;
    std::printf("%10s %10s %10s %10s %8s %12s\n", "records", "MB", "cat ms", "scan ms", "ratio",
                "peak KB");
    for (int records : {1000, 10000, 100000}) {
        const QString path = temp.filePath(QStringLiteral("Immobili.pro"));
        makeArchive(path, records);
        double cat = 1e300;
        double scan = 1e300;
        qint64 matched = 0;
        long peak = 0;
        for (int run = 0; run < 3; ++run) {
            cat = std::min(cat, timeCat(path));
            bench::resetPeak();
            scan = std::min(scan, timeScan(temp.path(), matched));
            peak = std::max(peak, bench::statusKb("VmHWM"));
        }
        std::printf("%10d %10.1f %10.1f %10.1f %8.2f %12ld\n", records,
                    records * double(PropertyRecord::kSize) / 1e6, cat, scan, scan / cat, peak);
        std::fflush(stdout);
        QFile::remove(path);
    }
    return 0;
}
