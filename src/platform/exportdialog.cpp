#include "platform/exportdialog.h"

#include "platform/appcontext.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>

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
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    SpreadsheetWriter writer(&file);
    const bool written = writer.begin(job.worksheetName, job.columns) &&
                         (!job.writeRows || job.writeRows(writer)) && writer.finish();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}
} // namespace

ExportOutcome RunSpreadsheetExport(QWidget* parent, const AppContext& context,
                                   const SpreadsheetExport& job) {
    if (!AskQuestion(parent, kExportAskMessage))
        return ExportOutcome::Declined;
    const QString path = QFileInfo(context.filePath(job.fileName)).absoluteFilePath();
    if (!writeFile(path, job)) {
        ShowMessage(parent, kExportFailedMessage);
        return ExportOutcome::Failed;
    }
    if (AskQuestion(parent, kExportDoneMessage))
        TMisc::Open(path);
    return ExportOutcome::Written;
}
