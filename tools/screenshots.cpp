// Grabs the main screens into PNG files for the README: tavoredo-screenshots OUTPUT_FOLDER.
// Runs on any Qt platform, offscreen included, on a fresh temporary program folder.
#include "app/accesspassword.h"
#include "app/appcontext.h"
#include "app/passwordwindows.h"
#include "app/shell.h"
#include "app/startscreen.h"
#include "receipts/receiptmenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {
bool save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [CONFIG_INI]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir folder;
    if (argc > 2)
        QFile::copy(
            QString::fromLocal8Bit(argv[2]),
            QDir(folder.path()).filePath(QLatin1StringView(InstallationSettings::kFileName)));
    AppContext context{folder.path(), InstallationSettings::load(folder.path()), [] {}};
    InstallInitialPassword(folder.path(), context.settings.initialPassword);

    Shell shell(context);
    shell.start();
    bool ok = save(shell.password(), QDir(out).filePath(QStringLiteral("login.png")));

    auto* box = shell.password()->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QTest::keyClicks(box, context.settings.initialPassword);
    QTest::keyClick(box, Qt::Key_Return);
    shell.avvio()->resize(1280, 800);
    ok &= save(shell.avvio(), QDir(out).filePath(QStringLiteral("avvio.png")));

    shell.menuRicevute()->showScreen();
    shell.menuRicevute()->resize(1280, 800);
    ok &= save(shell.menuRicevute(), QDir(out).filePath(QStringLiteral("menu_ricevute.png")));
    return ok ? 0 : 1;
}
