#pragma once

// What the backup's files share inside the backup library: the hashing of entries as they are
// read, the ZIP handles and the few file operations of both the copy and the restore.
#include "common/backup.h"

#include <QByteArray>
#include <QString>

#include <libdeflate.h>
#include <openssl/evp.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace tavoredo {

namespace backup {
namespace detail {

constexpr qint64 kBlock = 1 << 20;

// One step of an operation as its Progress sees it: the bytes done of the step's total, and
// whether the operation has been asked to stop.
class StepTracker {
public:
    // cancelled: what the user is told when the operation stops here.
    StepTracker(const Progress& progress, Progress::Step step, qint64 total, QString cancelled)
        : progress_(progress), step_(step), total_(total), cancelled_(std::move(cancelled)) {
        report();
    }
    bool cancelRequested() const {
        return progress_.cancel && progress_.cancel->load(std::memory_order_relaxed);
    }
    // Throws Cancelled when the operation has been asked to stop.
    void stopIfCancelled() const {
        if (cancelRequested())
            throw Cancelled(cancelled_);
    }
    // n more bytes done; stops the operation first when it has been asked to.
    void advance(qint64 n) {
        stopIfCancelled();
        add(n);
    }
    // The same without stopping, for code that cannot throw (libzip's callbacks).
    void add(qint64 n) {
        done_ += n;
        report();
    }

private:
    void report() const {
        if (progress_.report)
            progress_.report(step_, done_, total_);
    }

    const Progress& progress_;
    const Progress::Step step_;
    const qint64 total_;
    const QString cancelled_;
    qint64 done_ = 0;
};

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

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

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

// A source whose data is made in memory when libzip opens it (a manifest, a spreadsheet): the
// subclass fills bytes_ in open() and calls rewind(); reading hands the bytes out in order.
class BytesZipSource : public ZipSource {
protected:
    void rewind() { taken_ = 0; }
    zip_int64_t read(char* data, zip_uint64_t length) override {
        const qsizetype n =
            std::min<qsizetype>(bytes_.size() - taken_, static_cast<qsizetype>(length));
        std::memcpy(data, bytes_.constData() + taken_, static_cast<std::size_t>(n));
        taken_ += n;
        return n;
    }

    QByteArray bytes_;

private:
    qsizetype taken_ = 0;
};

QByteArray encoded(const QString& path);
// The reason of a libzip failure, for the end of a sentence.
QString zipReason(zip_error_t* error);
// The same for the error code zip_open gives back.
QString zipReason(int openErrorCode);
// The backup opened for reading, its consistency checked; BackupError with the reason otherwise.
Zip openForReading(const QString& path);
// Streams one entry to sink, checking its size and CRC-32 on the way, and returns its SHA-256
// in hexadecimal. Each block read counts on the tracker, when given, which may stop the reading.
QByteArray readEntry(zip_t* archive, zip_uint64_t index, const QString& name, qint64 size,
                     HashingPipe& pipe, const std::function<void(const char*, qint64)>& sink = {},
                     StepTracker* tracker = nullptr);
// fsync of a file or a folder; false on failure.
bool syncPath(const QString& path, bool folder);
bool renamePath(const QString& from, const QString& to);
// Writes all of a block to a file descriptor; false with errno set otherwise.
bool writeAll(int fd, const char* data, qint64 n);

} // namespace detail
} // namespace backup

} // namespace tavoredo
