/*
 * Compresses a file to raw deflate, and checks such data, in pieces spread over worker threads.
 * PieceDeflater's workers take piece numbers in turn and fill a ring of slots, from which next()
 * hands the pieces out in file order after start(). PieceInflater takes packed pieces through
 * add() after begin(), and finish() joins the CRCs its workers computed. In each class one
 * condition variable serves all the waits, so a change that may end a wait is followed by
 * notify_all().
 */
#include "common/piecedeflater.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace tavoredo {

namespace {
// The number of pieces in flight: enough to keep every worker busy while the caller hashes.
std::size_t workerCount() {
    // hardware_concurrency() may return 0 when the count is unknown; the lower bound still gives
    // one worker.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores, 1, 8);
}

// count threads running work.
template <class Work> std::vector<std::thread> startWorkers(std::size_t count, Work work) {
    std::vector<std::thread> workers;
    workers.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        workers.emplace_back(work);
    return workers;
}

// Tells the workers to stop, under the lock they wait on, and waits for them.
void stopWorkers(std::mutex& mutex, std::condition_variable& changed, bool& stopping,
                 std::vector<std::thread>& workers) {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

// Reads exactly n bytes at offset; 0 or the errno value (EIO when the file ends early).
int readAt(int fd, char* data, qint64 n, qint64 offset) {
    // pread() may return fewer bytes than asked, and it leaves the file position alone, so several
    // workers can share one descriptor.
    while (n > 0) {
        const ssize_t r = ::pread(fd, data, static_cast<size_t>(n), static_cast<off_t>(offset));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (r == 0)
            return EIO;
        data += r;
        n -= r;
        offset += r;
    }
    return 0;
}
} // namespace

PieceDeflater::PieceDeflater() {
    const std::size_t workers = workerCount();
    // Sized before the threads start, as work() relies on slots_.size(). Four workers get nine
    // slots.
    slots_.resize(workers * 2 + 1);
    workers_ = startWorkers(workers, [this] { work(); });
}

PieceDeflater::~PieceDeflater() {
    stopWorkers(mutex_, changed_, stopping_, workers_);
}

// stop() first makes sure that no worker still uses the old job. The descriptor is not closed here
// and must stay open until stop() or the destructor has returned, as workers read from it.
void PieceDeflater::start(int fd, qint64 size) {
    stop();
    {
        const std::lock_guard lock(mutex_);
        fd_ = fd;
        size_ = size;
        // Rounds up: one byte more than two pieces gives 3. An empty file gives 0, so next()
        // returns false at once.
        count_ = (size + kPieceBytes - 1) / kPieceBytes;
    }
    changed_.notify_all();
}

void PieceDeflater::stop() {
    std::unique_lock lock(mutex_);
    count_ = 0; // no worker takes another piece
    // Waiting releases the mutex, so pieces under way can finish. Resetting the slots earlier
    // would let a late worker mark one ready for the next job.
    changed_.wait(lock, [this] { return working_ == 0; });
    fd_ = -1;
    size_ = 0;
    nextToStart_ = 0;
    nextToDeliver_ = 0;
    error_ = 0;
    for (Slot& slot : slots_) {
        slot.ready = false;
        slot.error = 0;
    }
}

int PieceDeflater::compress(const Job& job, Piece& piece, void* stream) {
    const qint64 offset = job.index * kPieceBytes;
    const qint64 n = std::min(kPieceBytes, job.size - offset);
    piece.raw.resize(static_cast<qsizetype>(n));
    if (const int error = readAt(job.fd, piece.raw.data(), n, offset))
        return error;
    const auto* bytes = reinterpret_cast<const Bytef*>(piece.raw.constData());
    piece.crc = libdeflate_crc32(0, bytes, static_cast<size_t>(n));

    auto* z = static_cast<z_stream*>(stream);
    // Starting afresh makes each piece independent of those before it, so pieces can be compressed
    // at the same time.
    if (deflateReset(z) != Z_OK)
        return ENOMEM;
    // deflateBound does not count the sync flush's empty block: a few bytes more.
    piece.packed.resize(static_cast<qsizetype>(deflateBound(z, static_cast<uLong>(n)) + 64));
    z->next_in = const_cast<Bytef*>(bytes);
    z->avail_in = static_cast<uInt>(n);
    z->next_out = reinterpret_cast<Bytef*>(piece.packed.data());
    z->avail_out = static_cast<uInt>(piece.packed.size());
    // A sync flush ends a middle piece on a byte boundary without closing the stream; only the
    // last piece closes it. Joined in order, the pieces form one stream.
    const bool last = job.index == job.count - 1;
    const int result = deflate(z, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (result != (last ? Z_STREAM_END : Z_OK) || z->avail_in != 0 || z->avail_out == 0)
        return ENOMEM;
    piece.packed.resize(piece.packed.size() - static_cast<qsizetype>(z->avail_out));
    return 0;
}

void PieceDeflater::work() {
    z_stream stream{};
    // Raw deflate (no zlib header: the ZIP entry holds the bare stream) at the fastest level.
    const bool ready =
        deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    for (;;) {
        std::unique_lock lock(mutex_);
        // A piece may start only once its slot is free: with nine slots and nothing delivered,
        // pieces 0 to 8 may run, and piece 9 waits until piece 0 has left slot 0.
        changed_.wait(lock, [this] {
            return stopping_ ||
                   (nextToStart_ < count_ &&
                    nextToStart_ < nextToDeliver_ + static_cast<qint64>(slots_.size()));
        });
        if (stopping_)
            break;
        const Job job{fd_, size_, count_, nextToStart_++};
        Slot& slot = slots_[static_cast<std::size_t>(job.index) % slots_.size()];
        ++working_;
        lock.unlock();
        // Runs unlocked, as the slot is this worker's alone until ready is set. A failed
        // deflateInit2() is reported through the slot, so next() does not wait forever.
        const int error = ready ? compress(job, slot.piece, &stream) : ENOMEM;
        lock.lock();
        slot.error = error;
        slot.ready = true;
        --working_;
        lock.unlock();
        changed_.notify_all();
    }
    if (ready)
        deflateEnd(&stream);
}

// Waits for the next piece in file order, even when later ones are ready. False means either the
// end, with error_ still 0, or a failure, which lasts until stop().
bool PieceDeflater::next(Piece& piece) {
    if (error_ != 0 || nextToDeliver_ >= count_)
        return false;
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[static_cast<std::size_t>(nextToDeliver_) % slots_.size()];
    changed_.wait(lock, [&slot] { return slot.ready; });
    if (slot.error != 0) {
        error_ = slot.error;
        return false;
    }
    // The caller's spent buffers go back to the slot for a later piece.
    std::swap(piece, slot.piece);
    slot.ready = false;
    ++nextToDeliver_;
    lock.unlock();
    changed_.notify_all();
    return true;
}

PieceInflater::PieceInflater() : workers_(startWorkers(workerCount(), [this] { work(); })) {}

PieceInflater::~PieceInflater() {
    stopWorkers(mutex_, changed_, stopping_, workers_);
}

void PieceInflater::begin() {
    std::unique_lock lock(mutex_);
    // A worker still busy would otherwise write its result into the cleared list.
    changed_.wait(lock, [this] { return queue_.empty() && working_ == 0; });
    results_.clear();
    added_ = 0;
    done_ = 0;
}

void PieceInflater::add(QByteArray packed, qint64 size, bool last) {
    {
        std::unique_lock lock(mutex_);
        // A few pieces in hand per worker keep memory flat.
        changed_.wait(lock, [this] { return queue_.size() < workers_.size() * 2; });
        // The index is the position of the result added just below, so the order of the add()
        // calls survives whatever order the workers finish in.
        queue_.push_back(Job{std::move(packed), size, last, added_++});
        results_.emplace_back();
    }
    changed_.notify_all();
}

std::optional<quint32> PieceInflater::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_ == added_; });
    quint32 crc = 0;
    for (const Result& result : results_) {
        if (!result.ok)
            return std::nullopt;
        // crc32_combine() needs only the length of the second part, so the data is not read again.
        // With no pieces the result is 0.
        crc =
            static_cast<quint32>(crc32_combine(crc, result.crc, static_cast<z_off_t>(result.size)));
    }
    return crc;
}

