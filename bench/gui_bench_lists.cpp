// The list windows as the user waits for them, in one offscreen process: each side of a pair is
// the real window's own path up to its list painted, against a plain pread loop over the same
// archive in the same process, with the archive in the page cache for both (dropped from the
// cache and read back once before the pairs). Alternated pairs after one untimed pair; prints the
// median and range of each side in ms, the ratio of the medians with the range of the pairs'
// ratios, and the same ratio of the main thread's CPU time, which other load disturbs less, and of
// the whole process's (the windows that read the archive on a thread of their own while they are
// made spend on it time the main thread's does not count).
//
// What a window side times:
//   property, search   the search window open on its criteria (all blank, or the tenant's or
//                      landlord's surname with a word): from the click on "Cerca" to the list
//                      of the records found painted;
//   annual, unpaid     the window made and shown (it lists at once) up to its list painted;
//   monthly, quarterly the window open on its choice (the 3rd): from the click on "Visualizza"
//                      to the list painted.
// Usage: gui_bench_lists <folder> property|search|annual|monthly|quarterly|unpaid [word] [pairs]
// Reads <folder>/Immobili.pro (property) or <folder>/2024.ric (made by bench_prepare).
#include "bench/benchsupport.h"
#include "platform/appcontext.h"
#include "properties/propertysearch.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptsearch.h"
#include "receipts/receiptsummaries.h"
#include "storage/recordfile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace tavoredo;
using namespace Qt::StringLiterals;

namespace {

// Notes the first paint of a widget; the paint itself runs on, so once the event loop has
// handed the event out the list has painted.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* target) : target_(target) { target->installEventFilter(this); }
    bool painted() const { return painted_; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == target_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    QWidget* target_;
    bool painted_ = false;
};

void waitForPaint(const PaintWatch& watch) {
    while (!watch.painted())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

struct Lap {
    double ms = 0;
    double cpuMs = 0;        // the main thread's
    double processCpuMs = 0; // every thread's
};

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Lap timed(const std::function<void()>& run) {
    const double cpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double processCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer timer;
    timer.start();
    run();
    return {double(timer.nsecsElapsed()) / 1e6, cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu,
            cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpu};
}

// Reads the whole file with pread in the blocks the archive scan reads.
qint64 preadFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        bench::fail("cannot open", path);
    static std::vector<char> buffer(std::size_t(RecordFile::kBlockBytes));
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), off_t(total));
        if (got <= 0)
            break;
        total += got;
    }
    ::close(fd);
    return total;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void press(QWidget* window, const QString& name) {
    auto* button = window->findChild<QPushButton*>(name);
    if (!button)
        bench::fail("no button", name);
    button->click();
}

QAbstractItemView* listOf(QWidget* window) {
    auto* list = window->findChild<QAbstractItemView*>(u"lstRecords"_s);
    if (!list)
        bench::fail("no list in", window->objectName());
    return list;
}

