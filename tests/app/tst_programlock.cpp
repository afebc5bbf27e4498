#include "app/programlock.h"
#include "support/files.h"
#include "support/privileges.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
QString lockFileIn(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(ProgramFolderLock::kFileName));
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
    QVERIFY(lock.tryLock());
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

QTEST_GUILESS_MAIN(TestProgramLock)
#include "tst_programlock.moc"
