// The F24 ELIDE export window on archives of 1,000, 10,000 and 100,000 cards: the time from
// opening the window until its grid has painted its first rows (the whole archive is read into
// the grid's packed rows while the window is shown, in one pass), and the export from the grid
// through the real export dialogue, each beside `cat` of the same bytes in the same run.
// Usage: gui_bench_f24export [folder]   (runs on the offscreen platform unless one is set)
#include "bench/benchsupport.h"
#include "f24/f24export.h"
#include "platform/appcontext.h"
#include "platform/dialogs.h"
#include "platform/picturebutton.h"
#include "storage/f24record.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Yes to the first question, No to opening the file.
class Answers final : public DialogProvider {
public:
    int asked = 0;
    bool message(QWidget*, MessageKind kind, const QString&) override {
        if (kind != MessageKind::Question)
            std::exit(2); // the export failed
        return asked++ % 2 == 0;
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&,
                                 const QString&) override {
        return std::nullopt;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    bool printDialog(QWidget*, QPrinter*) override { return false; }
};

class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp = bench::benchFolder(argc, argv);
    if (!temp.isValid())
        return 1;
    const std::string folder = temp.path().toStdString();
    AppContext context;
    context.programFolder = temp.path();
    Answers answers;
    Dialogs::setProvider(&answers);

    std::printf("%9s %9s %12s %9s %7s %12s %11s %7s %9s %9s\n", "records", "in MB", "cat read ms",
                "grid ms", "ratio", "cat r+w ms", "export ms", "ratio", "base KB", "peak KB");
    for (int records : {1000, 10000, 100000}) {
        bench::makeF24Archive(temp.filePath(QStringLiteral("F24_ELIDE.pro")), records);
        double catRead = 1e300;
        double catBoth = 1e300;
        double grid = 1e300;
        double exported = 1e300;
        long peak = 0;
        const long base = bench::statusKb("VmRSS");
        for (int run = 0; run < 3; ++run) {
            catRead = std::min(
                catRead, bench::timeCommand("cat '" + folder + "/F24_ELIDE.pro' > /dev/null"));
            bench::resetPeak();
            QElapsedTimer timer;
            timer.start();
            {
                TfrmExpF24 window(context);
                PaintWatch watch;
                window.findChild<QTableView*>()->viewport()->installEventFilter(&watch);
                window.show();
                while (!watch.painted)
                    QApplication::processEvents();
                grid = std::min(grid, timer.nsecsElapsed() / 1e6);
                if (window.model()->rowCount() != records)
                    std::exit(3);

                auto* button = window.findChild<PictureButton*>(QStringLiteral("cmdEsporta"));
                timer.restart();
                Q_EMIT button->clicked(); // the export button's handler, as a click runs it
                exported = std::min(exported, timer.nsecsElapsed() / 1e6);
                peak = std::max(peak, bench::statusKb("VmHWM"));
            }
            catBoth = std::min(catBoth,
                               bench::timeCommand("cat '" + folder +
                                                  "/F24_ELIDE.pro' > /dev/null && cat '" + folder +
                                                  "/Versamenti.xls' > '" + folder + "/copy.xls'"));
        }
        std::printf("%9d %9.1f %12.1f %9.1f %7.2f %12.1f %11.1f %7.2f %9ld %9ld\n", records,
                    records * double(F24Record::kSize) / 1e6, catRead, grid, grid / catRead,
                    catBoth, exported, exported / catBoth, base, peak);
        std::fflush(stdout);
    }
    Dialogs::setProvider(nullptr);
    return 0;
}
