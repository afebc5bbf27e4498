#include "app/programlock.h"
#include "app/shell.h"
#include "platform/dialogs.h"
#include "platform/fontwarmup.h"
#include "storage/recordfile.h"

#include <QApplication>
#include <QScopeGuard>

#include <new>

using namespace tavoredo;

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
} // namespace

int main(int argc, char* argv[]) {
    FontWarmUp fonts;
    Application app(argc, argv);
    // The fonts' thread ends before the application does, whichever way main() returns.
    const auto joinFonts = qScopeGuard([&fonts] { fonts.wait(); });
    ConfigureApplication();
    fonts.fill();
    // Archives, settings and the password file all live beside the program.
    const QString folder = QCoreApplication::applicationDirPath();
    ProgramFolderLock lock(folder);
    if (!ClaimProgramFolder(lock))
        return 1;
    Shell shell({folder, InstallationSettings::load(folder), {}, {}, {}});
    shell.start();
    return app.exec();
}
