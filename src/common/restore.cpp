#include "common/backup.h"

#include "common/backupinternal.h"
#include "common/restorejournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace backup {

using namespace detail;

QString RestoreBackup(const QString& programFolder, const QString& zipPath,
                      const Manifest& manifest, const QDateTime& now,
                      const std::function<void(const QString&)>& afterRename,
                      const Progress& progress) {
    const QDir folder(programFolder);
    const auto tempFor = [&folder](const QString& name) {
        return folder.filePath(RestoreJournal::stagedName(name));
    };
    QStringList temps;
    const auto removeTemps = [&temps] {
        for (const QString& t : temps)
            QFile::remove(t);
    };

    // 1. Every file out of the backup, checked again, beside the current ones.
    try {
        // A restore the start of the program could not take up is still pending: its files
        // come first.
        if (QFileInfo::exists(folder.filePath(QString::fromLatin1(RestoreJournal::kFileName))))
            throw BackupError(u"un ripristino precedente non è terminato; riavviare il programma "
                              u"per completarlo"_s);
        Zip archive = openForReading(zipPath);
        qint64 total = 0;
        for (const FileEntry& f : manifest.files)
            total += f.size;
        StepTracker extracting(progress, Progress::Step::Extracting, total,
                               u"Il ripristino è stato annullato.\n\r\n\r"
                               u"Gli archivi attuali non sono stati modificati."_s);
        HashingPipe pipe;
        for (const FileEntry& f : manifest.files) {
            const zip_int64_t index =
                zip_name_locate(archive.get(), f.name.toUtf8().constData(), 0);
            if (index < 0)
                throw BackupError(u"manca il file %1"_s.arg(f.name));
            const QString temp = tempFor(f.name);
            QFile::remove(temp); // left by an interrupted restore
            const int fd = ::open(encoded(temp).constData(), O_WRONLY | O_CREAT | O_EXCL,
                                  IsPasswordFile(f.name) ? 0600 : 0666);
            if (fd < 0)
                throw BackupError(SystemReason(errno));
            temps << temp;
            int writeError = 0;
            QByteArray sha;
            try {
                sha = readEntry(
                    archive.get(), static_cast<zip_uint64_t>(index), f.name, f.size, pipe,
                    [fd, &writeError](const char* data, qint64 n) {
                        if (!writeError && !writeAll(fd, data, n))
                            writeError = errno;
                    },
                    &extracting);
            } catch (...) {
                ::close(fd);
                throw;
            }
            if (!writeError && ::fsync(fd) != 0)
                writeError = errno;
            if (::close(fd) != 0 && !writeError)
                writeError = errno;
            if (writeError)
                throw BackupError(SystemReason(writeError));
            if (sha != f.sha256)
                throw BackupError(u"il file %1 è danneggiato"_s.arg(f.name));
        }
        // The last moment the restore can be stopped: from the journal on it is finished.
        extracting.stopIfCancelled();
    } catch (const Cancelled&) {
        removeTemps();
        throw;
    } catch (const BackupError& error) {
        removeTemps();
        throw BackupError(u"Il ripristino non è stato eseguito: %1.\n\r\n\r"
                          u"Gli archivi attuali non sono stati modificati."_s.arg(error.message()));
    }

    // 2. What moves where, on the disk before anything moves; 3. the current files into the
    // dated folder and the restored ones in their place. From the journal on, a restore cut short
    // is taken up by the next start.
    QString savedName = SavedFilesFolderName(now);
    for (int n = 2; folder.exists(savedName); ++n)
        savedName = SavedFilesFolderName(now) + u" (%1)"_s.arg(n);
    if (progress.report)
        progress.report(Progress::Step::Replacing, 0, 0);
    RestoreJournal journal{savedName, manifest.created, {}, {}, false};
    for (const QString& name : FilesToBackUp(programFolder))
        if (!IsPasswordFile(name) || manifest.find(name))
            journal.moved << name;
    for (const FileEntry& f : manifest.files)
        journal.restored.append({f.name, f.size, f.sha256});
    // The staged files' names reach the disk before the journal that counts on them.
    if (!syncPath(programFolder, true) || !folder.mkdir(savedName) ||
        !journal.write(programFolder)) {
        const int error = errno ? errno : EACCES;
        folder.rmdir(savedName);
        removeTemps();
        throw BackupError(
            u"Il ripristino non è stato eseguito: %1.\n\r\n\r"
            u"Gli archivi attuali non sono stati modificati."_s.arg(SystemReason(error)));
    }
    try {
        journal.finish(programFolder, afterRename);
    } catch (const std::exception& error) {
        const auto* ours = dynamic_cast<const BackupError*>(&error);
        const QString reason = ours ? ours->message() : QString::fromLocal8Bit(error.what());
        journal.rollingBack = true;
        journal.write(programFolder);
        if (journal.rollBack(programFolder)) {
            RestoreJournal::remove(programFolder);
            throw BackupError(u"Il ripristino non è riuscito: %1.\n\r\n\r"
                              u"Gli archivi presenti prima del ripristino sono stati rimessi al "
                              u"loro posto."_s.arg(reason));
        }
        // The journal stays: the next start tries again to put them back.
        throw BackupError(u"Il ripristino non è riuscito: %1.\n\r\n\r"
                          u"Non è stato possibile rimettere al loro posto tutti gli archivi "
                          u"precedenti: si trovano nella cartella \"%2\" del programma."_s.arg(
                              reason, savedName));
    }
    RestoreJournal::remove(programFolder);
    return folder.filePath(savedName);
}

} // namespace backup

} // namespace tavoredo
