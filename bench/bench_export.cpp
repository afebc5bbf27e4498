// The F24 ELIDE export as its window runs it, in a process of its own: the grid counts the
// archive and reads the rows of its first screenful, then Esporta streams every card from the
// archive into Versamenti.xls through the same grid model. QtCore only (the window adds the two
// questions and the wait cursor).
// Usage: bench_export <folder>
#include "common/spreadsheetexport.h"
#include "f24/f24exportrows.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_export <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        F24ExportModel grid(folder);
        grid.load();
        // The rows a grid of about 25 visible lines paints when the window opens.
        for (int row = 0; row < std::min(grid.rowCount(), 25); ++row)
            for (int column = 0; column < grid.columnCount(); ++column)
                (void)grid.index(row, column).data();
        const bool written = WriteSpreadsheetFile(
            QDir(folder).filePath(QString(kF24ExportFileName)), QString(kF24ExportWorksheet),
            F24ExportFileColumns(),
            [&grid](SpreadsheetWriter& writer) { return grid.writeRows(writer); });
        if (!written) {
            std::fprintf(stderr, "the export file could not be written\n");
            return 1;
        }
        std::printf("%d\n", grid.rowCount());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
