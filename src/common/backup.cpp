#include "common/backup.h"

#include "common/backupinternal.h"

#include "common/piecedeflater.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryFile>

#include <libdeflate.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <unistd.h>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace backup {
namespace detail {

const QString kFormat = u"tavoredo-backup"_s;
constexpr int kFormatVersion = 1;
// A manifest lists a few dozen files: anything far larger is not one of ours.
constexpr qint64 kMaxManifestSize = 1 << 20;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString zipReason(int openErrorCode) {
    zip_error_t error;
    zip_error_init_with_code(&error, openErrorCode);
    const QString reason = zipReason(&error);
    zip_error_fini(&error);
    return reason;
}

QString zipReason(zip_error_t* error) {
    if (zip_error_code_system(error) != 0 && zip_error_system_type(error) == ZIP_ET_SYS)
        return SystemReason(zip_error_code_system(error));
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
    case ZIP_ER_EXISTS:
        return u"contiene due volte lo stesso file"_s;
    case ZIP_ER_MULTIDISK:
        return u"è un file ZIP diviso in più parti, che il programma non legge"_s;
    case ZIP_ER_COMPNOTSUPP:
        return u"usa un metodo di compressione che il programma non conosce"_s;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return u"è protetto da una password"_s;
    case ZIP_ER_MEMORY:
        return u"la memoria non è sufficiente"_s;
    default:
        return u"non è un file ZIP che il programma sappia leggere (errore %1 della libreria "
               u"ZIP)"_s.arg(zip_error_code_zip(error));
    }
}

// The name a ZIP holds twice, read without the consistency checks that refuse such a file at
// once; empty when none is found.
QString nameHeldTwice(const QString& path) {
    int code = 0;
    const Zip archive(zip_open(encoded(path).constData(), ZIP_RDONLY, &code));
    if (!archive)
        return {};
    QSet<QByteArray> seen;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!name)
            continue;
        const QByteArray key(name);
        if (seen.contains(key))
            return QString::fromUtf8(key).left(80);
        seen.insert(key);
    }
    return {};
}

