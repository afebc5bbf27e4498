#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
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

// Reads such a stream back on every core: the caller hands over each piece's deflate data with
// the number of bytes it must give, workers inflate the pieces each on its own and checksum
// them, and finish() gives the CRC-32 of the whole. Only for streams whose pieces are known
// (a backup just written); any other stream is read in one go.
class PieceInflater {
public:
    PieceInflater();
    ~PieceInflater();
    PieceInflater(const PieceInflater&) = delete;
    PieceInflater& operator=(const PieceInflater&) = delete;

    // Starts a stream.
    void begin();
    // The next piece: its deflate data and the size it inflates to. Waits while the workers
    // have enough in hand.
    void add(QByteArray packed, qint64 size, bool last);
    // Waits for every piece; the CRC-32 of the stream, or nothing when a piece does not inflate
    // to exactly its size (or the last does not end the stream).
    std::optional<quint32> finish();

private:
    struct Job {
        QByteArray packed;
        qint64 size = 0;
        bool last = false;
        qint64 index = 0;
    };
    struct Result {
        quint32 crc = 0;
        qint64 size = 0;
        bool ok = false;
    };

    void work();
    static bool inflatePiece(const Job& job, QByteArray& output, void* stream, quint32* crc);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Job> queue_;
    std::vector<Result> results_;
    qint64 added_ = 0;
    qint64 done_ = 0;
    int working_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace tavoredo
