#include "common/archivehitsmodel.h"

#include "common/fixedwidthrow.h"
#include "common/recordmatcher.h"
#include "storage/memorypages.h"
#include "storage/windows1252.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>

namespace tavoredo {

namespace {
// Rows read at once when a row outside the cache is asked for: a screenful and some rows before
// it, since views scroll both ways; a list read row after row (the list search, the report)
// doubles the rows it reads each time, up to the largest window.
constexpr int kFirstWindow = 64;
constexpr int kLargestWindow = 2048;
constexpr int kRowsBefore = 16;
// Records next to each other in the archive are read in one go, this many at most.
constexpr qint64 kLargestRun = 64;
constexpr qint64 kReservedHits = 1 << 20;
// Hits whose room is mapped at once, ahead of the search that fills it.
constexpr std::size_t kPopulatedHits = 16 << 10;
// A search by criteria reads the archive in two halves at once from this many records and bytes:
// below, a thread costs more than it saves.
constexpr qint64 kSplitRecords = 256;
constexpr qint64 kSplitBytes = 4 << 20;

// Reads the n records from first on into buffer, which grows (mapped in one call) when short.
void readRun(RecordFile& archive, qint64 first, int n, QByteArray& buffer) {
    const qsizetype bytes = qsizetype(n) * archive.recordSize();
    if (buffer.size() < bytes) {
        buffer.resize(bytes);
        PopulatePages(buffer.data(), std::size_t(bytes));
    }
    archive.readRecords(first, n, buffer.data());
}
} // namespace

ArchiveHitsModel::ArchiveHitsModel(ArchiveSource source, RowText text, RowKey key, QObject* parent)
    : QAbstractListModel(parent), source_(std::move(source)), text_(std::move(text)),
      key_(std::move(key)) {}

ArchiveHitsModel::ArchiveHitsModel(ArchiveSource source, const FixedWidthRow& row, QObject* parent)
    : ArchiveHitsModel(
          std::move(source), [&row](QByteArrayView image) { return row.rowText(image); },
          [&row](QByteArrayView image) { return row.key(image); }, parent) {}

ArchiveHitsModel::~ArchiveHitsModel() {
    waitForWorker();
}

void ArchiveHitsModel::scanHits(const ArchiveSource& source, const Accept& accept,
                                std::vector<qint64>& hits, qint64 from, qint64 to,
                                const Claim* claim) {
    const std::unique_ptr<RecordFile> archive = source.open();
    // Room for every record up to a point, so a list of every card is not copied as it grows;
    // of the room a short list leaves unused, only the stretch mapped ahead of its last hit
    // (below) costs memory.
    const qint64 records = std::max<qint64>(0, std::min(to, archive->count()) - from);
    const std::size_t room = std::size_t(std::min(records, kReservedHits));
    hits.reserve(room);
    std::size_t populated = 0;
    const qsizetype size = source.recordSize;
    archive->scanBlocks(from, to, [&](QByteArrayView block, qint64 first) {
        if (claim && !(*claim)(first, block.size() / size))
            return false;
        for (qsizetype at = 0; at < block.size(); at += size, ++first) {
            if (!accept(block.sliced(at, size)))
                continue;
            if (hits.size() == populated && populated < room) {
                // The next stretch of the reserved room, mapped in one call, not a fault a page.
                const std::size_t more = std::min(kPopulatedHits, room - populated);
                PopulatePages(hits.data() + populated, more * sizeof(qint64));
                populated += more;
            }
            hits.push_back(first);
        }
        return true;
    });
    archive->close();
}

void ArchiveHitsModel::relist(const std::function<void()>& scan) {
    waitForWorker();
    beginResetModel();
    // Whatever happens, the views learn about the rows listed until then.
    struct EndReset {
        ArchiveHitsModel* model;
        ~EndReset() { model->endResetModel(); }
    } endReset{this};
    hits_.clear();
    rowCount_ = 0;
    dropCache();
    // The rows listed, also when the scan throws.
    struct KeepCount {
        ArchiveHitsModel* model;
        ~KeepCount() {
            model->rowCount_ = int(std::min<std::size_t>(model->hits_.size(), INT_MAX));
        }
    } keepCount{this};
    scan();
}

qint64 ArchiveHitsModel::splitRecords() const {
    qint64 total = 0;
    try {
        total = source_.open()->count();
    } catch (const ArchiveAccessError&) {
        // Said by the search.
    }
    return total >= kSplitRecords && total * source_.recordSize >= kSplitBytes ? total : 0;
}

std::thread ArchiveHitsModel::startOrRun(const std::function<void()>& run) {
    try {
        return std::thread(run);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    // No thread to be had: it runs here.
    run();
    return {};
}

void ArchiveHitsModel::search(const Accept& accept) {
    relist([&] { scanHits(source_, accept, hits_); });
}

void ArchiveHitsModel::startSearch(Accept accept) {
    waitForWorker();
    pending_ = true;
    parts_[0].accept = std::move(accept);
    startPart(parts_[0]);
}

void ArchiveHitsModel::startSearchInHalves(Accept first, Accept second,
                                           std::function<bool()> joinSecond) {
    waitForWorker();
    pending_ = true;
    joinSecond_ = std::move(joinSecond);
    const qint64 total = splitRecords();
    parts_[0].accept = std::move(first);
    if (total > 0) {
        shared_ = true;
        total_ = total;
        parts_[1].accept = std::move(second);
        // The thread's part claims each block before it reads it, up to the limit that
        // finishSearch sets.
        parts_[0].claim = [this](qint64 firstRecord, qint64 records) {
            const std::lock_guard<std::mutex> lock(claimMutex_);
            if (firstRecord >= limit_)
                return false;
            claimed_ = firstRecord + records;
            return true;
        };
    }
    startPart(parts_[0]);
}

void ArchiveHitsModel::startPart(Part& part) {
    part.thread = startOrRun([this, &part] {
        try {
            scanHits(source_, part.accept, part.hits, part.from, part.to,
                     part.claim ? &part.claim : nullptr);
        } catch (...) {
            part.error = std::current_exception();
        }
    });
}

void ArchiveHitsModel::finishSearch() {
    if (!pending_)
        return;
    if (shared_) {
        // Half of what the thread has not claimed yet, from a block's start on, is read here.
        const qint64 perBlock = std::max<qint64>(1, RecordFile::kBlockBytes / source_.recordSize);
        qint64 from = 0;
        {
            const std::lock_guard<std::mutex> lock(claimMutex_);
            const qint64 left = total_ - claimed_;
            from = std::min(total_, claimed_ + (left / 2 + perBlock - 1) / perBlock * perBlock);
            limit_ = from;
        }
        if (from < total_) {
            try {
                scanHits(source_, parts_[1].accept, parts_[1].hits, from, total_);
            } catch (...) {
                parts_[1].error = std::current_exception();
            }
        }
    }
    for (Part& part : parts_)
        if (part.thread.joinable())
            part.thread.join();
    pending_ = false;
    beginResetModel();
    hits_.swap(parts_[0].hits);
    std::exception_ptr error = parts_[0].error;
    // The second half's rows follow the first's when the first was read whole and the caller,
    // having joined what each half found, keeps them.
    if (!error && joinSecond_ && joinSecond_()) {
        try {
            hits_.insert(hits_.end(), parts_[1].hits.begin(), parts_[1].hits.end());
            error = parts_[1].error;
        } catch (const std::bad_alloc&) {
            error = std::current_exception();
        }
    }
    rowCount_ = int(std::min<std::size_t>(hits_.size(), INT_MAX));
    dropCache();
    endResetModel();
    waitForWorker();
    if (error)
        std::rethrow_exception(error);
}

void ArchiveHitsModel::waitForWorker() {
    for (Part& part : parts_) {
        if (part.thread.joinable())
            part.thread.join();
        part = Part();
    }
    joinSecond_ = nullptr;
    pending_ = false;
    shared_ = false;
    claimed_ = 0;
    limit_ = INT64_MAX;
    total_ = 0;
}

void ArchiveHitsModel::search(const RecordMatcher& matcher) {
    const Accept accept = [&matcher](QByteArrayView image) { return matcher.matches(image); };
    const qint64 total = splitRecords();
    if (total == 0) {
        search(accept);
        return;
    }
    relist([&] {
        // The second half on a thread of its own (or first, here, when there is none), the
        // first here; the second's rows are listed after the first's once both are read.
        const qint64 half = total / 2;
        std::vector<qint64> second;
        std::exception_ptr secondError;
        std::thread reader = startOrRun([&] {
            try {
                scanHits(source_, accept, second, half, total);
            } catch (...) {
                secondError = std::current_exception();
            }
        });
        // Waited for also when the first half fails.
        struct Join {
            std::thread& thread;
            ~Join() {
                if (thread.joinable())
                    thread.join();
            }
        } join{reader};
        scanHits(source_, accept, hits_, 0, half);
        if (reader.joinable())
            reader.join();
        if (secondError)
            std::rethrow_exception(secondError);
        hits_.insert(hits_.end(), second.begin(), second.end());
    });
}

void ArchiveHitsModel::clear() {
    waitForWorker();
    beginResetModel();
    // Gives the memory back: a list of 100,000 rows should not outlive its search.
    std::vector<qint64>().swap(hits_);
    rowCount_ = 0;
    dropCache();
    endResetModel();
}

void ArchiveHitsModel::dropCache() const {
    cache_.clear();
    cacheFirst_ = 0;
}

int ArchiveHitsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowCount_;
}

Qt::ItemFlags ArchiveHitsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant ArchiveHitsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return rowText(index.row());
    case Qt::SizeHintRole:
        return rowSize_.isValid() ? QVariant(rowSize_) : QVariant();
    default:
        return {};
    }
}

