// Start-up of the program up to the login window painted, in a process of its own: what main()
// does (the program-folder lock, the settings, every long-lived screen created, the login window
// shown), ending as soon as the login window has painted for the first time.
// Usage: gui_bench_startup <program folder>
// With --phases, prints to stderr the milliseconds from main() to the application made, the
// screens made, and the first paint.
#include "app/passwordwindows.h"
#include "app/programlock.h"
#include "app/shell.h"
#include "platform/appcontext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {
// Quits once the watched window has painted: the quit is queued, so the rest of that paint
// (the window's children) happens first.
class FirstPaint final : public QObject {
public:
    std::function<void()> painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, [this] {
                if (painted)
                    painted();
                QCoreApplication::quit();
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
    QApplication app(argc, argv);
    ConfigureApplication();
    const double applicationMade = lap(timer);
    ProgramFolderLock lock(folder);
    if (!lock.tryLock())
        return 1;
    Shell shell({folder, InstallationSettings::load(folder), {}, {}});
    const double screensMade = lap(timer);
    FirstPaint painted;
    if (phases)
        painted.painted = [&] {
            std::fprintf(stderr, "application %.1f ms, screens %.1f ms, first paint %.1f ms\n",
                         applicationMade, screensMade, lap(timer));
        };
    shell.password()->installEventFilter(&painted);
    shell.start();
    return app.exec();
}
