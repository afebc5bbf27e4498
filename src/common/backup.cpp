#include "common/backup.h"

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
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <unistd.h>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace backup {
namespace {

const QString kFormat = u"tavoredo-backup"_s;
constexpr int kFormatVersion = 1;
// A manifest lists a few dozen files: anything far larger is not one of ours.
constexpr qint64 kMaxManifestSize = 1 << 20;
constexpr qint64 kBlock = 1 << 20;

// SHA-256 through OpenSSL, which uses the processor's SHA instructions where there are (a
// gigabyte and more a second, where a portable implementation does a fraction of it).
class Sha256 {
public:
    Sha256() : context_(EVP_MD_CTX_new()) {
        if (!context_ || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1)
            throw std::bad_alloc();
    }
    ~Sha256() { EVP_MD_CTX_free(context_); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, qint64 n) {
        EVP_DigestUpdate(context_, data, static_cast<size_t>(n));
    }
    // Starts again, whatever was added.
    void reset() { EVP_DigestInit_ex(context_, EVP_sha256(), nullptr); }
    // The digest in lower-case hexadecimal; the hash starts again.
    QByteArray hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_, digest, &length);
        reset();
        return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length))
            .toHex();
    }

private:
    EVP_MD_CTX* context_;
};

// Hashes blocks, and hands them to a sink, on a thread of its own while the caller fills the
// next ones: reading an entry back inflates on one core and hashes on another. One pipe serves
// every entry of a file, so its thread and blocks are made once.
class HashingPipe {
public:
    HashingPipe() {
        for (Block& block : blocks_)
            block.data.resize(kBlock);
        thread_ = std::thread([this] { run(); });
    }
    ~HashingPipe() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    HashingPipe(const HashingPipe&) = delete;
    HashingPipe& operator=(const HashingPipe&) = delete;

    // Starts an entry: a new hash and checksum, its blocks handed to sink (which may be empty).
    void begin(const std::function<void(const char*, qint64)>* sink) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return consumed_ == produced_; });
        sha_.reset();
        crc_ = 0;
        sink_ = sink && *sink ? sink : nullptr;
    }
    // Waits until every submitted block is hashed and lets go of the sink; an entry whose
    // reading fails ends here too, before its sink goes away.
    void drain() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return consumed_ == produced_; });
        sink_ = nullptr;
    }
    // The next block to fill, once the hasher is done with it.
    QByteArray& acquire() {
        Block& block = blocks_[produced_ % blocks_.size()];
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&block] { return block.size == 0; });
        return block.data;
    }
    // The acquired block holds n bytes (n > 0).
    void submit(qint64 n) {
        {
            const std::lock_guard lock(mutex_);
            blocks_[produced_ % blocks_.size()].size = n;
            ++produced_;
        }
        changed_.notify_all();
    }
    // The CRC-32 of the blocks hashed so far (all of them after finish).
    quint32 crc() const { return crc_; }
    // Waits for every submitted block; the SHA-256 of them all in hexadecimal.
    QByteArray finish() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return consumed_ == produced_; });
        return sha_.hex();
    }

private:
    struct Block {
        QByteArray data;
        qint64 size = 0; // 0: free to fill
    };

    void run() {
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || consumed_ < produced_; });
            if (stopping_)
                return;
            Block& block = blocks_[consumed_ % blocks_.size()];
            lock.unlock();
            sha_.add(block.data.constData(), block.size);
            crc_ = libdeflate_crc32(crc_, block.data.constData(), static_cast<size_t>(block.size));
            if (sink_)
                (*sink_)(block.data.constData(), block.size);
            lock.lock();
            block.size = 0;
            ++consumed_;
            lock.unlock();
            changed_.notify_all();
        }
    }

    const std::function<void(const char*, qint64)>* sink_ = nullptr;
    std::array<Block, 4> blocks_;
    Sha256 sha_;
    quint32 crc_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t produced_ = 0;
    std::size_t consumed_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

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
    case EIO:
        return u"errore di lettura o scrittura sul disco"_s;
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

