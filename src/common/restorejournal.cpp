#include "common/restorejournal.h"

#include "common/backup.h"
#include "common/filereplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace backup {
namespace {

const QString kJournalFormat = u"tavoredo-restore-journal"_s;
// A journal lists a few dozen names: anything far larger is not ours.
constexpr qint64 kMaxJournalSize = 1 << 20;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(encoded(path).constData(), &info) == 0;
}

bool renamePath(const QString& from, const QString& to) {
    return std::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

bool syncFolder(const QString& path) {
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The dated folder is one the restore made inside the program folder: a plain name, never a
// path, so a journal cannot send files anywhere else.
bool isSavedFolderName(const QString& name) {
    return name.startsWith(SavedFilesFolderName({})) && !name.contains(u'/') && name != u"."_s &&
           name != u".."_s && name.size() < 100;
}

QByteArray toJson(const RestoreJournal& journal) {
    QJsonArray restored;
    for (const RestoreJournal::Restored& r : journal.restored)
        restored.append(QJsonObject{{u"name"_s, r.name},
                                    {u"size"_s, r.size},
                                    {u"sha256"_s, QString::fromLatin1(r.sha256)}});
    const QJsonObject root{
        {u"format"_s, kJournalFormat},
        {u"savedFolder"_s, journal.savedFolder},
        {u"backupCreated"_s, journal.backupCreated.toString(u"yyyy-MM-ddTHH:mm:ss"_s)},
        {u"moved"_s, QJsonArray::fromStringList(journal.moved)},
        {u"restored"_s, restored},
        {u"rollingBack"_s, journal.rollingBack}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

RestoreJournal fromJson(const QByteArray& json) {
    const BackupError damaged(u"il giornale del ripristino (%1) è danneggiato"_s.arg(
        QLatin1StringView(RestoreJournal::kFileName)));
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject() || doc.object().value(u"format"_s).toString() != kJournalFormat)
        throw damaged;
    const QJsonObject root = doc.object();
    RestoreJournal journal;
    journal.savedFolder = root.value(u"savedFolder"_s).toString();
    journal.backupCreated =
        QDateTime::fromString(root.value(u"backupCreated"_s).toString(), Qt::ISODate);
    journal.rollingBack = root.value(u"rollingBack"_s).toBool();
    if (!isSavedFolderName(journal.savedFolder) || !root.value(u"moved"_s).isArray() ||
        !root.value(u"restored"_s).isArray())
        throw damaged;
    for (const QJsonValue& value : root.value(u"moved"_s).toArray()) {
        const QString name = value.toString();
        if (!IsBackupName(name) || journal.moved.contains(name))
            throw damaged;
        journal.moved << name;
    }
    for (const QJsonValue& value : root.value(u"restored"_s).toArray()) {
        const QJsonObject o = value.toObject();
        RestoreJournal::Restored r{o.value(u"name"_s).toString(), o.value(u"size"_s).toInteger(-1),
                                   o.value(u"sha256"_s).toString().toLatin1()};
        if (!IsBackupName(r.name) || r.size < 0 || r.sha256.size() != 64)
            throw damaged;
        for (const RestoreJournal::Restored& other : journal.restored)
            if (other.name == r.name)
                throw damaged;
        journal.restored << r;
    }
    return journal;
}

bool isRestored(const RestoreJournal& journal, const QString& name) {
    for (const RestoreJournal::Restored& r : journal.restored)
        if (r.name == name)
            return true;
    return false;
}

// Whether the file has the size and SHA-256 given.
bool fileMatches(const QString& path, qint64 size, const QByteArray& sha256) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return hash.result().toHex() == sha256;
}

} // namespace

QString RestoreJournal::stagedName(const QString& name) {
    return u".%1.ripristino"_s.arg(name);
}

bool RestoreJournal::write(const QString& programFolder) const {
    // Beside its name first, synced, then renamed over it: a journal is whole or absent.
    return ReplaceFile(QDir(programFolder).filePath(QString::fromLatin1(kFileName)), toJson(*this),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::optional<RestoreJournal> RestoreJournal::read(const QString& programFolder) {
    const QString path = QDir(programFolder).filePath(QString::fromLatin1(kFileName));
    if (!exists(path))
        return std::nullopt;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) ||
        file.size() > kMaxJournalSize)
        throw BackupError(u"il giornale del ripristino (%1) non si può leggere"_s.arg(
            QLatin1StringView(kFileName)));
    return fromJson(file.readAll());
}

bool RestoreJournal::remove(const QString& programFolder) {
    const bool removed =
        QFile::remove(QDir(programFolder).filePath(QString::fromLatin1(kFileName)));
    syncFolder(programFolder);
    return removed;
}

void RestoreJournal::finish(const QString& programFolder,
                            const std::function<void(const QString&)>& afterRename) const {
    const QDir folder(programFolder);
    const QDir saved(folder.filePath(savedFolder));
    const auto fail = [](const QString& name) {
        return BackupError(u"il file %1 non si può spostare (%2)"_s.arg(name, SystemReason(errno)));
    };
    if (!saved.exists() && !folder.mkdir(savedFolder))
        throw fail(savedFolder);
    // The current files away. A name whose restored file is no longer staged was swapped
    // already: the file in the folder is the restored one.
    for (const QString& name : moved) {
        if (isRestored(*this, name) && !exists(folder.filePath(stagedName(name))))
            continue;
        if (!exists(folder.filePath(name)) || exists(saved.filePath(name)))
            continue;
        if (!renamePath(folder.filePath(name), saved.filePath(name)))
            throw fail(name);
        if (afterRename)
            afterRename(name);
    }
    syncFolder(saved.path());
    // The restored ones in.
    for (const Restored& r : restored) {
        const QString staged = folder.filePath(stagedName(r.name));
        if (!exists(staged))
            continue;
        if (!renamePath(staged, folder.filePath(r.name)))
            throw fail(r.name);
        if (afterRename)
            afterRename(r.name);
    }
    if (!syncFolder(programFolder))
        throw fail(programFolder);
}

bool RestoreJournal::rollBack(const QString& programFolder) const {
    const QDir folder(programFolder);
    const QDir saved(folder.filePath(savedFolder));
    bool back = true;
    for (const Restored& r : restored) {
        const QString staged = folder.filePath(stagedName(r.name));
        if (exists(staged)) {
            back = QFile::remove(staged) && back;
        } else if (exists(folder.filePath(r.name)) && exists(saved.filePath(r.name))) {
            // Swapped already: the restored file gives its place back to the current one.
            back = QFile::remove(folder.filePath(r.name)) && back;
        } else if (exists(folder.filePath(r.name)) && !moved.contains(r.name)) {
            // A file the folder did not have before the restore.
            back = QFile::remove(folder.filePath(r.name)) && back;
        }
    }
    for (const QString& name : moved)
        if (exists(saved.filePath(name)))
            back = renamePath(saved.filePath(name), folder.filePath(name)) && back;
    if (back)
        folder.rmdir(savedFolder);
    return syncFolder(programFolder) && back;
}

bool RestoreJournal::stagedFilesIntact(const QString& programFolder) const {
    const QDir folder(programFolder);
    for (const Restored& r : restored) {
        const QString staged = folder.filePath(stagedName(r.name));
        if (exists(staged)) {
            if (!fileMatches(staged, r.size, r.sha256))
                return false;
        } else if (!exists(folder.filePath(r.name))) {
            return false; // neither staged nor in place
        }
    }
    return true;
}

std::optional<RestoreRecovery> RecoverInterruptedRestore(const QString& programFolder) {
    const QString interrupted =
        u"Un ripristino da una copia di sicurezza era stato interrotto (il programma si è chiuso "
        u"prima della fine)."_s;
    std::optional<RestoreJournal> journal;
    try {
        journal = RestoreJournal::read(programFolder);
    } catch (const BackupError& error) {
        return RestoreRecovery{RestoreRecovery::Outcome::Failed,
                               u"%1\n\r\n\rNon è stato possibile riprenderlo: %2. Gli archivi "
                               u"presenti prima del ripristino potrebbero trovarsi in una "
                               u"cartella \"prima del ripristino\" del programma."_s.arg(
                                   interrupted, error.message())};
    }
    if (!journal)
        return std::nullopt;

    if (!journal->rollingBack) {
        if (journal->stagedFilesIntact(programFolder)) {
            try {
                journal->finish(programFolder);
                RestoreJournal::remove(programFolder);
                return RestoreRecovery{
                    RestoreRecovery::Outcome::Finished,
                    u"%1\n\r\n\rIl ripristino è stato completato ora: gli archivi sono quelli "
                    u"della copia di sicurezza del %2. Quelli presenti prima del ripristino si "
                    u"trovano nella cartella \"%3\" del programma."_s.arg(
                        interrupted, journal->backupCreated.toString(u"dd/MM/yyyy hh:mm"_s),
                        journal->savedFolder)};
            } catch (const BackupError&) {
                // Whatever could not be finished is undone below.
            }
        }
        // Undone from here on, also if this start is cut short too.
        journal->rollingBack = true;
        journal->write(programFolder);
    }
    if (journal->rollBack(programFolder)) {
        RestoreJournal::remove(programFolder);
        return RestoreRecovery{RestoreRecovery::Outcome::RolledBack,
                               u"%1\n\r\n\rIl ripristino è stato annullato: gli archivi sono "
                               u"quelli presenti prima del ripristino."_s.arg(interrupted)};
    }
    return RestoreRecovery{
        RestoreRecovery::Outcome::Failed,
        u"%1\n\r\n\rNon è stato possibile rimettere al loro posto tutti gli archivi: quelli "
        u"presenti prima del ripristino si trovano nella cartella \"%2\" del programma. Il "
        u"programma riproverà al prossimo avvio."_s.arg(interrupted, journal->savedFolder)};
}

} // namespace backup

} // namespace tavoredo
