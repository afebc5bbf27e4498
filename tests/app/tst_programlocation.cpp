// Where the program finds its files and the user's archives: beside itself when staged, in the
// user's program folder when installed from the package; and the installed program's first start
// making that folder ready as staging does.
#include "app/accesspassword.h"
#include "app/programlocation.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;
using namespace Qt::StringLiterals;

namespace {
const QString kDefaults = u"; Impostazioni\r\n[Installazione]\r\nPasswordIniziale=TAVOREDO\r\n"_s;
} // namespace

class TestProgramLocation : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString prefix_; // an installation: <prefix>/bin, <prefix>/share/tavoredo
    QString staged_; // a staged program folder
    QString home_;

    QString path(const QString& relative) const { return dir_.filePath(relative); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        prefix_ = path(u"radice/usr"_s);
        QVERIFY(QDir().mkpath(prefix_ + u"/bin"_s));
        QVERIFY(QDir().mkpath(prefix_ + u"/share/tavoredo"_s));
        WriteFile(prefix_ + u"/share/tavoredo/Tavoredo.ini"_s, kDefaults.toUtf8());
        staged_ = path(u"Tavoredo"_s);
        QVERIFY(QDir().mkpath(staged_));
        home_ = path(u"casa"_s);
        QVERIFY(QDir().mkpath(home_));
        // Folders that look like an installation in one respect only.
        QVERIFY(QDir().mkpath(path(u"solo/bin"_s)));
        QVERIFY(QDir().mkpath(path(u"altro/libexec"_s)));
        QVERIFY(QDir().mkpath(path(u"altro/share/tavoredo"_s)));
        WriteFile(path(u"altro/share/tavoredo/Tavoredo.ini"_s), kDefaults.toUtf8());
        // A link named bin beside an installation's data, pointing to a staged folder.
        QVERIFY(QDir().mkpath(path(u"finto/share/tavoredo"_s)));
        WriteFile(path(u"finto/share/tavoredo/Tavoredo.ini"_s), kDefaults.toUtf8());
        QVERIFY(QFile::link(staged_, path(u"finto/bin"_s)));
    }

    // Anything but a real bin folder beside the installation's settings is a staged program:
    // its files and archives are in its own folder.
    void stagedProgramKeepsEverythingBesideIt_data() {
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<QString>("programFolder");
        QTest::newRow("staged folder") << staged_ << staged_;
        QTest::newRow("bin with no installation") << path(u"solo/bin"_s) << path(u"solo/bin"_s);
        QTest::newRow("installation's data, folder not bin")
            << path(u"altro/libexec"_s) << path(u"altro/libexec"_s);
        QTest::newRow("link named bin") << path(u"finto/bin"_s) << staged_;
    }
    void stagedProgramKeepsEverythingBesideIt() {
        QFETCH(QString, executableFolder);
        QFETCH(QString, programFolder);
        const ProgramLocation location = LocateProgram(executableFolder, path(u"altrove"_s), home_);
        QVERIFY(!location.installed);
        QCOMPARE(location.programFolder, programFolder);
        QVERIFY(location.files.guide.isEmpty());
        QVERIFY(location.files.backupModule.isEmpty());
        QVERIFY(location.failure.isEmpty());
    }

    // Installed, the program's files are under the prefix and the archives in the user's program
    // folder: $TAVOREDO_HOME (a relative one from the current folder) or ~/Tavoredo.
    void installedProgramUsesTheUsersFolder_data() {
        QTest::addColumn<QString>("homeVariable");
        QTest::addColumn<QString>("programFolder");
        QTest::newRow("default") << QString() << home_ + u"/Tavoredo"_s;
        QTest::newRow("TAVOREDO_HOME") << path(u"Affitti/2024"_s) << path(u"Affitti/2024"_s);
        QTest::newRow("relative TAVOREDO_HOME")
            << u"Affitti"_s << QDir::current().absoluteFilePath(u"Affitti"_s);
    }
    void installedProgramUsesTheUsersFolder() {
        QFETCH(QString, homeVariable);
        QFETCH(QString, programFolder);
        const ProgramLocation location = LocateProgram(prefix_ + u"/bin"_s, homeVariable, home_);
        QVERIFY(location.installed);
        QCOMPARE(location.programFolder, programFolder);
        QCOMPARE(location.dataFolder, prefix_ + u"/share/tavoredo"_s);
        QCOMPARE(location.files.guide, prefix_ + u"/share/tavoredo/Guida.pdf"_s);
        QVERIFY(location.files.backupModule.startsWith(prefix_ + u"/lib/"_s));
        QVERIFY(location.files.backupModule.endsWith(u"/tavoredo/libtavoredo-backup.so"_s));
        QVERIFY(location.failure.isEmpty());
    }

    // The installed program never writes inside its installation, reached directly or through a
    // link, existing or not.
    void installedProgramRefusesAFolderInsideTheInstallation_data() {
        QTest::addColumn<QString>("homeVariable");
        QTest::newRow("data folder") << prefix_ + u"/share/tavoredo"_s;
        QTest::newRow("new folder under the prefix") << prefix_ + u"/nuova/Tavoredo"_s;
        QTest::newRow("the prefix") << prefix_ + u"/bin/.."_s;
        QTest::newRow("through a link") << path(u"collegamento/Tavoredo"_s);
    }
    void installedProgramRefusesAFolderInsideTheInstallation() {
        QFETCH(QString, homeVariable);
        if (!QFileInfo(path(u"collegamento"_s)).isSymLink())
            QVERIFY(QFile::link(prefix_ + u"/share"_s, path(u"collegamento"_s)));
        const ProgramLocation location = LocateProgram(prefix_ + u"/bin"_s, homeVariable, home_);
        QVERIFY(location.installed);
        QVERIFY(location.failure.contains(u"dentro l'installazione di Tavoredo"_s));
        // A folder beside the prefix whose name only begins like it is the user's.
        QVERIFY(LocateProgram(prefix_ + u"/bin"_s, prefix_ + u"-casa"_s, home_).failure.isEmpty());
    }

    // The first start makes the folder, its owner's only, with the default settings and the
    // password file holding their initial password.
    void firstStartMakesTheFolderReady() {
        const QString home = path(u"nuova casa"_s);
        const ProgramLocation location = LocateProgram(prefix_ + u"/bin"_s, QString(), home);
        QString failure;
        QVERIFY2(PrepareProgramFolder(location, &failure), qPrintable(failure));
        const QString folder = home + u"/Tavoredo"_s;
        QCOMPARE(QFileInfo(folder).permissions() &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(ReadFile(folder + u"/Tavoredo.ini"_s), kDefaults.toUtf8());
        QCOMPARE(CheckAccessPassword(folder, u"tavoredo"_s), PasswordCheck::Match);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({u"Tavoredo.ini"_s, u"unins000.dll"_s}));
    }

    // A folder the user already has, staged or used before, keeps everything in it; what is
    // missing is added from its own settings.
    void laterStartsKeepTheUsersFiles() {
        const QString folder = path(u"usata"_s);
        QVERIFY(QDir().mkpath(folder));
        WriteFile(folder + u"/Tavoredo.ini"_s, "[Installazione]\r\nPasswordIniziale=CASA\r\n");
        WriteFile(folder + u"/Immobili.pro"_s, "archivio dell'utente");
        ProgramLocation location = LocateProgram(prefix_ + u"/bin"_s, folder, home_);
        QString failure;
        QVERIFY2(PrepareProgramFolder(location, &failure), qPrintable(failure));
        QCOMPARE(CheckAccessPassword(folder, u"casa"_s), PasswordCheck::Match);

        WriteFile(folder + u"/unins000.dll"_s, "[Accesso]\r\nValore=$argon2id$scelta\r\n");
        const QMap<QString, QByteArray> before = Snapshot(folder);
        QVERIFY2(PrepareProgramFolder(location, &failure), qPrintable(failure));
        QCOMPARE(Snapshot(folder), before);
    }

    void aFileInPlaceOfTheFolderIsReported() {
        WriteFile(path(u"file"_s), "non una cartella");
        const ProgramLocation location = LocateProgram(prefix_ + u"/bin"_s, path(u"file"_s), home_);
        QString failure;
        QVERIFY(!PrepareProgramFolder(location, &failure));
        QVERIFY(failure.contains(u"non è una cartella"_s));
        QCOMPARE(ReadFile(path(u"file"_s)), QByteArray("non una cartella"));
    }
};

QTEST_GUILESS_MAIN(TestProgramLocation)
#include "tst_programlocation.moc"