// Streams one entry to sink, checking its size and CRC-32 on the way, and returns its SHA-256
// in hexadecimal. A deflated or stored entry is inflated here from its raw data while a second
// thread checksums and hashes what comes out; any other method goes through libzip.
QByteArray readEntry(zip_t* archive, zip_uint64_t index, const QString& name, qint64 size,
                     HashingPipe& pipe, const std::function<void(const char*, qint64)>& sink = {}) {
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
                    output = &pipe.acquire();
                    filled = 0;
                }
            }
        }
        if (zip_fread(file.get(), input.data(), 1) != 0)
            throw damaged;
        if (filled > 0)
            pipe.submit(filled);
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
Manifest checkZip(const QString& path) {
    OpenedBackup backup = openBackup(path);
    HashingPipe pipe;
    for (const FileEntry& f : backup.manifest.files) {
        const zip_uint64_t index = backup.entries.value(f.name);
        listedEntry(backup.archive.get(), index, f);
        if (readEntry(backup.archive.get(), index, f.name, f.size, pipe) != f.sha256)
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
                   const std::vector<std::vector<qint64>>& pieces) {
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

// A source of an entry's data for libzip, made by zip_source_function: libzip calls back with a
// command, which is dispatched here, asks for the error of a failed one, and frees the source
// when done with it (also when the archive is discarded).
class ZipSource {
public:
    ZipSource() { zip_error_init(&error_); }
    virtual ~ZipSource() { zip_error_fini(&error_); }
    ZipSource(const ZipSource&) = delete;
    ZipSource& operator=(const ZipSource&) = delete;

    // The source for libzip, which owns this from then on; nullptr (and this deleted) when
    // libzip cannot make one.
    zip_source_t* release(zip_t* archive) {
        zip_source_t* source = zip_source_function(archive, &ZipSource::callback, this);
        if (!source)
            delete this;
        return source;
    }

protected:
    // What is known of the data (st comes initialised).
    virtual void stat(zip_stat_t& st) = 0;
    virtual bool open() = 0;
    virtual zip_int64_t read(char* data, zip_uint64_t length) = 0;
    virtual void close() {}

    // Keeps the error for libzip; -1 for returning.
    zip_int64_t fail(int zipError, int systemError) {
        zip_error_set(&error_, zipError, systemError);
        return -1;
    }

private:
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        auto* self = static_cast<ZipSource*>(state);
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_STAT:
            if (length < sizeof(zip_stat_t))
                return self->fail(ZIP_ER_INVAL, 0);
            zip_stat_init(static_cast<zip_stat_t*>(data));
            self->stat(*static_cast<zip_stat_t*>(data));
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_OPEN:
            return self->open() ? 0 : -1;
        case ZIP_SOURCE_READ:
            return self->read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            self->close();
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error_, data, length);
        case ZIP_SOURCE_FREE:
            delete self;
            return 0;
        default:
            return self->fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    zip_error_t error_;
};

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
                       FileCompressor* compressor)
        : path_(std::move(path)), size_(entry->size), entry_(entry), pieces_(pieces),
          deflater_(compressor->deflater), piece_(compressor->piece), sha_(compressor->sha) {}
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
    qsizetype taken_ = 0;
    quint32 crc_ = 0;
    qint64 packedSize_ = 0;
    bool finished_ = false;
};

// manifest.json, the last entry: its text is made when libzip comes to it, after every file
// before it has been read and hashed.
class ManifestSource final : public ZipSource {
public:
    explicit ManifestSource(const Manifest* manifest) : manifest_(manifest) {}

private:
    void stat(zip_stat_t& st) override {
        if (ready()) {
            st.valid = ZIP_STAT_SIZE;
            st.size = static_cast<zip_uint64_t>(json_.size());
        }
    }
    bool open() override {
        if (!ready()) {
            fail(ZIP_ER_INTERNAL, 0);
            return false;
        }
        taken_ = 0;
        return true;
    }
    zip_int64_t read(char* data, zip_uint64_t length) override {
        const qsizetype n =
            std::min<qsizetype>(json_.size() - taken_, static_cast<qsizetype>(length));
        std::memcpy(data, json_.constData() + taken_, static_cast<std::size_t>(n));
        taken_ += n;
        return n;
    }

    // The text, once every file is hashed.
    bool ready() {
        if (json_.isEmpty() && std::all_of(manifest_->files.cbegin(), manifest_->files.cend(),
                                           [](const FileEntry& f) { return !f.sha256.isEmpty(); }))
            json_ = toJson(*manifest_);
        return !json_.isEmpty();
    }

    const Manifest* manifest_;
    QByteArray json_;
    qsizetype taken_ = 0;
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

} // namespace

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
            throw fail(systemReason(errno ? errno : EACCES));
        tempPath = reserve.fileName();
    }
    const auto removeTemp = [&tempPath] { QFile::remove(tempPath); };

    // Made before the archive, so that they outlast the sources libzip closes when it goes.
    FileCompressor compressor;
    std::vector<std::vector<qint64>> pieces(static_cast<std::size_t>(manifest.files.size()));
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
            auto* source = new DeflatedFileSource(
                folder.filePath(f.name), &f, &pieces[static_cast<std::size_t>(i)], &compressor);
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
        throw fail(reason);
    }
    owner.release();

    // Read back what is on disk before calling it a backup.
    try {
        if (!syncPath(tempPath, false))
            throw BackupError(systemReason(errno));
        verifyWritten(tempPath, manifest, pieces);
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
                throw BackupError(systemReason(errno));
            temps << temp;
            int writeError = 0;
            QByteArray sha;
            try {
                sha = readEntry(archive.get(), static_cast<zip_uint64_t>(index), f.name, f.size,
                                pipe, [fd, &writeError](const char* data, qint64 n) {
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
            if (IsPasswordFile(name) && !manifest.find(name))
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