Zip openForReading(const QString& path) {
    int code = 0;
    zip_t* archive = zip_open(encoded(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive && code == ZIP_ER_EXISTS) {
        if (const QString name = nameHeldTwice(path); !name.isEmpty())
            throw BackupError(u"contiene due volte il file %1"_s.arg(name));
    }
    if (!archive) {
        throw BackupError(zipReason(code));
    }
    return Zip(archive);
}

// Streams one entry to sink, checking its size and CRC-32 on the way, and returns its SHA-256
// in hexadecimal. A deflated or stored entry is inflated here from its raw data while a second
// thread checksums and hashes what comes out; any other method goes through libzip.
QByteArray readEntry(zip_t* archive, zip_uint64_t index, const QString& name, qint64 size,
                     HashingPipe& pipe, const std::function<void(const char*, qint64)>& sink,
                     StepTracker* tracker) {
    const BackupError damaged(u"il file %1 è danneggiato"_s.arg(name));
    const BackupError wrongSize(
        u"il file %1 non ha la dimensione indicata nell'elenco"_s.arg(name));
    zip_stat_t st;
    if (zip_stat_index(archive, index, 0, &st) != 0)
        throw damaged;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throw damaged;
    const bool raw = (st.valid & ZIP_STAT_COMP_METHOD) && (st.valid & ZIP_STAT_CRC) &&
                     (st.comp_method == ZIP_CM_DEFLATE || st.comp_method == ZIP_CM_STORE);
    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(archive, index, raw ? ZIP_FL_COMPRESSED : 0));
    if (!file)
        throw damaged;
    pipe.begin(&sink);
    struct Drain {
        HashingPipe& pipe;
        ~Drain() { pipe.drain(); }
    } drain{pipe};
    qint64 total = 0;
    const auto count = [&](qint64 n) {
        total += n;
        if (total > size)
            throw wrongSize;
    };
    if (!raw || st.comp_method == ZIP_CM_STORE) {
        // libzip checks the CRC-32 of what it decodes; a stored entry's bytes are checked here.
        for (;;) {
            QByteArray& buffer = pipe.acquire();
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
            if (n < 0)
                throw damaged;
            if (n == 0)
                break;
            count(n);
            pipe.submit(n);
            if (tracker)
                tracker->advance(n);
        }
    } else {
        struct Inflater {
            z_stream stream{};
            bool ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
            ~Inflater() {
                if (ready)
                    inflateEnd(&stream);
            }
        } inflater;
        z_stream& z = inflater.stream;
        if (!inflater.ready)
            throw std::bad_alloc();
        QByteArray input(256 << 10, Qt::Uninitialized);
        QByteArray* output = &pipe.acquire();
        qint64 filled = 0;
        bool ended = false;
        while (!ended) {
            const zip_int64_t n = zip_fread(file.get(), input.data(), input.size());
            if (n <= 0) // an error, or the data ends before the stream does
                throw damaged;
            z.next_in = reinterpret_cast<Bytef*>(input.data());
            z.avail_in = static_cast<uInt>(n);
            while (z.avail_in > 0) {
                if (ended) // bytes after the end of the stream
                    throw damaged;
                z.next_out = reinterpret_cast<Bytef*>(output->data() + filled);
                z.avail_out = static_cast<uInt>(output->size() - filled);
                const uInt before = z.avail_out;
                const int result = inflate(&z, Z_NO_FLUSH);
                if (result == Z_STREAM_END)
                    ended = true;
                else if (result != Z_OK)
                    throw damaged;
                const qint64 produced = before - z.avail_out;
                count(produced);
                filled += produced;
                if (filled == output->size()) {
                    pipe.submit(filled);
                    if (tracker)
                        tracker->advance(filled);
                    output = &pipe.acquire();
                    filled = 0;
                }
            }
        }
        if (zip_fread(file.get(), input.data(), 1) != 0)
            throw damaged;
        if (filled > 0) {
            pipe.submit(filled);
            if (tracker)
                tracker->advance(filled);
        }
    }
    if (total != size)
        throw wrongSize;
    const QByteArray sha = pipe.finish();
    if (raw && pipe.crc() != st.crc)
        throw damaged;
    return sha;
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
        if (f.crc32)
            o.insert(u"crc32"_s,
                     u"%1"_s.arg(static_cast<qulonglong>(*f.crc32), 8, 16, QChar(u'0')));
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

bool isLowerHex(const QString& text, qsizetype digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](QChar c) {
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
        if (o.contains(u"crc32"_s)) {
            const QString crc = o.value(u"crc32"_s).toString();
            if (!isLowerHex(crc, 8))
                throw damaged;
            f.crc32 = crc.toUInt(nullptr, 16);
        }
        if (!IsBackupName(f.name))
            throw BackupError(
                u"l'elenco del contenuto nomina un file non previsto: «%1»"_s.arg(f.name.left(80)));
        if (manifest.find(f.name))
            throw BackupError(u"l'elenco del contenuto nomina due volte il file %1"_s.arg(f.name));
        if (f.size < 0 || !isLowerHex(sha, 64) || f.recordSize != RecordSizeOf(f.name))
            throw damaged;
        if (f.recordSize > 0 && (f.size % f.recordSize != 0 || f.records != f.size / f.recordSize))
            throw BackupError(u"il file %1 non contiene un numero intero di schede"_s.arg(f.name));
        manifest.files.append(f);
    }
    return manifest;
}

// A backup file opened and checked up to its contents: the names it holds, its manifest, no
// file missing or extra. The message of a failure is the reason alone.
struct OpenedBackup {
    Zip archive;
    QHash<QString, zip_uint64_t> entries;
    Manifest manifest;
};

OpenedBackup openBackup(const QString& path) {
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
    HashingPipe pipe;
    readEntry(archive.get(), *manifestIndex, manifestLabel, static_cast<qint64>(st.size), pipe,
              [&json](const char* data, qint64 n) { json.append(data, n); });
    const Manifest manifest = fromJson(json);

    for (const FileEntry& f : manifest.files)
        if (!entries.contains(f.name))
            throw BackupError(u"manca il file %1 indicato nell'elenco del contenuto"_s.arg(f.name));
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (!manifest.find(it.key()))
            throw BackupError(
                u"contiene il file %1, che l'elenco del contenuto non indica"_s.arg(it.key()));

    return {std::move(archive), std::move(entries), manifest};
}

