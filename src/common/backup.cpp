#include "common/backup.h"

#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace backup {
namespace {

// The settings, the logo and the password file are named by the screens that use them; the
// backup only needs their names.
const QString kSettingsName = u"Vuvuriv.ini"_s;
const QString kLogoName = u"Logo.bmp"_s;
const QString kPasswordName = u"unins000.dll"_s;
const QString kFormat = u"tavoredo-backup"_s;
constexpr int kFormatVersion = 1;
// A manifest lists a few dozen files: anything far larger is not one of ours.
constexpr qint64 kMaxManifestSize = 1 << 20;
constexpr qint64 kBlock = 1 << 20;

QString propertyName() {
    return PropertyLayout().fileName();
}
QString f24Name() {
    return F24Layout().fileName();
}

bool isYearArchive(const QString& name) {
    if (name.size() != 8 || !name.endsWith(u".ric"))
        return false;
    return std::all_of(name.begin(), name.begin() + 4,
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Archives first, then the years in order, then settings, logo and password.
int sortKey(const QString& name) {
    if (name == propertyName())
        return 0;
    if (name == f24Name())
        return 1;
    if (isYearArchive(name))
        return 2;
    if (name == kSettingsName)
        return 3;
    if (name == kLogoName)
        return 4;
    return 5;
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// The words of a system failure, for the end of a sentence.
QString systemReason(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return u"il disco è pieno"_s;
    case EACCES:
    case EPERM:
    case EROFS:
        return u"non si possiedono i privilegi di scrittura nella cartella"_s;
    case ENOENT:
        return u"la cartella o il file non esistono"_s;
    default:
        return u"errore di sistema %1"_s.arg(error);
    }
}

QString zipReason(zip_error_t* error) {
    if (zip_error_code_system(error) != 0 && zip_error_system_type(error) == ZIP_ET_SYS)
        return systemReason(zip_error_code_system(error));
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return u"non è un file ZIP completo (forse è stato troncato o è danneggiato)"_s;
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
        return u"i dati compressi sono danneggiati"_s;
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
    case ZIP_ER_READ:
        return u"il file non si può leggere"_s;
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
        return u"il file non si può scrivere"_s;
    default:
        return u"errore della libreria ZIP %1"_s.arg(zip_error_code_zip(error));
    }
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

Zip openForReading(const QString& path) {
    int code = 0;
    zip_t* archive = zip_open(encoded(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = zipReason(&error);
        zip_error_fini(&error);
        throw BackupError(reason);
    }
    return Zip(archive);
}

// Streams one entry to sink, checking its size and (through libzip) its CRC on the way, and
// returns its SHA-256 in hexadecimal.
QByteArray readEntry(zip_t* archive, zip_uint64_t index, const QString& name, qint64 size,
                     const std::function<void(const char*, qint64)>& sink) {
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    const QString damaged = u"il file %1 è danneggiato"_s.arg(name);
    if (!file)
        throw BackupError(damaged);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kBlock, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0)
            throw BackupError(damaged);
        if (n == 0)
            break;
        total += n;
        if (total > size)
            throw BackupError(u"il file %1 non ha la dimensione indicata nell'elenco"_s.arg(name));
        hash.addData(QByteArrayView(buffer.constData(), n));
        if (sink)
            sink(buffer.constData(), n);
    }
    if (total != size)
        throw BackupError(u"il file %1 non ha la dimensione indicata nell'elenco"_s.arg(name));
    return hash.result().toHex();
}

QByteArray toJson(const Manifest& manifest) {
    QJsonArray files;
    for (const FileEntry& f : manifest.files) {
        QJsonObject o{
            {u"name"_s, f.name}, {u"size"_s, f.size}, {u"sha256"_s, QString::fromLatin1(f.sha256)}};
        if (f.recordSize > 0) {
            o.insert(u"recordSize"_s, f.recordSize);
            o.insert(u"records"_s, f.records);
        }
        files.append(o);
    }
    const QJsonObject root{{u"format"_s, kFormat},
                           {u"formatVersion"_s, kFormatVersion},
                           {u"program"_s, u"Tavoredo"_s},
                           {u"programVersion"_s, manifest.programVersion},
                           {u"created"_s, manifest.created.toString(u"yyyy-MM-ddTHH:mm:ss"_s)},
                           {u"files"_s, files}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool isSha256Hex(const QString& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

Manifest fromJson(const QByteArray& json) {
    const BackupError damaged(u"l'elenco del contenuto (manifest.json) è danneggiato"_s);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        throw damaged;
    const QJsonObject root = doc.object();
    if (root.value(u"format"_s).toString() != kFormat)
        throw BackupError(u"non è una copia di sicurezza di Tavoredo"_s);
    if (root.value(u"formatVersion"_s).toInteger(-1) != kFormatVersion)
        throw BackupError(
            u"è stata scritta da una versione del programma che questa non conosce"_s);
    Manifest manifest;
    manifest.created = QDateTime::fromString(root.value(u"created"_s).toString(), Qt::ISODate);
    manifest.programVersion = root.value(u"programVersion"_s).toString();
    if (!manifest.created.isValid() || !root.value(u"files"_s).isArray())
        throw damaged;
    for (const QJsonValue& value : root.value(u"files"_s).toArray()) {
        const QJsonObject o = value.toObject();
        FileEntry f;
        f.name = o.value(u"name"_s).toString();
        f.size = o.value(u"size"_s).toInteger(-1);
        const QString sha = o.value(u"sha256"_s).toString();
        f.sha256 = sha.toLatin1();
        f.recordSize = static_cast<int>(o.value(u"recordSize"_s).toInteger(0));
        f.records = o.value(u"records"_s).toInteger(0);
        if (!IsBackupName(f.name))
            throw BackupError(
                u"l'elenco del contenuto nomina un file non previsto: «%1»"_s.arg(f.name.left(80)));
        if (manifest.find(f.name))
            throw BackupError(u"l'elenco del contenuto nomina due volte il file %1"_s.arg(f.name));
        if (f.size < 0 || !isSha256Hex(sha) || f.recordSize != RecordSizeOf(f.name))
            throw damaged;
        if (f.recordSize > 0 && (f.size % f.recordSize != 0 || f.records != f.size / f.recordSize))
            throw BackupError(u"il file %1 non contiene un numero intero di schede"_s.arg(f.name));
        manifest.files.append(f);
    }
    return manifest;
}

// The whole check of a backup file; the message is the reason alone.
Manifest checkZip(const QString& path) {
    Zip archive = openForReading(path);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QHash<QString, zip_uint64_t> entries;
    std::optional<zip_uint64_t> manifestIndex;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            throw BackupError(zipReason(zip_get_error(archive.get())));
        const QString name = QString::fromUtf8(st.name);
        if (name == QLatin1StringView(kManifestName)) {
            if (manifestIndex)
                throw BackupError(u"contiene due volte l'elenco del contenuto"_s);
            manifestIndex = i;
            continue;
        }
        if (!IsBackupName(name))
            throw BackupError(u"contiene un file non previsto: «%1»"_s.arg(name.left(80)));
        if (entries.contains(name))
            throw BackupError(u"contiene due volte il file %1"_s.arg(name));
        entries.insert(name, i);
    }
    if (!manifestIndex)
        throw BackupError(
            u"manca l'elenco del contenuto (manifest.json): non è una copia di sicurezza di Tavoredo"_s);

    zip_stat_t st;
    if (zip_stat_index(archive.get(), *manifestIndex, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > kMaxManifestSize)
        throw BackupError(u"l'elenco del contenuto (manifest.json) è danneggiato"_s);
    QByteArray json;
    const QString manifestLabel = u"manifest.json"_s;
    readEntry(archive.get(), *manifestIndex, manifestLabel, static_cast<qint64>(st.size),
              [&json](const char* data, qint64 n) { json.append(data, n); });
    const Manifest manifest = fromJson(json);

    for (const FileEntry& f : manifest.files)
        if (!entries.contains(f.name))
            throw BackupError(u"manca il file %1 indicato nell'elenco del contenuto"_s.arg(f.name));
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (!manifest.find(it.key()))
            throw BackupError(
                u"contiene il file %1, che l'elenco del contenuto non indica"_s.arg(it.key()));

    for (const FileEntry& f : manifest.files) {
        const zip_uint64_t index = entries.value(f.name);
        if (zip_stat_index(archive.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            static_cast<qint64>(st.size) != f.size)
            throw BackupError(
                u"il file %1 non ha la dimensione indicata nell'elenco del contenuto"_s.arg(
                    f.name));
        if (readEntry(archive.get(), index, f.name, f.size, {}) != f.sha256)
            throw BackupError(
                u"il file %1 è danneggiato: la sua impronta SHA-256 non corrisponde"_s.arg(f.name));
    }
    return manifest;
}

// fsync of a file or a folder; false on failure.
bool syncPath(const QString& path, bool folder) {
    const int fd = ::open(encoded(path).constData(), O_RDONLY | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool renamePath(const QString& from, const QString& to) {
    return std::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

QByteArray hashFile(QFile& file, qint64 size) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kBlock, Qt::Uninitialized);
    qint64 left = size;
    while (left > 0) {
        const qint64 n = file.read(buffer.data(), std::min<qint64>(left, buffer.size()));
        if (n <= 0)
            return {};
        hash.addData(QByteArrayView(buffer.constData(), n));
        left -= n;
    }
    return hash.result().toHex();
}

// Writes all of a block to a file descriptor; false with errno set otherwise.
bool writeAll(int fd, const char* data, qint64 n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, static_cast<size_t>(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += w;
        n -= w;
    }
    return true;
}

} // namespace

const FileEntry* Manifest::find(const QString& name) const {
    for (const FileEntry& f : files)
        if (f.name == name)
            return &f;
    return nullptr;
}

bool IsBackupName(const QString& name) {
    return name == propertyName() || name == f24Name() || isYearArchive(name) ||
           name == kSettingsName || name == kLogoName || name == kPasswordName;
}

int RecordSizeOf(const QString& name) {
    if (name == propertyName())
        return PropertyRecord::kSize;
    if (name == f24Name())
        return F24Record::kSize;
    if (isYearArchive(name))
        return ReceiptRecord::kSize;
    return 0;
}

QStringList FilesToBackUp(const QString& programFolder) {
    QStringList names;
    for (const QString& name :
         QDir(programFolder).entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden))
        if (IsBackupName(name))
            names << name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int ka = sortKey(a);
        const int kb = sortKey(b);
        return ka != kb ? ka < kb : a < b;
    });
    return names;
}

Manifest CreateBackup(const QString& programFolder, const QString& zipPath,
                      const QString& programVersion, const QDateTime& now) {
    const auto fail = [](const QString& reason) {
        return BackupError(u"Impossibile creare la copia di sicurezza: %1.\n\r\n\r"
                           u"Nessun file è stato scritto."_s.arg(reason));
    };
    const QFileInfo target(zipPath);
    const QDir targetFolder = target.absoluteDir();
    if (!targetFolder.exists())
        throw fail(u"la cartella scelta non esiste"_s);
    // The copy must never take the place of one of the files it copies.
    if (IsBackupName(target.fileName()))
        throw fail(u"il nome scelto è quello di un archivio del programma"_s);

    Manifest manifest{now, programVersion, {}};
    const QDir folder(programFolder);
    for (const QString& name : FilesToBackUp(programFolder)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw fail(u"il file %1 non si può leggere"_s.arg(name));
        FileEntry entry{name, file.size(), {}, RecordSizeOf(name), 0};
        if (entry.recordSize > 0) {
            entry.records = entry.size / entry.recordSize;
            entry.size = entry.records * entry.recordSize;
        }
        entry.sha256 = hashFile(file, entry.size);
        if (entry.sha256.isEmpty())
            throw fail(u"il file %1 non si può leggere"_s.arg(name));
        manifest.files.append(entry);
    }
    const QByteArray json = toJson(manifest);

    // A name of our own beside the target; libzip writes its own temporary file next to it
    // and renames it over this one only when the whole archive is written.
    QString tempPath;
    {
        QTemporaryFile reserve(targetFolder.filePath(u".%1.XXXXXX"_s.arg(target.fileName())));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw fail(systemReason(errno ? errno : EACCES));
        tempPath = reserve.fileName();
    }
    const auto removeTemp = [&tempPath] { QFile::remove(tempPath); };

    int code = 0;
    zip_t* archive = zip_open(encoded(tempPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        removeTemp();
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = zipReason(&error);
        zip_error_fini(&error);
        throw fail(reason);
    }
    Zip owner(archive);
    const auto add = [&](const QString& name, zip_source_t* source) {
        if (!source)
            throw fail(zipReason(zip_get_error(archive)));
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw fail(zipReason(zip_get_error(archive)));
        }
        // The fastest deflate level: archives are mostly blanks and compress well anyway.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    };
    try {
        add(QString::fromLatin1(kManifestName),
            zip_source_buffer(archive, json.constData(), static_cast<zip_uint64_t>(json.size()),
                              0));
        for (const FileEntry& f : manifest.files) {
            // A length of 0 would mean "to the end of the file", trailing bytes included.
            zip_source_t* source =
                f.size == 0 ? zip_source_buffer(archive, nullptr, 0, 0)
                            : zip_source_file(archive, encoded(folder.filePath(f.name)).constData(),
                                              0, f.size);
            add(f.name, source);
        }
    } catch (...) {
        owner.reset();
        removeTemp();
        throw;
    }
    if (zip_close(archive) != 0) {
        const QString reason = zipReason(zip_get_error(archive));
        owner.reset();
        removeTemp();
        throw fail(reason);
    }
    owner.release();

    // Read back what is on disk before calling it a backup.
    try {
        if (!syncPath(tempPath, false))
            throw BackupError(systemReason(errno));
        const Manifest written = checkZip(tempPath);
        bool same = written.files.size() == manifest.files.size();
        for (qsizetype i = 0; same && i < written.files.size(); ++i)
            same = written.files[i].name == manifest.files[i].name &&
                   written.files[i].sha256 == manifest.files[i].sha256;
        if (!same)
            throw BackupError(u"la copia riletta non corrisponde agli archivi"_s);
        if (!renamePath(tempPath, target.absoluteFilePath()))
            throw BackupError(systemReason(errno));
    } catch (const BackupError& error) {
        removeTemp();
        throw BackupError(
            u"Impossibile creare la copia di sicurezza: la verifica del file "
            u"scritto non è riuscita (%1).\n\r\n\rNessun file è stato lasciato."_s.arg(
                error.message()));
    }
    syncPath(targetFolder.absolutePath(), true);
    return manifest;
}

Manifest CheckBackup(const QString& zipPath) {
    try {
        return checkZip(zipPath);
    } catch (const BackupError& error) {
        throw BackupError(u"Il file scelto non può essere ripristinato: %1.\n\r\n\r"
                          u"Nessun archivio è stato modificato."_s.arg(error.message()));
    }
}

QString SavedFilesFolderName(const QDateTime& now) {
    return u"prima del ripristino "_s + now.toString(u"yyyy-MM-dd hh-mm-ss"_s);
}

QString RestoreBackup(const QString& programFolder, const QString& zipPath,
                      const Manifest& manifest, const QDateTime& now,
                      const std::function<void(const QString&)>& afterPlacing) {
    const QDir folder(programFolder);
    const auto tempFor = [&folder](const QString& name) {
        return folder.filePath(u".%1.ripristino"_s.arg(name));
    };
    QStringList temps;
    const auto removeTemps = [&temps] {
        for (const QString& t : temps)
            QFile::remove(t);
    };

    // 1. Every file out of the backup, checked again, beside the current ones.
    try {
        Zip archive = openForReading(zipPath);
        for (const FileEntry& f : manifest.files) {
            const zip_int64_t index =
                zip_name_locate(archive.get(), f.name.toUtf8().constData(), 0);
            if (index < 0)
                throw BackupError(u"manca il file %1"_s.arg(f.name));
            const QString temp = tempFor(f.name);
            QFile::remove(temp); // left by an interrupted restore
            const int fd = ::open(encoded(temp).constData(), O_WRONLY | O_CREAT | O_EXCL,
                                  f.name == kPasswordName ? 0600 : 0666);
            if (fd < 0)
                throw BackupError(systemReason(errno));
            temps << temp;
            int writeError = 0;
            QByteArray sha;
            try {
                sha = readEntry(archive.get(), static_cast<zip_uint64_t>(index), f.name, f.size,
                                [fd, &writeError](const char* data, qint64 n) {
                                    if (!writeError && !writeAll(fd, data, n))
                                        writeError = errno;
                                });
            } catch (...) {
                ::close(fd);
                throw;
            }
            if (!writeError && ::fsync(fd) != 0)
                writeError = errno;
            if (::close(fd) != 0 && !writeError)
                writeError = errno;
            if (writeError)
                throw BackupError(systemReason(writeError));
            if (sha != f.sha256)
                throw BackupError(u"il file %1 è danneggiato"_s.arg(f.name));
        }
    } catch (const BackupError& error) {
        removeTemps();
        throw BackupError(u"Il ripristino non è stato eseguito: %1.\n\r\n\r"
                          u"Gli archivi attuali non sono stati modificati."_s.arg(error.message()));
    }

    // 2. The current files into the dated folder, 3. the restored ones in their place.
    QString savedName = SavedFilesFolderName(now);
    for (int n = 2; folder.exists(savedName); ++n)
        savedName = SavedFilesFolderName(now) + u" (%1)"_s.arg(n);
    const QString saved = folder.filePath(savedName);
    QStringList moved;
    QStringList placed;
    try {
        if (!folder.mkdir(savedName))
            throw BackupError(systemReason(errno ? errno : EACCES));
        const QDir savedDir(saved);
        for (const QString& name : FilesToBackUp(programFolder)) {
            if (name == kPasswordName && !manifest.find(name))
                continue;
            if (!renamePath(folder.filePath(name), savedDir.filePath(name)))
                throw BackupError(systemReason(errno));
            moved << name;
        }
        for (const FileEntry& f : manifest.files) {
            if (!renamePath(tempFor(f.name), folder.filePath(f.name)))
                throw BackupError(systemReason(errno));
            temps.removeOne(tempFor(f.name));
            placed << f.name;
            if (afterPlacing)
                afterPlacing(f.name);
        }
    } catch (const std::exception& error) {
        const auto* ours = dynamic_cast<const BackupError*>(&error);
        const QString reason = ours ? ours->message() : QString::fromLocal8Bit(error.what());
        bool back = true;
        for (const QString& name : placed)
            back = QFile::remove(folder.filePath(name)) && back;
        const QDir savedDir(saved);
        for (const QString& name : moved)
            back = renamePath(savedDir.filePath(name), folder.filePath(name)) && back;
        removeTemps();
        if (back) {
            folder.rmdir(savedName);
            syncPath(programFolder, true);
            throw BackupError(u"Il ripristino non è riuscito: %1.\n\r\n\r"
                              u"Gli archivi presenti prima del ripristino sono stati rimessi al "
                              u"loro posto."_s.arg(reason));
        }
        throw BackupError(u"Il ripristino non è riuscito: %1.\n\r\n\r"
                          u"Non è stato possibile rimettere al loro posto tutti gli archivi "
                          u"precedenti: si trovano nella cartella \"%2\" del programma."_s.arg(
                              reason, savedName));
    }
    syncPath(saved, true);
    syncPath(programFolder, true);
    return saved;
}

} // namespace backup

} // namespace tavoredo
