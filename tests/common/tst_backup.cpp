#include "common/backup.h"
#include "common/restorejournal.h"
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

#include <atomic>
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
    void progressCountsEveryByte();
    void cancelledOperationLeavesNothing_data();
    void cancelledOperationLeavesNothing();
    void refusedTargetsLeaveNothing();
    void restoreCutShortIsFinishedAtTheNextStart();
    void restoreCutShortWithADamagedFileIsUndone_data();
    void restoreCutShortWithADamagedFileIsUndone();
    void journalNamingFilesOutsideTheSetIsRefused();

private:
    // The files of the backup's set in the program folder, by name.
    QMap<QString, QByteArray> setFiles() const {
        QMap<QString, QByteArray> set;
        const QMap<QString, QByteArray> all = Snapshot(program_->path());
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (backup::IsBackupName(it.key()))
                set.insert(it.key(), it.value());
        return set;
    }
    // Makes a backup, then changes the folder so that no file of the set is as in the backup
    // (one year gone, one new); backedUp receives the set as backed up.
    void backUpThenChange(backup::Manifest& manifest, QMap<QString, QByteArray>& backedUp);
    // Runs the restore and stops it dead after the given rename, as a killed process would:
    // nothing after that rename is run, not even the clean-up of a failure.
    void restoreKilledAfterRename(const backup::Manifest& manifest, int renames);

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

// Each step reports from nothing to all the bytes of the files it goes through, in order.
void TestBackup::progressCountsEveryByte() {
    using Step = backup::Progress::Step;
    struct Report {
        Step step;
        qint64 done, total;
    };
    QList<Report> reports;
    backup::Progress progress;
    progress.report = [&](Step step, qint64 done, qint64 total) {
        reports.append({step, done, total});
    };
    const auto checkSteps = [&](const QList<Step>& steps, qint64 bytes) {
        QList<Step> seen;
        for (qsizetype i = 0; i < reports.size(); ++i) {
            const Report& r = reports[i];
            const bool first = seen.isEmpty() || seen.last() != r.step;
            if (first)
                seen << r.step;
            if (r.step == Step::Replacing)
                continue;
            QCOMPARE(r.total, bytes);
            QVERIFY(first ? r.done == 0 : r.done > reports[i - 1].done);
            if (i + 1 == reports.size() || reports[i + 1].step != r.step)
                QCOMPARE(r.done, bytes);
        }
        QCOMPARE(seen, steps);
        reports.clear();
    };
    const QString zip = target(u"copia.zip"_s);
    const backup::Manifest manifest =
        backup::CreateBackup(program_->path(), zip, u"5.0"_s, now_, progress);
    qint64 bytes = 0;
    for (const backup::FileEntry& f : manifest.files)
        bytes += f.size;
    QVERIFY(bytes > 2 * 1024 * 1024);
    checkSteps({Step::Writing, Step::Checking}, bytes);
    backup::CheckBackup(zip, progress);
    checkSteps({Step::Checking}, bytes);
    backup::RestoreBackup(program_->path(), zip, manifest, now_, {}, progress);
    checkSteps({Step::Extracting, Step::Replacing}, bytes);
}

// Stopped after its first megabyte, at any step that can be stopped, an operation leaves the
// folder it writes in as it was, with no file of its own, and says it was stopped.
void TestBackup::cancelledOperationLeavesNothing_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<backup::Progress::Step>("step");
    QTest::addColumn<QString>("message");
    const QString copyStopped =
        u"La copia di sicurezza è stata annullata.\n\r\n\rNessun file è stato scritto."_s;
    QTest::newRow("copy, writing") << u"copy"_s << backup::Progress::Step::Writing << copyStopped;
    QTest::newRow("copy, reading back")
        << u"copy"_s << backup::Progress::Step::Checking << copyStopped;
    QTest::newRow("check") << u"check"_s << backup::Progress::Step::Checking
                           << u"Il controllo del file scelto è stato annullato.\n\r\n\r"
                              u"Nessun archivio è stato modificato."_s;
    QTest::newRow("restore") << u"restore"_s << backup::Progress::Step::Extracting
                             << u"Il ripristino è stato annullato.\n\r\n\r"
                                u"Gli archivi attuali non sono stati modificati."_s;
}