bool PieceInflater::inflatePiece(const Job& job, QByteArray& output, void* stream, quint32* crc) {
    auto* z = static_cast<z_stream*>(stream);
    if (inflateReset(z) != Z_OK)
        return false;
    // One byte more than expected: a piece that gives more is caught, not cut short.
    output.resize(static_cast<qsizetype>(job.size + 1));
    z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(job.packed.constData()));
    z->avail_in = static_cast<uInt>(job.packed.size());
    z->next_out = reinterpret_cast<Bytef*>(output.data());
    z->avail_out = static_cast<uInt>(output.size());
    const int result = inflate(z, Z_SYNC_FLUSH);
    const qint64 produced = output.size() - static_cast<qsizetype>(z->avail_out);
    // A middle piece ends on its sync flush with all its input taken; the last ends the stream.
    if (job.last ? result != Z_STREAM_END : (result != Z_OK && result != Z_BUF_ERROR))
        return false;
    // For an expected 100 bytes the buffer holds 101, so a count of 99 or 101 fails here, as does
    // packed input left over.
    if (z->avail_in != 0 || produced != job.size)
        return false;
    *crc = libdeflate_crc32(0, output.constData(), static_cast<size_t>(produced));
    return true;
}

void PieceInflater::work() {
    z_stream stream{};
    const bool ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    QByteArray output;
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            break;
        Job job = std::move(queue_.front());
        queue_.erase(queue_.begin());
        ++working_;
        lock.unlock();
        changed_.notify_all();
        Result result;
        result.size = job.size;
        result.ok = ready && inflatePiece(job, output, &stream, &result.crc);
        lock.lock();
        // Stored by index under the lock, because add() may grow results_ and move its elements
        // while a piece is being inflated.
        results_[static_cast<std::size_t>(job.index)] = result;
        ++done_;
        --working_;
        lock.unlock();
        changed_.notify_all();
    }
    if (ready)
        inflateEnd(&stream);
}

} // namespace tavoredo
