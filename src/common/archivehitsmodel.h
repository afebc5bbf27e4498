#pragma once

#include "common/archivesource.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavoredo {

class FixedWidthRow;
class RecordMatcher;

// The result list of an archive search or summary: it keeps the position of each listed record,
// not its text, and builds a row's text from the record only when the row is asked for (the view
// paints it, the list search reads it). Rows are read from the archive a window at a time, so
// painting a screenful opens the archive once.
class ArchiveHitsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using RowText = std::function<QString(QByteArrayView image)>;
    // Must give equal keys to records whose row texts are equal once trimmed.
    using RowKey = std::function<quint32(QByteArrayView image)>;
    using Accept = std::function<bool(QByteArrayView image)>;

    ArchiveHitsModel(ArchiveSource source, RowText text, RowKey key, QObject* parent = nullptr);
    // Rows in the fixed-width columns of row, which must outlive the model.
    ArchiveHitsModel(ArchiveSource source, const FixedWidthRow& row, QObject* parent = nullptr);
    ~ArchiveHitsModel() override;

    const ArchiveSource& source() const { return source_; }

    // Empties the list, then reads every record from the first to the last and lists those
    // accepted, in archive order. Throws ArchiveAccessError when the archive fails and
    // std::bad_alloc when memory runs out; the records listed until then stay listed.
    void search(const Accept& accept);
    // The same for the criteria of matcher, which need no record but the one looked at: a large
    // archive is read in two halves at once, the second on a thread of its own, and the hits of
    // both listed in archive order. On a failure only the rows before it stay listed.
    void search(const RecordMatcher& matcher);
    void clear();

    // The same search on a thread of its own, so that the archive is read while the window that
    // shows the list is being made: startSearch begins it and returns, finishSearch waits for it
    // and lists what it found (throwing as search does, the records listed until then staying
    // listed). Until then the list stays as it was. accept runs on the search's thread: it must
    // own what it changes (or share it with nothing that runs before finishSearch). A search
    // started again, cleared or destroyed first waits for the one running and drops its rows.
    void startSearch(Accept accept);
    // The same with the archive, when large, read in two parts at once: first takes the records
    // from the first on, on the list's thread, until finishSearch, which reads with second, on
    // the calling thread, half of what first has not reached yet (from a block's start to the
    // last record), so that the thread that waited for the list reads too. Once both are read,
    // joinSecond (on the calling thread, after a first part read whole) joins what second found
    // to what first did and says whether the second part's rows are listed after the first's.
    // A small archive is read by first alone, and joinSecond then joins what second never saw.
    void startSearchInHalves(Accept first, Accept second, std::function<bool()> joinSecond);
    void finishSearch();
    // A search started and not yet finished.
    bool searching() const { return pending_; }

    // The record index (from 0) of a listed row.
    qint64 recordIndex(int row) const { return hits_[std::size_t(row)]; }
    // A listed row's text; empty when its record cannot be read.
    QString rowText(int row) const;
    // Every row's text, in list order (for the list report).
    QStringList rowTexts() const;
    // Of the rows whose text equals the text of row (both trimmed), the last: when several
    // records give the same row, the later record wins. Reads the records listed after row (a
    // scan's worth for a list of every card, once per double click, so that the search itself
    // keys nothing) and builds the row of those whose keys agree. Throws ArchiveAccessError.
    int lastIdenticalRow(int row) const;
    // The listed row's record, read from the archive. Throws ArchiveAccessError.
    QByteArray readRecord(int row) const;

    // The size every row reports (Qt::SizeHintRole); none by default.
    void setRowSizeHint(QSize size) { rowSize_ = size; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // A view lays out every row of a list on each reset, asking for each row's index and flags:
    // both are answered here without the generic checks' calls back into the model.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override {
        return column == 0 && row >= 0 && row < rowCount_ && !parent.isValid() ? createIndex(row, 0)
                                                                               : QModelIndex();
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Lists into hits the records of source from index from to index to - 1 (to past the last
    // record: up to the last) that accept takes.
    // claim, when given, is asked before each block (its first record and its records) whether
    // the block is still this scan's; the scan ends at the first that is not.
    using Claim = std::function<bool(qint64 firstRecord, qint64 records)>;
    static void scanHits(const ArchiveSource& source, const Accept& accept,
                         std::vector<qint64>& hits, qint64 from = 0, qint64 to = INT64_MAX,
                         const Claim* claim = nullptr);
    // A part of a search on a thread of its own: the records from to to - 1, what accept takes of
    // them and how the reading failed.
    struct Part {
        std::thread thread;
        Accept accept;
        qint64 from = 0;
        qint64 to = INT64_MAX;
        Claim claim;
        std::vector<qint64> hits;
        std::exception_ptr error;
    };
    void startPart(Part& part);
    // Empties the list and lists what scan adds to hits_, the views told of the reset and of the
    // rows listed until then, also when scan throws.
    void relist(const std::function<void()>& scan);
    // The archive's records when it is large enough to be read in two parts at once; 0
    // otherwise, also when it cannot be opened (the search then says why).
    qint64 splitRecords() const;
    // Starts run on a thread of its own, or, when none can be had, runs it here and returns no
    // thread. run throws nothing.
    static std::thread startOrRun(const std::function<void()>& run);
    // Waits for the search running, if any, and drops what it found.
    void waitForWorker();
    void fillCache(int row) const;
    void dropCache() const;

    ArchiveSource source_;
    RowText text_;
    RowKey key_;
    std::vector<qint64> hits_;
    int rowCount_ = 0; // hits_.size(), at most INT_MAX; kept with the list
    QSize rowSize_;

    // The search running on threads of its own: its parts (the second unused unless the
    // archive is read in halves) and how the second half's rows join the first's.
    std::array<Part, 2> parts_;
    std::function<bool()> joinSecond_;
    bool pending_ = false;
    // A search in two parts: the records of the archive when it started, how far the part on
    // the list's thread has claimed and where finishSearch has it stop.
    bool shared_ = false;
    qint64 total_ = 0;
    std::mutex claimMutex_;
    qint64 claimed_ = 0;
    qint64 limit_ = INT64_MAX;

    // The texts of rows cacheFirst_ to cacheFirst_ + cache_.size() - 1, and how many rows the
    // next read takes: few for a screenful, more while the rows are asked for one after another.
    mutable int cacheFirst_ = 0;
    mutable std::vector<QString> cache_;
    mutable int window_ = 0;
};

} // namespace tavoredo