// The size and CRC-32 of an entry as the ZIP lists them, checked against the manifest.
zip_stat_t listedEntry(zip_t* archive, zip_uint64_t index, const FileEntry& f) {
    zip_stat_t st;
    if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        static_cast<qint64>(st.size) != f.size)
        throw BackupError(
            u"il file %1 non ha la dimensione indicata nell'elenco del contenuto"_s.arg(f.name));
    if (f.crc32 && (!(st.valid & ZIP_STAT_CRC) || st.crc != *f.crc32))
        throw BackupError(
            u"il file %1 non corrisponde all'elenco del contenuto (CRC-32)"_s.arg(f.name));
    return st;
}

// The whole check of a backup file: its structure, then every file's size, CRC-32 and SHA-256.
qint64 totalSize(const Manifest& manifest) {
    qint64 total = 0;
    for (const FileEntry& f : manifest.files)
        total += f.size;
    return total;
}

Manifest checkZip(const QString& path, const Progress& progress) {
    OpenedBackup backup = openBackup(path);
    StepTracker checking(progress, Progress::Step::Checking, totalSize(backup.manifest),
                         u"Il controllo del file scelto è stato annullato.\n\r\n\r"
                         u"Nessun archivio è stato modificato."_s);
    HashingPipe pipe;
    for (const FileEntry& f : backup.manifest.files) {
        const zip_uint64_t index = backup.entries.value(f.name);
        listedEntry(backup.archive.get(), index, f);
        if (readEntry(backup.archive.get(), index, f.name, f.size, pipe, {}, &checking) != f.sha256)
            throw BackupError(
                u"il file %1 è danneggiato: la sua impronta SHA-256 non corrisponde"_s.arg(f.name));
    }
    return backup.manifest;
}

// The check of a backup just written, read back from the disk: its structure and its manifest
// as written, then every file inflated again, its pieces on every core, to the size and CRC-32
// the manifest lists. Those were taken from the same reading of the file as its SHA-256, so the
// copy holds what was hashed; the restore checks the SHA-256 itself.
void verifyWritten(const QString& path, const Manifest& written,
                   const std::vector<std::vector<qint64>>& pieces, StepTracker& checking) {
    const OpenedBackup backup = openBackup(path);
    const QList<FileEntry>& read = backup.manifest.files;
    bool same = read.size() == written.files.size();
    for (qsizetype i = 0; same && i < read.size(); ++i)
        same = read[i].name == written.files[i].name && read[i].size == written.files[i].size &&
               read[i].sha256 == written.files[i].sha256 && read[i].crc32 == written.files[i].crc32;
    if (!same)
        throw BackupError(u"l'elenco del contenuto riletto non corrisponde agli archivi"_s);
    PieceInflater inflater;
    QByteArray probe(1, Qt::Uninitialized);
    for (qsizetype i = 0; i < read.size(); ++i) {
        const FileEntry& f = read[i];
        const BackupError damaged(u"il file %1 è danneggiato"_s.arg(f.name));
        const zip_uint64_t index = backup.entries.value(f.name);
        const zip_stat_t st = listedEntry(backup.archive.get(), index, f);
        if (f.size == 0)
            continue;
        if (!f.crc32 || !(st.valid & ZIP_STAT_COMP_METHOD) || st.comp_method != ZIP_CM_DEFLATE)
            throw damaged;
        std::unique_ptr<zip_file_t, ZipFileCloser> file(
            zip_fopen_index(backup.archive.get(), index, ZIP_FL_COMPRESSED));
        if (!file)
            throw damaged;
        inflater.begin();
        const std::vector<qint64>& sizes = pieces[static_cast<std::size_t>(i)];
        qint64 left = f.size;
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            QByteArray packed(static_cast<qsizetype>(sizes[k]), Qt::Uninitialized);
            if (zip_fread(file.get(), packed.data(), static_cast<zip_uint64_t>(packed.size())) !=
                packed.size())
                throw damaged;
            const qint64 n = std::min(PieceDeflater::kPieceBytes, left);
            left -= n;
            inflater.add(std::move(packed), n, k + 1 == sizes.size());
            checking.advance(n);
        }
        const std::optional<quint32> crc = inflater.finish();
        if (left != 0 || zip_fread(file.get(), probe.data(), 1) != 0 || !crc || *crc != *f.crc32)
            throw damaged;
    }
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

// What the file sources share, one file at a time: the workers, the piece in hand and the hash.
struct FileCompressor {
    PieceDeflater deflater;
    PieceDeflater::Piece piece;
    Sha256 sha;
};

