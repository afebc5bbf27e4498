#pragma once

#include "common/spreadsheetexport.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace tavoredo {

struct AppContext;

inline const QString kExportAskMessage = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di "
    "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
inline const QString kExportDoneMessage =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                   "Si vuole aprire il file di Excel?");
inline const QString kExportFailedMessage =
    QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                   "Accertarsi che il file di Excel non sia già aperto.");

struct SpreadsheetExport {
    QString fileName; // in the program folder, for instance "Versamenti.xls"
    QString worksheetName;
    QList<SpreadsheetColumn> columns;
    // Streams the data rows into the writer; returns false to stop (the writer failed), throws
    // ArchiveAccessError when the archive it reads fails.
    std::function<bool(SpreadsheetWriter&)> writeRows;
};

enum class ExportOutcome { Declined, Written, Failed };

// The export dialogue shared by the archive export windows: asks first, overwrites the file in
// the program folder, asks whether to open it and hands its full path to the desktop. A failure
// to create or write the file shows the export failure message; what was written stays. An
// archive that fails, or memory that runs out, while the rows stream in shows the archive access
// message instead.
ExportOutcome RunSpreadsheetExport(QWidget* parent, const AppContext& context,
                                   const SpreadsheetExport& job);

} // namespace tavoredo
