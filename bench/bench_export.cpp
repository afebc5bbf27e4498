// An archive export as its window runs it, in a process of its own: the grid counts the
// archive and reads the rows of its first screenful, then Esporta streams every card from the
// archive into the file through the same grid model. QtCore only (the window adds the two
// questions and the wait cursor). The F24 ELIDE export (Versamenti.xls) unless told
// "property", the property export (Immobili.xls).
// Usage: bench_export <folder> [f24|property]
#include "common/spreadsheetexport.h"
#include "f24/f24exportrows.h"
#include "properties/propertyexportrows.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace tavoredo;

int main(int argc, char* argv[]) {
    const bool property = argc == 3 && std::strcmp(argv[2], "property") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !property && std::strcmp(argv[2], "f24") != 0)) {
        std::fprintf(stderr, "usage: bench_export <folder> [f24|property]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        std::unique_ptr<ArchiveGridModel> model;
        if (property)
            model = std::make_unique<PropertyExportModel>(folder);
        else
            model = std::make_unique<F24ExportModel>(folder);
        ArchiveGridModel& grid = *model;
        if (!grid.load()) {
            std::fprintf(stderr, "the archive could not be read\n");
            return 1;
        }
        // The rows a grid of about 25 visible lines paints when the window opens.
        for (int row = 0; row < std::min(grid.rowCount(), 25); ++row)
            for (int column = 0; column < grid.columnCount(); ++column)
                (void)grid.index(row, column).data();
        const QString file =
            property ? QString(kPropertyExportFileName) : QString(kF24ExportFileName);
        const bool written = WriteSpreadsheetFile(
            QDir(folder).filePath(file),
            property ? QString(kPropertyExportWorksheet) : QString(kF24ExportWorksheet),
            property ? PropertyExportFileColumns() : F24ExportFileColumns(),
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
