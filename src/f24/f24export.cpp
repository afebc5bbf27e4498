#include "f24/f24export.h"

#include "platform/appcontext.h"

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
ArchiveExportDescription description() {
    ArchiveExportDescription out{u"TfrmExpF24"_s,
                                 u" Esporta archivio versamenti in Microsoft Excel"_s,
                                 HelpTopic::F24Export,
                                 {},
                                 false,
                                 QString(kF24ExportFileName),
                                 QString(kF24ExportWorksheet),
                                 F24ExportFileColumns()};
    for (const F24ExportColumn& column : kF24ExportColumns)
        out.gridWidths.append(column.gridWidth);
    return out;
}
} // namespace

F24ExportWindow::F24ExportWindow(const AppContext& context, QWidget* parent)
    : ArchiveExportWindow(context, description(), new F24ExportModel(context.programFolder),
                          parent) {}

void OpenF24Export(QWidget* parent, const AppContext& context) {
    F24ExportWindow window(context, parent);
    window.exec();
}

} // namespace tavoredo
