// The backup as its window runs it, in a process of its own: every archive of the folder hashed,
// written into a ZIP beside it at the fast deflate level, read back, checked and renamed into
// place. QtCore only (the window adds the file dialog and the messages).
// Usage: bench_backup <folder> <zip>
//        bench_backup --receipts <folder> <years> <receipts a year>   (2006.ric onwards)
#include "bench/benchsupport.h"
#include "common/backup.h"
#include "storage/receiptrecord.h"

#include <QDateTime>
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstring>

using namespace tavoredo;

namespace {
QByteArray receiptImage(int i) {
    ReceiptRecord record;
    const RecordLayout& layout = record.layout();
    for (int f = 0; f < layout.fieldCount(); ++f)
        record.setText(f, QStringLiteral("Ricevuta %1, campo %2 ")
                              .arg(i)
                              .arg(f)
                              .repeated(8)
                              .left(layout.field(f).capacity));
    return record.image();
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc == 5 && std::strcmp(argv[1], "--receipts") == 0) {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        const int years = std::atoi(argv[3]);
        const int receipts = std::atoi(argv[4]);
        for (int y = 0; y < years; ++y)
            bench::writeArchive(folder.filePath(QStringLiteral("%1.ric").arg(2006 + y)), receipts,
                                receiptImage);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_backup <folder> <zip>\n");
        return 2;
    }
    try {
        const backup::Manifest manifest =
            backup::CreateBackup(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                 QStringLiteral("5.0"), QDateTime::currentDateTime());
        std::printf("%d\n", static_cast<int>(manifest.files.size()));
    } catch (const backup::BackupError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
