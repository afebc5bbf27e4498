#include "app/backupwindow.h"
#include "app/passwordwindows.h"
#include "app/programlocation.h"
#include "app/programlock.h"
#include "app/shell.h"
#include "platform/dialogs.h"
#include "platform/fontwarmup.h"
#include "storage/recordfile.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <new>

using namespace tavoredo;
using namespace Qt::StringLiterals;

namespace {
// Every user action runs inside an event handler. One that runs out of memory (a damaged or
// huge archive) is reported as an archive it could not read, and the program goes on.
class Application final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            ShowError(nullptr, kArchiveAccessMessage);
        } catch (const ArchiveAccessError&) {
            ShowError(nullptr, kArchiveAccessMessage);
        }
        return false;
    }
};

// --self-test: once the login window is on the screen, loads the backup module, says where the
// program folder and the module are, and ends: 0 when both were found.
void selfTestWhenShown(Shell& shell) {
    auto* timer = new QTimer(&shell);
    const QDeadlineTimer deadline(20000);
    QObject::connect(timer, &QTimer::timeout, &shell, [&shell, timer, deadline] {
        // The screens after the login window are made once it has painted.
        const bool shown = shell.screensBuilt() && shell.password()->isVisible();
        if (!shown && !deadline.hasExpired())
            return;
        timer->stop();
        const AppContext& context = shell.context();
        std::printf("Cartella del programma: %s\n",
                    qPrintable(QDir::toNativeSeparators(context.programFolder)));
        std::printf("Finestra di accesso: %s\n", shown ? "mostrata" : "non mostrata");
        QString module, failure;
        const bool loaded = LoadBackupModule(context, &module, &failure);
        std::printf("Modulo della copia di sicurezza: %s\n",
                    qPrintable(loaded ? QDir::toNativeSeparators(module) : failure));
        std::fflush(stdout);
        QCoreApplication::exit(shown && loaded ? 0 : 1);
    });
    timer->start(20);
}
} // namespace

int main(int argc, char* argv[]) {
    FontWarmUp fonts;
    Application app(argc, argv);
    // The fonts' thread ends before the application does, whichever way main() returns.
    const auto joinFonts = qScopeGuard([&fonts] { fonts.wait(); });
    ConfigureApplication();
    fonts.fill();
    const bool selfTest = QCoreApplication::arguments().contains(u"--self-test"_s);
    // Staged, archives, settings and the password file all live beside the program; installed,
    // in the user's program folder, made ready on the first start.
    const ProgramLocation location =
        LocateProgram(QCoreApplication::applicationDirPath(), qEnvironmentVariable("TAVOREDO_HOME"),
                      QDir::homePath());
    QString failure = location.failure;
    if (failure.isEmpty() && location.installed)
        PrepareProgramFolder(location, &failure);
    if (!failure.isEmpty()) {
        // The self-test says it, with no window to wait for an answer.
        if (selfTest)
            std::fprintf(stderr, "%s\n", qPrintable(failure));
        else
            ShowError(nullptr, failure);
        return 1;
    }
    const QString& folder = location.programFolder;
    ProgramFolderLock lock(folder);
    if (!ClaimProgramFolder(lock))
        return 1;
    Shell shell({folder, InstallationSettings::load(folder), {}, {}, location.files});
    shell.start();
    if (selfTest)
        selfTestWhenShown(shell);
    return app.exec();
}