void ArchiveHitsModel::fillCache(int row) const {
    const bool following = !cache_.empty() && row == cacheFirst_ + int(cache_.size());
    window_ = following ? std::min(2 * window_, kLargestWindow) : kFirstWindow;
    const int first = following ? row : std::max(0, row - kRowsBefore);
    const int last = std::min(rowCount(), first + window_);
    dropCache();
    cacheFirst_ = first;
    cache_.resize(std::size_t(last - first));
    try {
        const std::unique_ptr<RecordFile> archive = source_.open();
        const int size = source_.recordSize;
        QByteArray run;
        for (int r = first; r < last;) {
            // The longest run of rows whose records follow one another.
            int end = r + 1;
            while (end < last && end - r < kLargestRun &&
                   recordIndex(end) == recordIndex(end - 1) + 1)
                ++end;
            readRun(*archive, recordIndex(r), end - r, run);
            for (int i = r; i < end; ++i)
                cache_[std::size_t(i - first)] =
                    text_(QByteArrayView(run).sliced(qsizetype(i - r) * size, size));
            r = end;
        }
    } catch (const ArchiveAccessError&) {
        // The rows not read stay empty: a view cannot show an error while it paints.
    } catch (const std::bad_alloc&) {
        dropCache();
    }
}

QString ArchiveHitsModel::rowText(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    if (row < cacheFirst_ || row >= cacheFirst_ + int(cache_.size()))
        fillCache(row);
    if (row < cacheFirst_ || row >= cacheFirst_ + int(cache_.size()))
        return {};
    return cache_[std::size_t(row - cacheFirst_)];
}

