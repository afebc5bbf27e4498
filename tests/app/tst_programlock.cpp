#include "app/programlock.h"
#include "support/files.h"
#include "support/privileges.h"
#include "support/scripteddialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
QString lockFileIn(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(ProgramFolderLock::kFileName));
}

// The error the system's lock fails with, for lockCallFails.
int lockError = 0;
int lockCallFails(int, int) {
    errno = lockError;
    return -1;
}
} // namespace

class TestProgramLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondCopyIsRefusedUntilTheFirstEnds();
    void lockOfAnEndedCopyIsTakenOver();
    void lockOfAKilledCopyIsTakenOver();
    void lockNamesItsProcess();
    void lockFileOfAnotherUser();
    void lockNameTakenByNoPlainFile_data();
    void lockNameTakenByNoPlainFile();
    void folderThatCannotBeLocked_data();
    void folderThatCannotBeLocked();
};

void TestProgramLock::secondCopyIsRefusedUntilTheFirstEnds() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTemporaryDir other;
    QVERIFY(other.isValid());
    {
        ProgramFolderLock first(dir.path());
        QVERIFY(first.tryLock());
        QVERIFY(first.tryLock());
        ProgramFolderLock second(dir.path());
        QVERIFY(!second.tryLock());
        // Another program folder is another installation.
        ProgramFolderLock elsewhere(other.path());
        QVERIFY(elsewhere.tryLock());
    }
    ProgramFolderLock again(dir.path());
    QVERIFY(again.tryLock());
}

void TestProgramLock::lockOfAnEndedCopyIsTakenOver() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The lock a killed copy left behind names a process that no longer runs.
    QProcess ended;
    ended.start(u"true"_s, {});
    QVERIFY(ended.waitForStarted());
    const qint64 pid = ended.processId();
    QVERIFY(ended.waitForFinished());
    WriteFile(lockFileIn(dir.path()), QByteArray::number(pid) + "\ntavoredo\n" +
                                          QSysInfo::machineHostName().toUtf8() + "\n");

    ProgramFolderLock lock(dir.path());
    QVERIFY(lock.tryLock());
}

// Another process that holds the folder keeps us off it until it is killed: the lock ends with
// its holder. (flock holds the lock itself and runs cat, which ends when its input does.)
void TestProgramLock::lockOfAKilledCopyIsTakenOver() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = lockFileIn(dir.path());
    QProcess holder;
    holder.start(u"flock"_s, {u"--close"_s, u"--exclusive"_s, path, u"cat"_s});
    QVERIFY(holder.waitForStarted());
    ProgramFolderLock lock(dir.path());
    // Until flock has the lock, ours may still succeed: wait for it on a lock of our own.
    QTRY_VERIFY(QFile::exists(path));
    QTRY_VERIFY([&] {
        ProgramFolderLock probe(dir.path());
        return !probe.tryLock();
    }());
    QVERIFY(!lock.tryLock());
    holder.kill();
    QVERIFY(holder.waitForFinished());
    // flock's child shares the lock from its fork until it closes the descriptor before running
    // cat: on a busy machine that can come after flock itself was killed.
    QTRY_VERIFY(lock.tryLock());
}

// The file names the holder as earlier versions wrote it, so they can tell when it has ended.
void TestProgramLock::lockNamesItsProcess() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = lockFileIn(dir.path());
    WriteFile(path, "a much longer text left by some earlier holder of the folder\n");
    ProgramFolderLock lock(dir.path());
    QCOMPARE(lock.lock(), ProgramFolderLock::Outcome::Held);
    const QList<QByteArray> lines = ReadFile(path).split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QByteArray::number(QCoreApplication::applicationPid()));
    QCOMPARE(lines.at(1), QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8());
    QCOMPARE(lines.at(2), QSysInfo::machineHostName().toUtf8());
}

