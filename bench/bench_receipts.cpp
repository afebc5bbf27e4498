// The receipt lists of a year's archive as their windows run them, each in a process of its own:
// the search, the three summaries and the unpaid list keep the positions of the receipts listed
// in an ArchiveHitsModel and build the rows of the first screenful, as the list paints them; the
// export counts the archive, reads the grid's first screenful and streams every receipt into
// Ricevute.xls. QtCore only: no view lays the list out and nothing is drawn, so these are the
// lists' QtCore part; gui_bench_lists times the windows themselves up to their list painted.
// Usage: bench_receipts search <folder> [tenant surname]   (the ten criteria, all blank but one)
//        bench_receipts pick <folder>   (a blank search, then a double click on its first row:
//                                        the rows after it are read back for identical rows)
//        bench_receipts annual|unpaid|export <folder>
//        bench_receipts monthly|quarterly <folder> <n>   (the n-th choice: 3 is "MARZO" or
//                                                         "LUGLIO, AGOSTO, SETTEMBRE")
// Reads <folder>/2024.ric and prints the number of receipts listed (and the summary's total).
#include "common/archivehitsmodel.h"
#include "common/fixedwidthrow.h"
#include "common/recordmatcher.h"
#include "common/spreadsheetexport.h"
#include "receipts/receiptrows.h"
#include "storage/receiptrecord.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace tavoredo;

namespace {
// What a list of about 25 visible lines asks for when it is first painted.
qsizetype paintFirstScreen(const ArchiveHitsModel& model) {
    qsizetype characters = 0;
    for (int row = 0; row < std::min(model.rowCount(), 25); ++row)
        characters += model.index(row).data().toString().size();
    return characters;
}

int exportArchive(const QString& folder, const QString& archive) {
    ReceiptExportModel grid(archive);
    grid.load();
    for (int row = 0; row < std::min(grid.rowCount(), 25); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            (void)grid.index(row, column).data();
    const bool written =
        WriteSpreadsheetFile(QDir(folder).filePath(QString(kReceiptExportFileName)),
                             QString(kReceiptExportWorksheet), ReceiptExportFileColumns(),
                             [&grid](SpreadsheetWriter& writer) { return grid.writeRows(writer); });
    if (!written) {
        std::fprintf(stderr, "the export file could not be written\n");
        return 1;
    }
    std::printf("%d\n", grid.rowCount());
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_receipts search|pick|annual|monthly|quarterly|unpaid|export "
                     "<folder> [argument]\n");
        return 2;
    }
    const char* mode = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString argument = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString archive = QDir(folder).filePath(QStringLiteral("2024.ric"));
    try {
        if (std::strcmp(mode, "export") == 0)
            return exportArchive(folder, archive);
        const bool pick = std::strcmp(mode, "pick") == 0;
        if (pick || std::strcmp(mode, "search") == 0 || std::strcmp(mode, "unpaid") == 0) {
            // The search and the unpaid list load a row into the card on a double click.
            ArchiveHitsModel model(ReceiptArchive(archive), ReceiptListRow());
            if (std::strcmp(mode, "unpaid") != 0) {
                RecordMatcher matcher;
                const RecordLayout& layout = ReceiptLayout();
                for (const SearchCriterion& criterion : kReceiptSearchCriteria)
                    matcher.addCriterion(layout, layout.indexOf(QString(criterion.box)),
                                         criterion.box == QLatin1StringView("txtCognomeCon01")
                                             ? argument
                                             : QString());
                model.search(matcher);
            } else {
                // As the window does: the unpaid receipts and what each tenant owes.
                UnpaidTotals totals;
                model.search([&totals](QByteArrayView image) {
                    if (!IsUnpaidReceipt(image))
                        return false;
                    totals.add(image);
                    return true;
                });
                std::printf("%lld ", static_cast<long long>(totals.cents()));
            }
            paintFirstScreen(model);
            if (pick && model.rowCount() > 0)
                std::printf("%d ", model.lastIdenticalRow(0));
            std::printf("%d\n", model.rowCount());
            return 0;
        }
        const SummaryPeriod period = std::strcmp(mode, "annual") == 0    ? SummaryPeriod::Year
                                     : std::strcmp(mode, "monthly") == 0 ? SummaryPeriod::Month
                                                                         : SummaryPeriod::Quarter;
        const QStringList choices = SummaryChoices(period);
        const int n = argument.toInt();
        const QString choice = n >= 1 && n <= choices.size() ? choices.at(n - 1) : QString();
        ReceiptSummary summary(period, QStringLiteral("2024"), choice);
        ArchiveHitsModel model(ReceiptArchive(archive), ReceiptListRow());
        model.search([&summary](QByteArrayView image) { return summary.accept(image); });
        paintFirstScreen(model);
        std::printf("%d %s\n", model.rowCount(), qPrintable(summary.sumText()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
