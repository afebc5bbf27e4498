#include "receipts/receiptexport.h"

#include "receipts/receiptcard.h"
#include "receipts/receiptrows.h"

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
ArchiveExportDescription description() {
    ArchiveExportDescription out{u"frmExpRicevute"_s,
                                 u" Esporta archivio ricevute d'affitto in Microsoft Excel"_s,
                                 HelpTopic::ReceiptExport,
                                 {},
                                 true,
                                 QString(kReceiptExportFileName),
                                 QString(kReceiptExportWorksheet),
                                 ReceiptExportFileColumns()};
    for (const ReceiptExportColumn& column : kReceiptExportColumns)
        out.gridWidths.append(column.gridWidth);
    return out;
}
} // namespace

ReceiptExportWindow::ReceiptExportWindow(ReceiptCard* card, QWidget* parent)
    : ArchiveExportWindow(card->context(), description(),
                          new ReceiptExportModel(card->archivePath()), parent) {}

ReceiptExportModel* ReceiptExportWindow::model() const {
    return static_cast<ReceiptExportModel*>(gridModel());
}

void OpenReceiptExport(ReceiptCard* card) {
    ReceiptExportWindow window(card, card);
    window.exec();
}

} // namespace tavoredo
