// Makes the benchmarks' archives: Immobili.pro, F24_ELIDE.pro and the receipts' 2024.ric of the
// given number of cards in the folder, each written, synced, dropped from the page cache and read
// back once. Usage: bench_prepare <folder> <records>
//        bench_prepare --read-back <file>...   (drops the files from the cache, reads them once)
#include "bench/benchsupport.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstring>

using namespace tavoredo;

int main(int argc, char* argv[]) {
    if (argc >= 2 && std::strcmp(argv[1], "--read-back") == 0) {
        for (int i = 2; i < argc; ++i)
            bench::dropAndReadBack(QString::fromLocal8Bit(argv[i]));
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_prepare <folder> <records>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int records = std::atoi(argv[2]);
    const PropertyRecord base = bench::propertyBase();
    bench::writeArchive(folder.filePath(QStringLiteral("Immobili.pro")), records,
                        [&base](int i) { return bench::propertyImage(base, i); });
    bench::writeArchive(folder.filePath(QStringLiteral("F24_ELIDE.pro")), records, bench::f24Image);
    bench::writeArchive(folder.filePath(QStringLiteral("2024.ric")), records, bench::receiptImage);
    return 0;
}
