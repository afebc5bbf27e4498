#include "common/backup.h"
#include "support/files.h"
#include "support/privileges.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace tavoredo;

using namespace Qt::StringLiterals;

class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void roundTripRestoresEveryByte();
    void manifestDescribesWhatIsCopied();
    void interruptedRestorePutsThePreviousFilesBack();
    void fullDiskLeavesNoPartialFile();
    void refusedTargetsLeaveNothing();

private:
    QString program(const QString& name) const { return QDir(program_->path()).filePath(name); }
    QString target(const QString& name) const { return QDir(target_->path()).filePath(name); }

    std::unique_ptr<QTemporaryDir> program_;
    std::unique_ptr<QTemporaryDir> target_;
    const QDateTime now_{QDate(2026, 12, 14), QTime(10, 0, 5)};
};

// A program folder with every kind of file a backup holds and the ones it must leave alone.
void TestBackup::init() {
    program_ = std::make_unique<QTemporaryDir>();
    target_ = std::make_unique<QTemporaryDir>();
    // Over two megabytes, mostly blank as real cards are: written in several deflated pieces.
    WriteFile(program(u"Immobili.pro"_s), Noise(6653 * 10, 1) + QByteArray(6653 * 390, ' '));
    WriteFile(program(u"F24_ELIDE.pro"_s), Noise(535 * 2, 2));
    WriteFile(program(u"2024.ric"_s), Noise(2314 * 3, 3));
    WriteFile(program(u"2025.ric"_s), Noise(2314, 4));
    WriteFile(program(u"Vuvuriv.ini"_s), "[Numerazione Ricevute]\r\nInizio=12\r\n");
    WriteFile(program(u"Logo.bmp"_s), Noise(999, 5));
    WriteFile(program(u"unins000.dll"_s), "[Accesso]\r\nValore=$argon2id$x\r\n");
    for (const char* other : {"tavoredo", "Tavoredo.ini", "Guida.pdf", "Tavoredo.lock",
                              "Immobili.xls", "2024.ric.vecchio", "12345.ric"})
        WriteFile(program(QString::fromLatin1(other)), QByteArray(other) + " resta com'era");
}

void TestBackup::roundTripRestoresEveryByte() {
    const QMap<QString, QByteArray> before = Snapshot(program_->path());
    const QString zip = target(u"copia.zip"_s);
    backup::CreateBackup(program_->path(), zip, u"5.0"_s, now_);
    QCOMPARE(QDir(target_->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"copia.zip"_s});

    // Any unzip opens it and finds exactly the set and the manifest.
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    if (!unzip.isEmpty()) {
        QProcess list;
        list.start(unzip, {u"-Z1"_s, zip});
        QVERIFY(list.waitForFinished());
        QStringList names = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n');
        names.removeAll(QString());
        QCOMPARE(names, (QStringList{u"Immobili.pro"_s, u"F24_ELIDE.pro"_s, u"2024.ric"_s,
                                     u"2025.ric"_s, u"Vuvuriv.ini"_s, u"Logo.bmp"_s,
                                     u"unins000.dll"_s, u"manifest.json"_s}));
        QProcess test;
        test.start(unzip, {u"-tq"_s, zip});
        QVERIFY(test.waitForFinished());
        QCOMPARE(test.exitCode(), 0);
    }

    // Work goes on after the copy: a changed card, a year gone, a new year, a new password.
    WriteFile(program(u"Immobili.pro"_s), Noise(6653 * 11, 9));
    QVERIFY(QFile::remove(program(u"2024.ric"_s)));
    WriteFile(program(u"2026.ric"_s), Noise(2314 * 2, 10));
    WriteFile(program(u"unins000.dll"_s), "[Accesso]\r\nValore=$argon2id$y\r\n");
    const QMap<QString, QByteArray> changed = Snapshot(program_->path());

    const backup::Manifest manifest = backup::CheckBackup(zip);
    const QString saved = backup::RestoreBackup(program_->path(), zip, manifest, now_);
    QCOMPARE(saved, program(u"prima del ripristino 2026-12-14 10-00-05"_s));

    QMap<QString, QByteArray> after = Snapshot(program_->path());
    QMap<QString, QByteArray> savedFiles;
    for (auto it = after.begin(); it != after.end();) {
        if (it.key().startsWith(u"prima del ripristino 2026-12-14 10-00-05/")) {
            savedFiles.insert(it.key().section(u'/', 1), it.value());
            it = after.erase(it);
        } else {
            ++it;
        }
    }
    QCOMPARE(after, before);
    QMap<QString, QByteArray> changedSet;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        if (backup::IsBackupName(it.key()))
            changedSet.insert(it.key(), it.value());
    QCOMPARE(savedFiles, changedSet);
    QCOMPARE(FileMode(program(u"unins000.dll"_s)) & 077, 0);

    // A second restore in the same second gets a folder of its own.
    QCOMPARE(backup::RestoreBackup(program_->path(), zip, manifest, now_),
             program(u"prima del ripristino 2026-12-14 10-00-05 (2)"_s));
}

