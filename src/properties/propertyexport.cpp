#include "properties/propertyexport.h"

#include "platform/appcontext.h"

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
ArchiveExportDescription description() {
    ArchiveExportDescription out{u"TfrmExpImmobili"_s,
                                 u" Esporta archivio immobili in Microsoft Excel"_s,
                                 HelpTopic::PropertyExport,
                                 {},
                                 true,
                                 QString(kPropertyExportFileName),
                                 QString(kPropertyExportWorksheet),
                                 PropertyExportFileColumns()};
    for (const PropertyExportColumn& column : kPropertyExportColumns)
        out.gridWidths.append(column.gridWidth);
    return out;
}
} // namespace

PropertyExportWindow::PropertyExportWindow(const AppContext& context, QWidget* parent)
    : ArchiveExportWindow(context, description(), new PropertyExportModel(context.programFolder),
                          parent) {}

void OpenPropertyExport(QWidget* parent, const AppContext& context) {
    PropertyExportWindow window(context, parent);
    window.exec();
}

} // namespace tavoredo