QStringList ArchiveHitsModel::rowTexts() const {
    QStringList rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        rows.append(rowText(row));
    return rows;
}

int ArchiveHitsModel::lastIdenticalRow(int row) const {
    const std::unique_ptr<RecordFile> archive = source_.open();
    const QByteArray record = archive->read(recordIndex(row));
    const QString wanted = TrimControl(text_(record));
    const quint32 wantedKey = key_ ? key_(record) : 0;
    // From the last row back, a run of records that follow one another at a time: a list of
    // every card is read as a scan reads it. Only the records whose keys agree build a row.
    const int size = source_.recordSize;
    const int perRun = int(std::max<qint64>(1, RecordFile::kBlockBytes / size));
    // Rows whose records are no longer in the archive (it was replaced by a shorter one since
    // the search) are left out: hits ascend, so they are the last rows.
    const qint64 total = archive->count();
    int last = rowCount() - 1;
    while (last > row && recordIndex(last) >= total)
        --last;
    QByteArray run;
    while (last > row) {
        int first = last;
        while (first - 1 > row && last - first + 1 < perRun &&
               recordIndex(first - 1) == recordIndex(first) - 1)
            --first;
        readRun(*archive, recordIndex(first), last - first + 1, run);
        for (int other = last; other >= first; --other) {
            const QByteArrayView image =
                QByteArrayView(run).sliced(qsizetype(other - first) * size, size);
            if (key_ && key_(image) != wantedKey)
                continue;
            if (TrimControl(text_(image)) == wanted)
                return other;
        }
        last = first - 1;
    }
    return row;
}

QByteArray ArchiveHitsModel::readRecord(int row) const {
    return source_.open()->read(recordIndex(row));
}

} // namespace tavoredo