// The data of one file for libzip, deflated by a PieceDeflater on every core and hashed here in
// file order, so each byte is read once. The stat says the data is deflated already, so libzip
// writes it as it is, with the CRC-32 and the sizes given here once the last piece is read.
class DeflatedFileSource final : public ZipSource {
public:
    DeflatedFileSource(QString path, FileEntry* entry, std::vector<qint64>* pieces,
                       FileCompressor* compressor, StepTracker* writing)
        : path_(std::move(path)), size_(entry->size), entry_(entry), pieces_(pieces),
          deflater_(compressor->deflater), piece_(compressor->piece), sha_(compressor->sha),
          writing_(writing) {}
    ~DeflatedFileSource() override { closeFile(); }

private:
    void stat(zip_stat_t& st) override {
        st.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
        st.size = static_cast<zip_uint64_t>(size_);
        st.comp_method = ZIP_CM_DEFLATE;
        struct stat info {};
        if (::stat(encoded(path_).constData(), &info) == 0) {
            st.valid |= ZIP_STAT_MTIME;
            st.mtime = info.st_mtime;
        }
        if (finished_) {
            st.valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            st.crc = crc_;
            st.comp_size = static_cast<zip_uint64_t>(packedSize_);
        }
    }

    bool open() override {
        closeFile();
        fd_ = ::open(encoded(path_).constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            fail(ZIP_ER_OPEN, errno);
            return false;
        }
        deflater_.start(fd_, size_);
        piece_.packed.clear();
        pieces_->clear();
        taken_ = 0;
        crc_ = 0;
        packedSize_ = 0;
        finished_ = false;
        sha_.reset();
        return true;
    }

    zip_int64_t read(char* data, zip_uint64_t length) override {
        zip_uint64_t filled = 0;
        while (filled < length && !finished_) {
            if (taken_ == piece_.packed.size()) {
                // Asked to stop: the write fails, and libzip removes what it had written.
                if (writing_->cancelRequested())
                    return fail(ZIP_ER_CANCELLED, 0);
                if (!deflater_.next(piece_)) {
                    if (deflater_.error() != 0)
                        return fail(ZIP_ER_READ, deflater_.error());
                    finished_ = true;
                    entry_->sha256 = sha_.hex();
                    entry_->crc32 = crc_;
                    break;
                }
                sha_.add(piece_.raw.constData(), piece_.raw.size());
                crc_ = static_cast<quint32>(
                    crc32_combine(crc_, piece_.crc, static_cast<z_off_t>(piece_.raw.size())));
                packedSize_ += piece_.packed.size();
                pieces_->push_back(piece_.packed.size());
                writing_->add(piece_.raw.size());
                taken_ = 0;
            }
            const qsizetype n = std::min<qsizetype>(piece_.packed.size() - taken_,
                                                    static_cast<qsizetype>(length - filled));
            std::memcpy(data + filled, piece_.packed.constData() + taken_,
                        static_cast<std::size_t>(n));
            taken_ += n;
            filled += static_cast<zip_uint64_t>(n);
        }
        return static_cast<zip_int64_t>(filled);
    }

    void close() override { closeFile(); }

    void closeFile() {
        if (fd_ < 0)
            return;
        deflater_.stop();
        ::close(fd_);
        fd_ = -1;
    }

    const QString path_;
    const qint64 size_;
    FileEntry* const entry_;
    std::vector<qint64>* const pieces_;
    int fd_ = -1;
    PieceDeflater& deflater_;
    PieceDeflater::Piece& piece_;
    Sha256& sha_;
    StepTracker* const writing_;
    qsizetype taken_ = 0;
    quint32 crc_ = 0;
    qint64 packedSize_ = 0;
    bool finished_ = false;
};

// manifest.json, the last entry: its text is made when libzip comes to it, after every file
// before it has been read and hashed.
class ManifestSource final : public BytesZipSource {
public:
    explicit ManifestSource(const Manifest* manifest) : manifest_(manifest) {}

private:
    void stat(zip_stat_t& st) override {
        if (ready()) {
            st.valid = ZIP_STAT_SIZE;
            st.size = static_cast<zip_uint64_t>(bytes_.size());
        }
    }
    bool open() override {
        if (!ready()) {
            fail(ZIP_ER_INTERNAL, 0);
            return false;
        }
        rewind();
        return true;
    }
    // The text, once every file is hashed.
    bool ready() {
        if (bytes_.isEmpty() && std::all_of(manifest_->files.cbegin(), manifest_->files.cend(),
                                            [](const FileEntry& f) { return !f.sha256.isEmpty(); }))
            bytes_ = toJson(*manifest_);
        return !bytes_.isEmpty();
    }