// A lock file another user left (not writable) still locks; a folder where the file can be
// neither made nor opened is told apart from a folder another copy holds.
void TestProgramLock::lockFileOfAnotherUser() {
    const WithoutPermissionOverrides asAnyUser;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = lockFileIn(dir.path());
    WriteFile(path, "");
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    {
        ProgramFolderLock lock(dir.path());
        QCOMPARE(lock.lock(), ProgramFolderLock::Outcome::Held);
        ProgramFolderLock second(dir.path());
        QCOMPARE(second.lock(), ProgramFolderLock::Outcome::Busy);
    }

    QTemporaryDir readOnly;
    QVERIFY(readOnly.isValid());
    QVERIFY(QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ProgramFolderLock lock(readOnly.path());
    QCOMPARE(lock.lock(), ProgramFolderLock::Outcome::Unavailable);
    QVERIFY(QFile::setPermissions(
        readOnly.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

// A link (or anything but a plain file) under the lock's name is left as it is: writing the
// holder through a link would overwrite whatever file it points to.
void TestProgramLock::lockNameTakenByNoPlainFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file") << u"link"_s;
    QTest::newRow("link to nothing") << u"dangling link"_s;
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("named pipe") << u"pipe"_s;
}

void TestProgramLock::lockNameTakenByNoPlainFile() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = lockFileIn(dir.path());
    const QString target = QDir(dir.path()).filePath(u"Immobili.pro"_s);
    if (kind == u"link") {
        WriteFile(target, "a card the user keeps");
        QVERIFY(QFile::link(target, path));
    } else if (kind == u"dangling link") {
        QVERIFY(QFile::link(target, path));
    } else if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(ProgramFolderLock::kFileName)));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    ProgramFolderLock lock(dir.path());
    QCOMPARE(lock.lock(), ProgramFolderLock::Outcome::NotAFile);
    if (kind == u"link")
        QCOMPARE(ReadFile(target), QByteArray("a card the user keeps"));
    else
        QVERIFY(!QFile::exists(target));

    // The user is told which name in which folder is in the way, and the program stops.
    ScriptedDialogs dialogs;
    QVERIFY(!ClaimProgramFolder(lock));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.last().kind, MessageKind::Plain);
    QVERIFY(dialogs.last().text.contains(dir.path()));
    QVERIFY(dialogs.last().text.contains(u"Tavoredo.lock non è un file"_s));
}

// A folder whose file system keeps no locks (some network and FUSE ones) is not one another
// copy holds: the user is told so and chooses whether to go on.
void TestProgramLock::folderThatCannotBeLocked_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("supported");
    QTest::newRow("another copy") << EWOULDBLOCK << true;
    QTest::newRow("ENOLCK") << ENOLCK << false;
    QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << false;
}

void TestProgramLock::folderThatCannotBeLocked() {
    QFETCH(int, error);
    QFETCH(bool, supported);
    lockError = error;
    ProgramFolderLock::setLockCall(lockCallFails);
    const auto restore = qScopeGuard([] { ProgramFolderLock::setLockCall(nullptr); });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProgramFolderLock lock(dir.path());
    QCOMPARE(lock.lock(), supported ? ProgramFolderLock::Outcome::Busy
                                    : ProgramFolderLock::Outcome::Unsupported);

    ScriptedDialogs dialogs;
    dialogs.answers << true << false;
    if (supported) {
        QVERIFY(!ClaimProgramFolder(lock));
        QCOMPARE(dialogs.texts(), QStringList{ProgramAlreadyRunningMessage()});
        return;
    }
    QVERIFY(ClaimProgramFolder(lock));  // Yes: at the user's own risk
    QVERIFY(!ClaimProgramFolder(lock)); // No: the program stops
    QCOMPARE(dialogs.shown.size(), 2);
    for (const ScriptedDialogs::Shown& shown : dialogs.shown) {
        QCOMPARE(shown.kind, MessageKind::Question);
        QVERIFY(shown.text.contains(dir.path()));
        QVERIFY(shown.text.contains(u"non supporta il blocco dei file"_s));
    }
}

QTEST_GUILESS_MAIN(TestProgramLock)
#include "tst_programlock.moc"
