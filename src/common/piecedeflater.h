#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tavoredo {

// Compresses the first `size` bytes of an open file as one raw deflate stream (the data of a ZIP
// entry) on every core: the file is cut into pieces that worker threads read, checksum (CRC-32)
// (with the processor's carry-less multiply) and deflate at the fastest level, each on its own,
// while the caller takes them in order. Each piece but the last ends on a byte boundary (a sync
// flush), so the pieces joined are a single stream that any inflater reads. Memory stays at a few
// pieces whatever the file's size.
class PieceDeflater {
public:
    struct Piece {
        QByteArray raw;    // the file's bytes
        QByteArray packed; // their deflate data
        quint32 crc = 0;   // CRC-32 of raw
    };

    static constexpr qint64 kPieceBytes = 1 << 20;

    PieceDeflater();
    ~PieceDeflater(); // stops the workers and waits for them
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    // Starts on the first size bytes of the open file fd, after the previous file is stopped.
    void start(int fd, qint64 size);
    // Stops the current file, waiting for the pieces being made; fd may be closed after it.
    void stop();

    // The next piece in file order into piece (its buffers are reused); false after the last.
    // On a failure to read (the file shorter than said, an I/O error) returns false with
    // error() set to the errno value (EIO for a short file).
    bool next(Piece& piece);
    int error() const { return error_; }

private:
    struct Slot {
        Piece piece;
        bool ready = false;
        int error = 0;
    };

    // A piece to make, with what it needs of its file, copied while the lock is held.
    struct Job {
        int fd;
        qint64 size;
        qint64 count;
        qint64 index;
    };

    void work();
    static int compress(const Job& job, Piece& piece, void* stream);

    int fd_ = -1;
    qint64 size_ = 0;
    qint64 count_ = 0; // pieces of the current file; 0 when there is none
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    qint64 nextToStart_ = 0;
    qint64 nextToDeliver_ = 0;
    int working_ = 0; // pieces being made
    bool stopping_ = false;
    int error_ = 0;
    std::vector<std::thread> workers_;
};

} // namespace tavoredo
