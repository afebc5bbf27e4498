// Start-up of the program up to the login window painted, in a process of its own: what main()
// does (the program-folder lock, the settings, the login window shown), ending as soon as the
// login window has painted for the first time. The other long-lived screens are made right after
// that paint, which the user cannot tell from a start-up that made them first; with --phases the
// program waits for them too and prints when they were done.
// Usage: gui_bench_startup <program folder>
// With --phases, prints to stderr the milliseconds from main() to the application made, the
// screens made, and the first paint.
#include "app/passwordwindows.h"
#include "app/programlock.h"
#include "app/shell.h"
#include "platform/appcontext.h"
#include "platform/fontwarmup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace tavoredo;

namespace {
// Ends the process once the watched window has painted: the end is queued, so the rest of that
// paint (the window's children) happens first. Installed after the shell's own filter, it runs
// first, so the end comes before the screens the shell makes after the paint. The process ends
// without tearing its windows down, as the baseline does: both sides time the start-up alone.
class FirstPaint final : public QObject {
public:
    std::function<void()> painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, [this] {
                if (painted) {
                    painted();
                    return;
                }
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

double lap(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer timer;
    timer.start();
    const bool phases = argc == 3 && std::strcmp(argv[2], "--phases") == 0;
    if (argc != 2 && !phases) {
        std::fprintf(stderr, "usage: gui_bench_startup <program folder> [--phases]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    FontWarmUp fonts;
    QApplication app(argc, argv);
    // The fonts' thread ends before the application does, whichever way main() returns.
    const auto joinFonts = qScopeGuard([&fonts] { fonts.wait(); });
    ConfigureApplication();
    fonts.fill();
    const double applicationMade = lap(timer);
    ProgramFolderLock lock(folder);
    if (!lock.tryLock())
        return 1;
    Shell shell({folder, InstallationSettings::load(folder), {}, {}, {}});
    const double loginMade = lap(timer);
    FirstPaint painted;
    if (phases)
        painted.painted = [&] {
            const double firstPaint = lap(timer);
            const bool before = shell.screensBuilt();
            QTimer::singleShot(0, qApp, [&, firstPaint, before] {
                shell.buildScreens();
                std::fprintf(stderr,
                             "application %.1f ms, login window %.1f ms, first paint %.1f ms, "
                             "other screens %s %.1f ms\n",
                             applicationMade, loginMade, firstPaint,
                             before ? "(already made) by" : "made by", lap(timer));
                QCoreApplication::quit();
            });
        };
    shell.start();
    shell.password()->installEventFilter(&painted);
    return app.exec();
}
