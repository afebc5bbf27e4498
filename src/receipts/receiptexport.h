#pragma once

#include "platform/archiveexportwindow.h"

namespace tavoredo {

class ReceiptExportModel;
class ReceiptCard;

// The receipt export window: the year's archive of the receipt card in the grid grdRecords, and
// its export to Ricevute.xls in the program folder.
class ReceiptExportWindow : public ArchiveExportWindow {
    Q_OBJECT
public:
    explicit ReceiptExportWindow(ReceiptCard* card, QWidget* parent = nullptr);

    ReceiptExportModel* model() const;
};

// Opens a fresh export window over the card's year, modally.
void OpenReceiptExport(ReceiptCard* card);

} // namespace tavoredo
