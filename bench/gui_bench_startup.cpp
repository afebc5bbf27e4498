// Start-up of the program up to the login window painted, in a process of its own: what main()
// does (the program-folder lock, the settings, every long-lived screen created, the login window
// shown), ending as soon as the login window has painted for the first time.
// Usage: gui_bench_startup <program folder>
#include "app/passwordwindows.h"
#include "app/programlock.h"
#include "app/shell.h"
#include "platform/appcontext.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
// Quits once the watched window has painted: the quit is queued, so the rest of that paint
// (the window's children) happens first.
class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool seen_ = false;
};
} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gui_bench_startup <program folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    ConfigureApplication();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    ProgramFolderLock lock(folder);
    if (!lock.tryLock())
        return 1;
    Shell shell({folder, InstallationSettings::load(folder), {}});
    FirstPaint painted;
    shell.password()->installEventFilter(&painted);
    shell.start();
    return app.exec();
}
