// Staging puts Tavoredo in the desktop's menu, and takes it out again without touching the
// program folder: scripts/stage.sh run on a stand-in build, with its own home and data folders.
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString kRoot = QDir::cleanPath(QStringLiteral(TAVOREDO_FIXTURES "/../.."));

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

void makeExecutable(const QString& path, const QByteArray& script) {
    QDir().mkpath(QFileInfo(path).path());
    WriteFile(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString tool(const QString& name) {
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        qWarning("%s is missing: scripts/install-deps.sh installs it", qPrintable(name));
    return path;
}
} // namespace

class TestDesktopEntry : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString build_;
    QString home_;

    QProcessEnvironment environment(const QString& dataHome) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home_);
        if (dataHome.isNull())
            env.remove(u"XDG_DATA_HOME"_s);
        else
            env.insert(u"XDG_DATA_HOME"_s, dataHome);
        return env;
    }

    Run stage(const QStringList& arguments, const QString& dataHome = QString()) const {
        return run(u"bash"_s, QStringList{kRoot + u"/scripts/stage.sh"_s} + arguments,
                   environment(dataHome));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        home_ = dir_.filePath(u"home"_s);
        QVERIFY(QDir().mkpath(home_));
        // A stand-in build: the program leaves a note of the path it was started by.
        build_ = dir_.filePath(u"build"_s);
        makeExecutable(build_ + u"/src/tavoredo"_s,
                       "#!/bin/sh\nprintf '%s' \"$0\" > \"$(dirname \"$0\")/avviato\"\n");
        QVERIFY(QDir().mkpath(build_ + u"/tools"_s));
        QVERIFY(QFile::copy(QStringLiteral(TAVOREDO_INSTALL_PASSWORD),
                            build_ + u"/tools/tavoredo-install-password"_s));
        WriteFile(build_ + u"/Guida.pdf"_s, "%PDF-1.4\n");
        WriteFile(build_ + u"/src/libtavoredo-backup.so"_s, "modulo\n");
    }

    // The entry is valid and starts the staged program, whatever the folder's name holds.
    void entryStartsTheStagedProgram_data() {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("plain") << u"Tavoredo"_s;
        QTest::newRow("blanks") << u"Programmi miei/Tavoredo casa"_s;
        QTest::newRow("quoting characters") << u"Affitti \"$HOME\" `x` \\ fine"_s;
    }
    void entryStartsTheStagedProgram() {
        QFETCH(QString, folderName);
        const QString dataHome = dir_.filePath(u"data"_s);
        const QString folder = dir_.filePath(u"staged/"_s + folderName);
        const Run staged = stage({build_, folder}, dataHome);
        QVERIFY2(staged.exitCode == 0, qPrintable(staged.output));

        const QString entry = dataHome + u"/applications/tavoredo.desktop"_s;
        const QString icon = dataHome + u"/icons/hicolor/scalable/apps/tavoredo.svg"_s;
        QVERIFY(QFile::exists(entry));
        QCOMPARE(ReadFile(icon), ReadFile(kRoot + u"/src/resources/app.svg"_s));

        const QString validator = tool(u"desktop-file-validate"_s);
        QVERIFY(!validator.isEmpty());
        const Run validated = run(validator, {entry}, environment(dataHome));
        QVERIFY2(validated.exitCode == 0 && validated.output.trimmed().isEmpty(),
                 qPrintable(validated.output));

        // The desktop's own launcher reads Exec and starts the program it names.
        const QString gio = tool(u"gio"_s);
        QVERIFY(!gio.isEmpty());
        const Run launched = run(gio, {u"launch"_s, entry}, environment(dataHome));
        QVERIFY2(launched.exitCode == 0, qPrintable(launched.output));
        const QString note = folder + u"/avviato"_s;
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(note), 10000);
        QTRY_COMPARE(QString::fromUtf8(ReadFile(note)), folder + u"/tavoredo"_s);
    }

    // $XDG_DATA_HOME when it is an absolute path, ~/.local/share otherwise.
    void entryFollowsTheDataFolder_data() {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << QString() << u"home/.local/share"_s;
        QTest::newRow("empty") << u""_s << u"home/.local/share"_s;
        QTest::newRow("relative") << u"dati"_s << u"home/.local/share"_s;
        QTest::newRow("absolute") << dir_.filePath(u"altrove"_s) << u"altrove"_s;
    }
    void entryFollowsTheDataFolder() {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        const Run staged = stage({build_, dir_.filePath(u"cartella"_s)}, dataHome);
        QVERIFY2(staged.exitCode == 0, qPrintable(staged.output));
        const QString entry = dir_.filePath(expected + u"/applications/tavoredo.desktop"_s);
        QVERIFY(QFile::exists(entry));
        QVERIFY(QFile::remove(entry));
    }

    // Staging ends by saying where the program folder is, where the menu entry went and which
    // password the login window takes; staged again over the user's files, it changes none of
    // them and says the password is theirs.
    void stagingSaysWhereAndWhichPassword() {
        const QString dataHome = dir_.filePath(u"detto"_s);
        const QString folder = dir_.filePath(u"Programmi/Tavoredo casa"_s);
        const QString entry = dataHome + u"/applications/tavoredo.desktop"_s;
        const auto lastLines = [](const Run& staged) {
            QStringList lines = staged.output.trimmed().split(u'\n');
            return lines.mid(lines.size() - 5);
        };
        const Run first = stage({build_, folder}, dataHome);
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        const QString said =
            u"Tavoredo is staged.\n"
            u"  Program folder: %1\n"
            u"    The archives are kept here: staging again never changes or removes them.\n"
            u"  Menu entry: Tavoredo, under Office (%2)\n"_s.arg(folder, entry);
        QCOMPARE(lastLines(first).join(u'\n'),
                 said + u"  Password: the first time, type TAVOREDO in the login window (capital "
                        u"or small letters alike); \"Cambia Password\" there sets your own."_s);

        WriteFile(folder + u"/Immobili.pro"_s, "archivio dell'utente");
        WriteFile(folder + u"/2024.ric"_s, "ricevute dell'utente");
        WriteFile(folder + u"/Logo.bmp"_s, "logo dell'utente");
        WriteFile(folder + u"/unins000.dll"_s, "[Accesso]\r\nValore=$argon2id$scelta\r\n");
        WriteFile(folder + u"/Tavoredo.ini"_s, "[Installazione]\r\nPasswordIniziale=CASA\r\n");
        QMap<QString, QByteArray> before = Snapshot(folder);
        const Run again = stage({build_, folder}, dataHome);
        QVERIFY2(again.exitCode == 0, qPrintable(again.output));
        QCOMPARE(lastLines(again).join(u'\n'),
                 said + u"  Password: the one last chosen with \"Cambia Password\" in the login "
                        u"window, or CASA if it was never changed (the folder's password file "
                        u"unins000.dll is kept)."_s);
        // Only the program's own files are replaced.
        QMap<QString, QByteArray> after = Snapshot(folder);
        for (const QString& own : {u"tavoredo"_s, u"libtavoredo-backup.so"_s,
                                   u"tavoredo-install-password"_s, u"Guida.pdf"_s}) {
            QVERIFY(after.remove(own) == 1);
            before.remove(own);
        }
        QCOMPARE(after, before);
    }

    void removalLeavesTheProgramFolderAlone() {
        const QString dataHome = dir_.filePath(u"tolta"_s);
        const QString folder = dir_.filePath(u"conservata"_s);
        QVERIFY(stage({build_, folder}, dataHome).exitCode == 0);
        const QByteArray archive("archivio dell'utente");
        WriteFile(folder + u"/Immobili.pro"_s, archive);
        WriteFile(folder + u"/2024.ric"_s, archive);
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        for (int time = 0; time < 2; ++time) { // a second removal finds nothing and is fine
            const Run removed = stage({u"--remove-desktop-entry"_s}, dataHome);
            QVERIFY2(removed.exitCode == 0, qPrintable(removed.output));
        }
        QVERIFY(!QFile::exists(dataHome + u"/applications/tavoredo.desktop"_s));
        QVERIFY(!QFile::exists(dataHome + u"/icons/hicolor/scalable/apps/tavoredo.svg"_s));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        QCOMPARE(ReadFile(folder + u"/Immobili.pro"_s), archive);
        QCOMPARE(ReadFile(folder + u"/2024.ric"_s), archive);
    }
};

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
