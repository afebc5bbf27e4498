// The accountant's pack of a year as its window writes it, in a process of its own: the figures
// read from Immobili.pro and the year's archive, then the ZIP with a PDF of every receipt, the
// spreadsheet, the summary page and the manifest, renamed into place. QtGui for the PDFs.
// Usage: gui_bench_accountantpack --prepare <folder> <receipts>  (100 cards, 2024.ric)
//        gui_bench_accountantpack <folder> <zip>
#include "bench/benchsupport.h"
#include "common/packfiles.h"
#include "receipts/accountantfigures.h"
#include "receipts/accountantpack.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

using namespace tavoredo;

namespace {
constexpr int kCards = 100;

QString taxCode(int card) {
    return QStringLiteral("BNCLRA80M41F%1X").arg(card, 3, 10, QLatin1Char('0'));
}
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0) {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        const int receipts = std::atoi(argv[3]);
        const PropertyRecord base = bench::propertyBase();
        bench::writeArchive(folder.filePath(QStringLiteral("Immobili.pro")), kCards, [&](int i) {
            PropertyRecord card(bench::propertyImage(base, i));
            card.setText(u"txtCodFiscCon01", taxCode(i));
            return card.image();
        });
        // Each receipt goes to card i % 100, one in fifty of another year to check.
        bench::writeArchive(folder.filePath(QStringLiteral("2024.ric")), receipts, [](int i) {
            ReceiptRecord receipt(bench::receiptImage(i));
            receipt.setText(u"txtCodFiscCon01", taxCode(i % kCards));
            return receipt.image();
        });
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: gui_bench_accountantpack <folder> <zip>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        const AccountantFigures figures = CollectAccountantFigures(folder, QStringLiteral("2024"));
        const pack::Operations operations{&pack::WriteWorkbook, &pack::WritePackZip};
        WriteAccountantPack(figures, folder, QString::fromLocal8Bit(argv[2]), operations);
        std::printf("%lld\n", static_cast<long long>(figures.receiptCount));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
