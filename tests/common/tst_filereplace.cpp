#include "common/filereplace.h"
#include "support/files.h"
#include "support/privileges.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
const QByteArray kOld("the previous file, whole");

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
} // namespace

class TestFileReplace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replacesWithTheRightPermissions_data();
    void replacesWithTheRightPermissions();
    void failureKeepsTheOldFileAndLeavesNothing_data();
    void failureKeepsTheOldFileAndLeavesNothing();
    void replacementNotCommittedLeavesTheOldFile();
    void removesOnlyItsOwnLeftovers();
};

void TestFileReplace::replacesWithTheRightPermissions_data() {
    QTest::addColumn<int>("existingMode"); // -1: no file before
    QTest::addColumn<bool>("ownerOnly");
    QTest::addColumn<int>("expectedMode"); // -1: the default, 0666 less the umask

    QTest::newRow("new file: the default") << -1 << false << -1;
    QTest::newRow("new file, owner only") << -1 << true << 0600;
    QTest::newRow("existing file keeps its mode") << 0604 << false << 0604;
    QTest::newRow("0666 file becomes owner only") << 0666 << true << 0600;
}

void TestFileReplace::replacesWithTheRightPermissions() {
    QFETCH(int, existingMode);
    QFETCH(bool, ownerOnly);
    QFETCH(int, expectedMode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Logo.bmp"_s);
    if (existingMode >= 0) {
        WriteFile(path, kOld);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), existingMode), 0);
    }
    const std::optional<QFileDevice::Permissions> permissions =
        ownerOnly ? std::optional(QFileDevice::ReadOwner | QFileDevice::WriteOwner) : std::nullopt;
    QString error;
    QVERIFY(ReplaceFile(path, "new", permissions, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(ReadFile(path), QByteArray("new"));
    QCOMPARE(FileMode(path), expectedMode >= 0 ? expectedMode : int(0666 & ~currentUmask()));
    QCOMPARE(entries(dir.path()), QStringList{u"Logo.bmp"_s});
}

void TestFileReplace::failureKeepsTheOldFileAndLeavesNothing_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("the disk fills up while writing") << "full disk";
    QTest::newRow("a folder without write permission") << "read-only folder";
    QTest::newRow("a folder in the file's place") << "folder";
}

void TestFileReplace::failureKeepsTheOldFileAndLeavesNothing() {
    QFETCH(QString, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Ricevute.xls"_s);
    if (failure == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(u"Ricevute.xls"_s));
    else
        WriteFile(path, kOld);
    const QByteArray bytes(100000, 'x');
    QString error;
    {
        std::optional<DiskFullAfter> full;
        std::optional<WithoutPermissionOverrides> asUser;
        if (failure == u"full disk") {
            full.emplace(4096);
        } else if (failure == u"read-only folder") {
            QVERIFY(
                QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            asUser.emplace();
            if (QFile probe(dir.filePath(u"probe"_s)); probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("cannot give up the right to write into any folder");
            }
        }
        QVERIFY(!ReplaceFile(path, bytes, std::nullopt, &error));
    }
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner));
    QVERIFY(!error.isEmpty());
    if (failure == u"folder")
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(ReadFile(path), kOld);
    QCOMPARE(entries(dir.path()), QStringList{u"Ricevute.xls"_s});
}

// A writer that stops half-way (its source failed and threw) leaves the old file as it was.
void TestFileReplace::replacementNotCommittedLeavesTheOldFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Ricevute.xls"_s);
    WriteFile(path, kOld);
    {
        FileReplacement replacement(path);
        QVERIFY(replacement.open());
        QCOMPARE(replacement.device()->write("half a file"), 11);
        QCOMPARE(entries(dir.path()).size(), 2); // the old file and the temporary one
    }
    QCOMPARE(ReadFile(path), kOld);
    QCOMPARE(entries(dir.path()), QStringList{u"Ricevute.xls"_s});

    FileReplacement replacement(path);
    QVERIFY(replacement.open());
    QCOMPARE(replacement.device()->write("whole"), 5);
    QVERIFY(replacement.commit());
    QCOMPARE(ReadFile(path), QByteArray("whole"));
    QCOMPARE(entries(dir.path()), QStringList{u"Ricevute.xls"_s});
}

void TestFileReplace::removesOnlyItsOwnLeftovers() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // What replacements cut short leave, and neighbours that a user or another program made.
    const QStringList leftovers = {u"Vuvuriv.ini.tavoredo-tmp-aB3xYz"_s,
                                   u"Vuvuriv.ini.tavoredo-tmp-000000"_s,
                                   u"Vuvuriv.ini.tavoredo-tmp-aB3xYz.ufodsb"_s};
    const QStringList kept = {
        u"Altro.ini.tavoredo-tmp-aB3xYz"_s,
        u"Vuvuriv.ini"_s,
        u"Vuvuriv.ini.Copia1"_s,
        u"Vuvuriv.ini.aB3xYz"_s,
        u"Vuvuriv.ini.tavoredo-tmp-aB3xY"_s,
        u"Vuvuriv.ini.tavoredo-tmp-aB3xYz.old"_s,
        u"Vuvuriv.ini.tavoredo-tmp-aB3xYz.ufods"_s,
        u"Vuvuriv.ini.tavoredo-tmp-aB3xYz-ufodsb"_s,
        u"Vuvuriv.ini.tavoredo-tmp-aB3xYz.ufo-sb"_s,
        u"Vuvuriv.ini.tavoredo-tmp-ab-cde"_s,
        u"unins000.dll.Backup"_s,
    };
    for (const QString& name : leftovers + kept)
        WriteFile(dir.filePath(name), "x");
    QVERIFY(QDir(dir.path()).mkdir(u"Vuvuriv.ini.tavoredo-tmp-Folder"_s));
    RemoveReplacementLeftovers(dir.filePath(u"Vuvuriv.ini"_s));
    QStringList expected = kept;
    expected << u"Vuvuriv.ini.tavoredo-tmp-Folder"_s;
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
}

QTEST_GUILESS_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