void TestBackup::cancelledOperationLeavesNothing() {
    QFETCH(QString, operation);
    QFETCH(backup::Progress::Step, step);
    QFETCH(QString, message);
    const QString zip = target(u"copia.zip"_s);
    backup::Manifest manifest;
    if (operation != u"copy") {
        manifest = backup::CreateBackup(program_->path(), zip, u"5.0"_s, now_);
        WriteFile(program(u"2026.ric"_s), Noise(2314, 7)); // the restore would move it away
    }
    const QMap<QString, QByteArray> programBefore = Snapshot(program_->path());
    const QMap<QString, QByteArray> targetBefore = Snapshot(target_->path());

    std::atomic<bool> cancel{false};
    backup::Progress progress;
    progress.cancel = &cancel;
    progress.report = [&](backup::Progress::Step at, qint64 done, qint64) {
        if (at == step && done > 0)
            cancel = true;
    };
    try {
        if (operation == u"copy")
            backup::CreateBackup(program_->path(), zip, u"5.0"_s, now_, progress);
        else if (operation == u"check")
            backup::CheckBackup(zip, progress);
        else
            backup::RestoreBackup(program_->path(), zip, manifest, now_, {}, progress);
        QFAIL("the operation went on to its end");
    } catch (const backup::Cancelled& cancelled) {
        QCOMPARE(cancelled.message(), message);
    }
    QCOMPARE(Snapshot(program_->path()), programBefore);
    QVERIFY(QDir(program_->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(Snapshot(target_->path()), targetBefore);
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

namespace {
// Thrown from the test seam to stop the restore where it is; not an std::exception, so no
// handler of the restore's own takes it for a failure to undo.
struct Killed {};
} // namespace

void TestBackup::backUpThenChange(backup::Manifest& manifest, QMap<QString, QByteArray>& backedUp) {
    manifest = backup::CreateBackup(program_->path(), target(u"copia.zip"_s), u"5.0"_s, now_);
    backedUp = setFiles();
    WriteFile(program(u"Immobili.pro"_s), Noise(6653 * 3, 30));
    WriteFile(program(u"F24_ELIDE.pro"_s), Noise(535, 31));
    QVERIFY(QFile::remove(program(u"2024.ric"_s)));
    WriteFile(program(u"2025.ric"_s), Noise(2314 * 2, 32));
    WriteFile(program(u"2026.ric"_s), Noise(2314, 33));
    WriteFile(program(u"Vuvuriv.ini"_s), "[Numerazione Ricevute]\r\nInizio=40\r\n");
    WriteFile(program(u"Logo.bmp"_s), Noise(500, 34));
    WriteFile(program(u"unins000.dll"_s), "[Accesso]\r\nValore=$argon2id$z\r\n");
}

void TestBackup::restoreKilledAfterRename(const backup::Manifest& manifest, int renames) {
    int done = 0;
    try {
        backup::RestoreBackup(program_->path(), target(u"copia.zip"_s), manifest, now_,
                              [&](const QString&) {
                                  if (++done == renames)
                                      throw Killed{};
                              });
        QFAIL("the restore was not stopped");
    } catch (const Killed&) {
    }
    QVERIFY(QFile::exists(program(QString::fromLatin1(backup::RestoreJournal::kFileName))));
}

// Stopped after any of its renames, the restore leaves the folder with part of each set, or
// without a password file; the next start finishes it: the whole backed-up set in place, the
// whole set of before in the dated folder, no journal or staged file left.
void TestBackup::restoreCutShortIsFinishedAtTheNextStart() {
    backup::Manifest manifest;
    QMap<QString, QByteArray> backedUp;
    backUpThenChange(manifest, backedUp);
    const QMap<QString, QByteArray> changed = setFiles();
    // Every current file goes, every restored one comes.
    const int renames = static_cast<int>(changed.size() + manifest.files.size());
    QCOMPARE(renames, 14);
    const QString savedName = u"prima del ripristino 2026-12-14 10-00-05"_s;
    for (int k = 1; k <= renames; ++k) {
        init();
        backUpThenChange(manifest, backedUp);
        const QMap<QString, QByteArray> others = [this] {
            QMap<QString, QByteArray> all = Snapshot(program_->path());
            for (auto it = all.begin(); it != all.end();)
                it = backup::IsBackupName(it.key()) ? all.erase(it) : std::next(it);
            return all;
        }();
        restoreKilledAfterRename(manifest, k);
        if (k < renames)
            QVERIFY2(setFiles() != backedUp && setFiles() != changed, "not cut short");

        const std::optional<backup::RestoreRecovery> recovery =
            backup::RecoverInterruptedRestore(program_->path());
        QVERIFY(recovery);
        QCOMPARE(recovery->outcome, backup::RestoreRecovery::Outcome::Finished);
        QCOMPARE(recovery->message,
                 u"Un ripristino da una copia di sicurezza era stato interrotto (il programma si "
                 u"è chiuso prima della fine).\n\r\n\rIl ripristino è stato completato ora: gli "
                 u"archivi sono quelli della copia di sicurezza del 14/12/2026 10:00. Quelli "
                 u"presenti prima del ripristino si trovano nella cartella \"%1\" del "
                 u"programma."_s.arg(savedName));
        QCOMPARE(setFiles(), backedUp);
        QMap<QString, QByteArray> rest = Snapshot(program_->path());
        QMap<QString, QByteArray> saved;
        for (auto it = rest.begin(); it != rest.end();) {
            if (backup::IsBackupName(it.key())) {
                it = rest.erase(it);
            } else if (it.key().startsWith(savedName + u'/')) {
                saved.insert(it.key().section(u'/', 1), it.value());
                it = rest.erase(it);
            } else {
                ++it;
            }
        }
        QCOMPARE(saved, changed);
        QCOMPARE(rest, others); // no journal, no staged file, nothing else touched
        QCOMPARE(FileMode(program(u"unins000.dll"_s)) & 077, 0);
        QVERIFY(!backup::RecoverInterruptedRestore(program_->path()));
    }
}

void TestBackup::restoreCutShortWithADamagedFileIsUndone_data() {
    QTest::addColumn<int>("renames");
    QTest::addColumn<QString>("damaged");
    QTest::newRow("after the first file went") << 1 << u"Immobili.pro"_s;
    QTest::newRow("after every current file went") << 7 << u"unins000.dll"_s;
    QTest::newRow("after two restored files came") << 9 << u"2025.ric"_s;
}

// A restored file no longer whole when the program starts again (the disk lost it) cannot
// finish the swap: it is undone, back to the set of before, never a mix.
void TestBackup::restoreCutShortWithADamagedFileIsUndone() {
    QFETCH(int, renames);
    QFETCH(QString, damaged);
    backup::Manifest manifest;
    QMap<QString, QByteArray> backedUp;
    backUpThenChange(manifest, backedUp);
    const QMap<QString, QByteArray> before = Snapshot(program_->path());
    restoreKilledAfterRename(manifest, renames);
    const QString staged = program(backup::RestoreJournal::stagedName(damaged));
    QVERIFY(QFile::exists(staged));
    WriteFile(staged, ReadFile(staged).left(10));

    const std::optional<backup::RestoreRecovery> recovery =
        backup::RecoverInterruptedRestore(program_->path());
    QVERIFY(recovery);
    QCOMPARE(recovery->outcome, backup::RestoreRecovery::Outcome::RolledBack);
    QVERIFY(recovery->message.endsWith(u"Il ripristino è stato annullato: gli archivi sono "
                                       u"quelli presenti prima del ripristino."_s));
    QCOMPARE(Snapshot(program_->path()), before);
    QVERIFY(QDir(program_->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// The journal is read from the folder at every start: one that would move files out of the
// folder, or files that are not of the set, moves nothing.
void TestBackup::journalNamingFilesOutsideTheSetIsRefused() {
    const QMap<QString, QByteArray> before = Snapshot(program_->path());
    const auto tryJournal = [this, &before](const backup::RestoreJournal& journal) {
        QVERIFY(journal.write(program_->path()));
        const std::optional<backup::RestoreRecovery> recovery =
            backup::RecoverInterruptedRestore(program_->path());
        QVERIFY(recovery);
        QCOMPARE(recovery->outcome, backup::RestoreRecovery::Outcome::Failed);
        QVERIFY2(recovery->message.contains(u"è danneggiato"), qPrintable(recovery->message));
        QVERIFY(backup::RestoreJournal::remove(program_->path()));
        QCOMPARE(Snapshot(program_->path()), before);
    };
    tryJournal({u"../fuori"_s, now_, {u"Immobili.pro"_s}, {}, false});
    tryJournal({u"prima del ripristino x"_s, now_, {u"Tavoredo.ini"_s}, {}, false});
    tryJournal({u"prima del ripristino x"_s,
                now_,
                {},
                {{u"../Immobili.pro"_s, 1, QByteArray(64, 'a')}},
                false});
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
