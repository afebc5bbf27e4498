#include "platform/exportdialog.h"

#include "platform/appcontext.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "storage/recordfile.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

#include <new>

namespace tavoredo {

namespace {
// The wait cursor while the file is written, restored on every path.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

bool writeFile(const QString& path, const SpreadsheetExport& job) {
    WaitCursor wait;
    return WriteSpreadsheetFile(path, job.worksheetName, job.columns, job.writeRows);
}
} // namespace

ExportOutcome RunSpreadsheetExport(QWidget* parent, const AppContext& context,
                                   const SpreadsheetExport& job) {
    if (!AskQuestion(parent, kExportAskMessage))
        return ExportOutcome::Declined;
    const QString path = QFileInfo(context.filePath(job.fileName)).absoluteFilePath();
    bool written = false;
    try {
        written = writeFile(path, job);
    } catch (const ArchiveAccessError&) {
        // The rows stream from the archive: it is the archive that failed, not the file.
        ShowMessage(parent, kArchiveAccessMessage);
        return ExportOutcome::Failed;
    } catch (const std::bad_alloc&) {
        ShowMessage(parent, kArchiveAccessMessage);
        return ExportOutcome::Failed;
    }
    if (!written) {
        ShowMessage(parent, kExportFailedMessage);
        return ExportOutcome::Failed;
    }
    if (AskQuestion(parent, kExportDoneMessage))
        TMisc::Open(path);
    return ExportOutcome::Written;
}

} // namespace tavoredo
