#pragma once

#include "common/backup.h"
#include "common/packfiles.h"
#include "receipts/accountantfigures.h"

#include <QByteArray>
#include <QString>

namespace tavoredo {

// The pack for the landlord's accountant of a year ("Pacchetto per il commercialista"): one ZIP
// with the year's receipts as PDFs in a folder for each property (those to check in a folder of
// their own), the spreadsheet of the year (per property and tenant, and every receipt), the
// one-page summary as a PDF, and manifest.sha256 with the SHA-256 of each file.

inline constexpr QLatin1StringView kPackManifest("manifest.sha256");

// "Pacchetto commercialista 2026.zip", proposed in the program folder.
QString AccountantPackFileName(const QString& year);

// The one-page summary as a PDF: for each property the rent received (rent and ISTAT update,
// as the rental-income section of the tax return asks for it) and not received, the other
// items, whether the flat-rate tax was chosen, the totals, and the receipts to check (read
// from programFolder's archive of the year).
QByteArray AccountantSummaryPdf(const AccountantFigures& figures, const QString& programFolder);

// The spreadsheet's sheets: "Riepilogo" (per property and tenant, totals as formulas),
// "Ricevute" (every receipt) and "Da verificare", whose rows are read from programFolder's
// archive of the year as they are written (ArchiveAccessError when it cannot be read).
QList<pack::SheetDescription> AccountantSheets(const AccountantFigures& figures,
                                               const QString& programFolder);

// Writes the pack of the figures to zipPath with the operations of the backup module; the
// receipts' PDFs are made from programFolder's archive as the ZIP comes to them. On any failure
// no file is left and BackupError says why, in a sentence to show (Cancelled when stopped).
void WriteAccountantPack(const AccountantFigures& figures, const QString& programFolder,
                         const QString& zipPath, const pack::Operations& operations,
                         const backup::Progress& progress = {});

} // namespace tavoredo