void TestBackup::manifestDescribesWhatIsCopied() {
    // Bytes after the last whole record belong to no record and stay out of the copy.
    WriteFile(program(u"F24_ELIDE.pro"_s), Noise(535 * 2 + 17, 2));
    const QString zip = target(u"copia.zip"_s);
    const backup::Manifest written = backup::CreateBackup(program_->path(), zip, u"5.0"_s, now_);
    const backup::Manifest read = backup::CheckBackup(zip);
    QCOMPARE(read.created, now_);
    QCOMPARE(read.programVersion, u"5.0"_s);
    QCOMPARE(read.files.size(), written.files.size());

    struct Expected {
        const char* name;
        int recordSize;
        qint64 records;
    };
    const Expected expected[] = {{"Immobili.pro", 6653, 400}, {"F24_ELIDE.pro", 535, 2},
                                 {"2024.ric", 2314, 3},       {"2025.ric", 2314, 1},
                                 {"Vuvuriv.ini", 0, 0},       {"Logo.bmp", 0, 0},
                                 {"unins000.dll", 0, 0}};
    QCOMPARE(read.files.size(), std::size(expected));
    for (qsizetype i = 0; i < read.files.size(); ++i) {
        const backup::FileEntry& f = read.files[i];
        QCOMPARE(f.name, QString::fromLatin1(expected[i].name));
        QCOMPARE(f.recordSize, expected[i].recordSize);
        QCOMPARE(f.records, expected[i].records);
        QByteArray bytes = ReadFile(program(f.name));
        if (f.recordSize > 0)
            bytes.truncate(f.records * f.recordSize);
        QCOMPARE(f.size, bytes.size());
        QCOMPARE(f.sha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
}

void TestBackup::interruptedRestorePutsThePreviousFilesBack() {
    const QString zip = target(u"copia.zip"_s);
    const backup::Manifest manifest = backup::CreateBackup(program_->path(), zip, u"5.0"_s, now_);
    WriteFile(program(u"Immobili.pro"_s), Noise(6653 * 4, 20));
    WriteFile(program(u"F24_ELIDE.pro"_s), Noise(535 * 5, 21));
    QVERIFY(QFile::remove(program(u"2025.ric"_s)));
    WriteFile(program(u"2027.ric"_s), Noise(2314, 22));
    const QMap<QString, QByteArray> before = Snapshot(program_->path());

    QStringList placed;
    try {
        backup::RestoreBackup(program_->path(), zip, manifest, now_, [&](const QString& name) {
            placed << name;
            throw std::runtime_error("disco scollegato");
        });
        QFAIL("the restore went on after the failure");
    } catch (const backup::BackupError& error) {
        QCOMPARE(error.message(), u"Il ripristino non è riuscito: disco scollegato.\n\r\n\r"
                                  u"Gli archivi presenti prima del ripristino sono stati "
                                  u"rimessi al loro posto."_s);
    }
    QCOMPARE(placed, QStringList{u"Immobili.pro"_s});
    QCOMPARE(Snapshot(program_->path()), before);
    QVERIFY(QDir(program_->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// The write fails part-way as on a full disk, while copying and while restoring: the target
// folder holds no partial file, the program folder is as it was.
void TestBackup::fullDiskLeavesNoPartialFile() {
    const QMap<QString, QByteArray> before = Snapshot(program_->path());
    const QString zip = target(u"copia.zip"_s);
    try {
        DiskFullAfter full(30000);
        backup::CreateBackup(program_->path(), zip, u"5.0"_s, now_);
        QFAIL("a backup larger than the disk was written");
    } catch (const backup::BackupError& error) {
        QVERIFY2(error.message().contains(u"il disco è pieno"), qPrintable(error.message()));
        QVERIFY(error.message().startsWith(u"Impossibile creare la copia di sicurezza"));
    }
    QVERIFY(QDir(target_->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(Snapshot(program_->path()), before);

    const backup::Manifest manifest = backup::CreateBackup(program_->path(), zip, u"5.0"_s, now_);
    WriteFile(program(u"Immobili.pro"_s), QByteArray());
    const QMap<QString, QByteArray> changed = Snapshot(program_->path());
    try {
        DiskFullAfter full(30000);
        backup::RestoreBackup(program_->path(), zip, manifest, now_);
        QFAIL("a restore larger than the disk went through");
    } catch (const backup::BackupError& error) {
        QCOMPARE(error.message(), u"Il ripristino non è stato eseguito: il disco è pieno.\n\r\n\r"
                                  u"Gli archivi attuali non sono stati modificati."_s);
    }
    QCOMPARE(Snapshot(program_->path()), changed);
}

void TestBackup::refusedTargetsLeaveNothing() {
    // A copy named like an archive would take its place if written into the program folder.
    try {
        backup::CreateBackup(program_->path(), program(u"2025.ric"_s), u"5.0"_s, now_);
        QFAIL("a copy was written over an archive");
    } catch (const backup::BackupError& error) {
        QVERIFY(error.message().contains(u"il nome scelto è quello di un archivio del programma"));
    }
    QCOMPARE(ReadFile(program(u"2025.ric"_s)), Noise(2314, 4));

    QVERIFY(QFile::setPermissions(target_->path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        WithoutPermissionOverrides asUser;
        QVERIFY_THROWS_EXCEPTION(
            backup::BackupError,
            backup::CreateBackup(program_->path(), target(u"copia.zip"_s), u"5.0"_s, now_));
    }
    QVERIFY(QFile::setPermissions(target_->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir(target_->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
