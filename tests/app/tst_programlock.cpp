#include "app/programlock.h"
#include "support/files.h"

#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;

using namespace Qt::StringLiterals;

class TestProgramLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondCopyIsRefusedUntilTheFirstEnds();
    void lockOfAnEndedCopyIsTakenOver();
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
    WriteFile(QDir(dir.path()).filePath(QString::fromLatin1(ProgramFolderLock::kFileName)),
              QByteArray::number(pid) + "\ntavoredo\n" + QSysInfo::machineHostName().toUtf8() +
                  "\n");

    ProgramFolderLock lock(dir.path());
    QVERIFY(lock.tryLock());
}

QTEST_GUILESS_MAIN(TestProgramLock)
#include "tst_programlock.moc"