// Shows window and waits for its first paint, untimed.
void showAndPaint(QWidget* window) {
    const PaintWatch watch(window);
    window->show();
    waitForPaint(watch);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gui_bench_lists <folder> "
                             "property|search|annual|monthly|quarterly|unpaid [word] [pairs]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString mode = QString::fromLatin1(argv[2]);
    const QString word = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const int pairs = std::max(3, argc > 4 ? std::atoi(argv[4]) : 15);
    const bool property = mode == u"property"_s;
    const QString archive = QDir(folder).filePath(property ? u"Immobili.pro"_s : u"2024.ric"_s);

    const AppContext context{folder, {}, {}, {}};
    std::unique_ptr<ReceiptCard> card;
    if (!property) {
        card = std::make_unique<ReceiptCard>(context);
        card->openYear(folder, u"2024"_s);
    }

    int listed = 0;
    // One listing by the window; what is not the window's own wait (making the search window and
    // typing its criteria, closing the window) stays out of the time.
    const auto windowSide = [&]() -> Lap {
        Lap lap;
        if (property || mode == u"search"_s) {
            std::unique_ptr<ArchiveSearchWindow> window;
            if (property)
                window = std::make_unique<PropertySearchWindow>(context);
            else
                window = std::make_unique<ReceiptSearchWindow>(card.get());
            showAndPaint(window.get());
            if (!word.isEmpty())
                window
                    ->findChild<QLineEdit*>(property ? u"txtCognomeLoc01"_s : u"txtCognomeCon01"_s)
                    ->setText(word);
            const PaintWatch watch(listOf(window.get())->viewport());
            lap = timed([&] {
                press(window.get(), u"btnCerca"_s);
                waitForPaint(watch);
            });
            listed = listOf(window.get())->model()->rowCount();
            window->done(QDialog::Rejected);
        } else if (mode == u"annual"_s || mode == u"unpaid"_s) {
            std::unique_ptr<QDialog> window;
            lap = timed([&] {
                if (mode == u"annual"_s) {
                    auto summary = std::make_unique<ReceiptSummaryWindow>(SummaryPeriod::Year,
                                                                          card.get(), card.get());
                    summary->setYear(card->year());
                    window = std::move(summary);
                } else {
                    window = std::make_unique<UnpaidReceiptsWindow>(card.get(), card.get());
                }
                const PaintWatch watch(listOf(window.get())->viewport());
                window->show();
                waitForPaint(watch);
            });
            listed = listOf(window.get())->model()->rowCount();
            window->done(QDialog::Rejected);
        } else if (mode == u"monthly"_s || mode == u"quarterly"_s) {
            auto window = std::make_unique<ReceiptSummaryWindow>(
                mode == u"monthly"_s ? SummaryPeriod::Month : SummaryPeriod::Quarter, card.get(),
                card.get());
            window->setYear(card->year());
            showAndPaint(window.get());
            window->findChild<QComboBox*>(u"cboSelezione"_s)->setCurrentIndex(2);
            const PaintWatch watch(listOf(window.get())->viewport());
            lap = timed([&] {
                press(window.get(), u"btnVisualizza"_s);
                waitForPaint(watch);
            });
            listed = listOf(window.get())->model()->rowCount();
            window->done(QDialog::Rejected);
        } else {
            bench::fail("unknown mode", mode);
        }
        return lap;
    };
    qint64 bytes = 0;
    const auto readSide = [&]() { return timed([&] { bytes = preadFile(archive); }); };

    bench::dropAndReadBack(archive);
    windowSide();
    readSide();
    std::vector<double> window, read, ratios, windowCpu, readCpu, windowAllCpu, readAllCpu;
    for (int i = 0; i < pairs; ++i) {
        // Alternated: window first in one pair, the read first in the next.
        Lap w, r;
        if (i % 2 == 0) {
            w = windowSide();
            r = readSide();
        } else {
            r = readSide();
            w = windowSide();
        }
        window.push_back(w.ms);
        read.push_back(r.ms);
        ratios.push_back(w.ms / r.ms);
        windowCpu.push_back(w.cpuMs);
        readCpu.push_back(r.cpuMs);
        windowAllCpu.push_back(w.processCpuMs);
        readAllCpu.push_back(r.processCpuMs);
    }
    const auto [wMin, wMax] = std::minmax_element(window.begin(), window.end());
    const auto [rMin, rMax] = std::minmax_element(read.begin(), read.end());
    const auto [qMin, qMax] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf(
        "%-10s %7.1f %6.1f-%-6.1f %7.1f %6.1f-%-6.1f %5.2f %5.2f-%-5.2f cpu %5.2f all %5.2f  "
        "%d of %lld records\n",
        qPrintable(mode), median(window), *wMin, *wMax, median(read), *rMin, *rMax,
        median(window) / median(read), *qMin, *qMax,
        median(windowCpu) / std::max(median(readCpu), 0.001),
        median(windowAllCpu) / std::max(median(readAllCpu), 0.001), listed,
        static_cast<long long>(bytes / (property ? PropertyRecord::kSize : ReceiptRecord::kSize)));
    return 0;
}