    const Manifest* manifest_;
};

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

} // namespace detail

using namespace detail;

Manifest CreateBackup(const QString& programFolder, const QString& zipPath,
                      const QString& programVersion, const QDateTime& now,
                      const Progress& progress) {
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
        FileEntry entry{name, file.size(), {}, RecordSizeOf(name), 0, {}};
        if (entry.recordSize > 0) {
            entry.records = entry.size / entry.recordSize;
            entry.size = entry.records * entry.recordSize;
        }
        if (entry.size == 0) {
            entry.sha256 = Sha256().hex();
            entry.crc32 = 0;
        }
        manifest.files.append(entry);
    }

    // A name of our own beside the target; libzip writes its own temporary file next to it
    // and renames it over this one only when the whole archive is written.
    QString tempPath;
    {
        QTemporaryFile reserve(targetFolder.filePath(u".%1.XXXXXX"_s.arg(target.fileName())));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw fail(SystemReason(errno ? errno : EACCES));
        tempPath = reserve.fileName();
    }
    const auto removeTemp = [&tempPath] { QFile::remove(tempPath); };

    const QString cancelled = u"La copia di sicurezza è stata annullata.\n\r\n\r"
                              u"Nessun file è stato scritto."_s;
    // Made before the archive, so that they outlast the sources libzip closes when it goes.
    StepTracker writing(progress, Progress::Step::Writing, totalSize(manifest), cancelled);
    FileCompressor compressor;
    std::vector<std::vector<qint64>> pieces(static_cast<std::size_t>(manifest.files.size()));
    int code = 0;
    zip_t* archive = zip_open(encoded(tempPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        removeTemp();
        throw fail(zipReason(code));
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
        return static_cast<zip_uint64_t>(index);
    };
    try {
        for (qsizetype i = 0; i < manifest.files.size(); ++i) {
            FileEntry& f = manifest.files[i];
            if (f.size == 0) {
                add(f.name, zip_source_buffer(archive, nullptr, 0, 0));
                continue;
            }
            // Deflated here at the fastest level, on every core (archives are mostly blanks
            // and compress well anyway); the SHA-256 and CRC-32 come from the same reading.
            auto* source =
                new DeflatedFileSource(folder.filePath(f.name), &f,
                                       &pieces[static_cast<std::size_t>(i)], &compressor, &writing);
            add(f.name, source->release(archive));
        }
        const zip_uint64_t index = add(QString::fromLatin1(kManifestName),
                                       (new ManifestSource(&manifest))->release(archive));
        zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 1);
    } catch (...) {
        owner.reset();
        removeTemp();
        throw;
    }
    if (zip_close(archive) != 0) {
        const QString reason = zipReason(zip_get_error(archive));
        owner.reset();
        removeTemp();
        writing.stopIfCancelled();
        throw fail(reason);
    }
    owner.release();

    // Read back what is on disk before calling it a backup. The file reaches the disk while it
    // is read back (the sync waits on the disk, the reading keeps the cores busy), and only a
    // copy both synced and checked takes the target's name.
    try {
        // A future of std::async waits for its thread when destroyed, so a failed check never
        // removes the file while it is being synced.
        std::future<int> synced = std::async(
            std::launch::async, [&tempPath] { return syncPath(tempPath, false) ? 0 : errno; });
        StepTracker checking(progress, Progress::Step::Checking, totalSize(manifest), cancelled);
        verifyWritten(tempPath, manifest, pieces, checking);
        if (const int error = synced.get())
            throw BackupError(SystemReason(error));
        if (!renamePath(tempPath, target.absoluteFilePath()))
            throw BackupError(SystemReason(errno));
    } catch (const Cancelled&) {
        removeTemp();
        throw;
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

Manifest CheckBackup(const QString& zipPath, const Progress& progress) {
    try {
        return checkZip(zipPath, progress);
    } catch (const Cancelled&) {
        throw;
    } catch (const BackupError& error) {
        throw BackupError(u"Il file scelto non può essere ripristinato: %1.\n\r\n\r"
                          u"Nessun archivio è stato modificato."_s.arg(error.message()));
    }
}

} // namespace backup

} // namespace tavoredo
