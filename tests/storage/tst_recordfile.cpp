/*
 * Exercises RecordFile, an archive of equal-sized records with no header, through creation,
 * append, overwrite, scan and refused access. Each test works in its own temporary folder, so they
 * do not depend on one another. Records are addressed from 0, while append() returns the new
 * record's number counted from 1 and currentIndex() gives the last touched index plus one. Where
 * the bytes on disk are compared, the RecordFile is closed or destroyed first.
 */
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/recordfile.h"
#include "support/files.h"
#include "support/privileges.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tavoredo;

namespace {
// Fills the same date and total each time, so records differ only by surname and two calls with
// one surname give equal images.
F24Record f24(const QString& surname) {
    F24Record record;
    record.setText(u"txtData", u"01/02/2015"_qs);
    record.setText(u"txtCognomeCont", surname);
    record.setText(u"txtTotale", u"67,00"_qs);
    return record;
}

// Sets the process-wide umask for one scope. umask() returns the previous mask as it sets the new
// one, and the destructor puts that back so later tests create files under the usual mask.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }

private:
    mode_t old_;
};
} // namespace

class TestRecordFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingFileIsCreatedEmptyByAScan();
    void createdWithPermissionsNarrowedByUmask();
    void trailingBytesAreNoRecordAndAppendOverwritesThem();
    void writeOverwritesInPlace();
    void readOutsideTheArchiveFails();
    void readOnlyFolderFailsAndChangesNothing();
    void otherOpenFailures();
    void scanStopsEarly();
};

void TestRecordFile::missingFileIsCreatedEmptyByAScan() {
    QTemporaryDir dir;
    int visited = 0;
    {
        RecordFile file(dir.path(), QStringLiteral("F24_ELIDE.pro"), F24Record::kSize);
        // The comma expression counts the visit and returns true, which asks the scan to go on; an
        // empty archive must never call it.
        file.scan([&](QByteArrayView, qint64) { return ++visited, true; });
        QCOMPARE(file.count(), 0);
    }
    QCOMPARE(visited, 0);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("F24_ELIDE.pro"))));
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("F24_ELIDE.pro"))).size(), 0);
}

void TestRecordFile::createdWithPermissionsNarrowedByUmask() {
    QTemporaryDir dir;
    // Files are requested with mode 0666 and the mask clears bits: 0666 without 022 leaves 0644,
    // and mask 0 leaves 0666.
    for (auto [mask, expected] : {std::pair{mode_t(022), 0644}, std::pair{mode_t(0), 0666}}) {
        // Each mask needs a new file name, because the umask acts only when a file is created. The
        // number is printed in decimal, giving 420.ric and 438.ric.
        const QString name = QStringLiteral("%1.ric").arg(expected);
        {
            // Declared before the archive, so the mask is in force when the constructor creates
            // the file and is restored after the file closes.
            UmaskGuard guard(mask);
            RecordFile file(dir.path(), name, 2314);
        }
        QCOMPARE(FileMode(dir.filePath(name)), expected);
    }
}

void TestRecordFile::trailingBytesAreNoRecordAndAppendOverwritesThem() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("F24_ELIDE.pro"));
    QVERIFY(QFile::copy(QStringLiteral(TAVOREDO_FIXTURES "/f24_one_record_trailing.pro"), path));
    // The copy takes over the fixture's permissions, which may be read-only, while RecordFile has
    // to open it for writing.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = ReadFile(path);
    QCOMPARE(before.size(), 1000);

    RecordFile file(dir.path(), QStringLiteral("F24_ELIDE.pro"), F24Record::kSize);
    // 1000 bytes hold one whole record of 535; the remaining 465 are not counted.
    QCOMPARE(file.count(), 1);
    QStringList seen;
    file.scan([&](QByteArrayView image, qint64 index) {
        // Field 5 is the surname, the one f24() sets as txtCognomeCont.
        seen << QStringLiteral("%1:%2").arg(index).arg(F24Layout().decode(image, 5));
        return true;
    });
    QCOMPARE(seen, QStringList{u"0:ROSSI"_qs});

    const F24Record second = f24(u"BIANCHI"_qs);
    QCOMPARE(file.append(second.image()), 2);
    QCOMPARE(file.count(), 2);
    file.close();

    const QByteArray after = ReadFile(path);
    // The new record starts at 535, straight after the last whole one, and replaces the 465 stray
    // bytes: 2 * 535 = 1070.
    QCOMPARE(after.size(), 1070);
    QCOMPARE(after.left(535), before.left(535));
    QCOMPARE(after.mid(535), second.image());
}

void TestRecordFile::writeOverwritesInPlace() {
    QTemporaryDir dir;
    RecordFile file(dir.path(), QStringLiteral("F24_ELIDE.pro"), F24Record::kSize);
    QCOMPARE(file.append(f24(u"UNO"_qs).image()), 1);
    QCOMPARE(file.append(f24(u"DUE"_qs).image()), 2);
    QCOMPARE(file.append(f24(u"TRE"_qs).image()), 3);

    file.write(1, f24(u"NUOVO"_qs).image());
    QCOMPARE(file.count(), 3);
    // Writing index 1 leaves the position at 2. Reads move it in the same way, so each later check
    // must directly follow its own read.
    QCOMPARE(file.currentIndex(), 2);
    QCOMPARE(F24Record(file.read(1)).text(u"txtCognomeCont"), u"NUOVO"_qs);
    QCOMPARE(F24Record(file.read(2)).text(u"txtCognomeCont"), u"TRE"_qs);
    QCOMPARE(file.currentIndex(), 3);
    QCOMPARE(F24Record(file.read(0)).text(u"txtCognomeCont"), u"UNO"_qs);
    QCOMPARE(file.currentIndex(), 1);
}

void TestRecordFile::readOutsideTheArchiveFails() {
    QTemporaryDir dir;
    RecordFile file(dir.path(), QStringLiteral("F24_ELIDE.pro"), F24Record::kSize);
    file.append(f24(u"UNO"_qs).image());
    // With one record only index 0 is valid, so 1 is already outside. write() is held to the same
    // range and cannot be used to append.
    QVERIFY_THROWS_EXCEPTION(ArchiveAccessError, file.read(1));
    QVERIFY_THROWS_EXCEPTION(ArchiveAccessError, file.read(-1));
    QVERIFY_THROWS_EXCEPTION(ArchiveAccessError, file.write(1, f24(u"X"_qs).image()));
    QVERIFY_THROWS_EXCEPTION(ArchiveAccessError, file.append(QByteArray(10, 'x')));
    QCOMPARE(file.count(), 1);

    // A run of records reads whole or not at all.
    file.append(f24(u"DUE"_qs).image());
    // The caller supplies the buffer, which must have room for the number of records times the
    // record size.
    QByteArray two(2 * F24Record::kSize, '\0');
    file.readRecords(0, 2, two.data());
    QCOMPARE(two, f24(u"UNO"_qs).image() + f24(u"DUE"_qs).image());
    // Record 1 exists, but a run of two from there would need record 2, so the whole request
    // fails.
    QVERIFY_THROWS_EXCEPTION(ArchiveAccessError, file.readRecords(1, 2, two.data()));
    QVERIFY_THROWS_EXCEPTION(ArchiveAccessError, file.readRecords(-1, 1, two.data()));
}

void TestRecordFile::readOnlyFolderFailsAndChangesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Immobili.pro"));
    {
        RecordFile file(dir.path(), QStringLiteral("Immobili.pro"), PropertyRecord::kSize);
        PropertyRecord record;
        record.setText(u"txtImmobile", u"Appartamento"_qs);
        file.append(record.image());
    }
    const QByteArray before = ReadFile(path);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The folder stays searchable but loses its write bit, which is what blocks the creation of
    // new files in it.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    {
        // Permission bits do not hold back a process running as root, so both refusals must be
        // tried without such rights.
        WithoutPermissionOverrides asUser;
        // The existing archive cannot be opened for writing...
        QVERIFY_THROWS_EXCEPTION(
            ArchiveAccessError,
            RecordFile(dir.path(), QStringLiteral("Immobili.pro"), PropertyRecord::kSize));
        // ...and a missing one cannot be created.
        QVERIFY_THROWS_EXCEPTION(ArchiveAccessError,
                                 RecordFile(dir.path(), QStringLiteral("2024.ric"), 2314));
    }
    // Write permission has to return before the test ends, or QTemporaryDir could not delete the
    // folder's contents.
    QVERIFY(
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(ReadFile(path), before);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("2024.ric"))));
}

void TestRecordFile::otherOpenFailures() {
    QTemporaryDir dir;
    // A folder where the archive should be.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("F24_ELIDE.pro")));
    QVERIFY_THROWS_EXCEPTION(ArchiveAccessError,
                             RecordFile(dir.path(), QStringLiteral("F24_ELIDE.pro"), 535));
    // A program folder that does not exist.
    QVERIFY_THROWS_EXCEPTION(ArchiveAccessError, RecordFile(dir.filePath(QStringLiteral("manca")),
                                                            QStringLiteral("Immobili.pro"), 6653));
    // A path longer than 259 characters.
    const QString deep = dir.path() + u'/' + QString(260 - dir.path().size(), u'd');
    // For a temporary path of n characters, n + 1 + (260 - n) makes 261, so the folder alone
    // exceeds the limit however long n is below 260.
    QVERIFY_THROWS_EXCEPTION(ArchiveAccessError,
                             RecordFile(deep, QStringLiteral("Immobili.pro"), 6653));
}

void TestRecordFile::scanStopsEarly() {
    QTemporaryDir dir;
    RecordFile file(dir.path(), QStringLiteral("F24_ELIDE.pro"), F24Record::kSize);
    for (int i = 0; i < 5000; ++i) // several scan blocks
        file.append(f24(QString::number(i)).image());
    qint64 total = 0;
    QString last;
    // The callback counts a record before deciding, so the one at index 3000 that returns false is
    // still visited: 0 to 3000 makes 3001 calls.
    file.scan([&](QByteArrayView image, qint64 index) {
        ++total;
        last = F24Layout().decode(image, 5);
        return index < 3000;
    });
    QCOMPARE(total, 3001);
    QCOMPARE(last, u"3000"_qs);
    // The position follows the last record handed to the callback, not the end of the block read
    // from disk.
    QCOMPARE(file.currentIndex(), 3001);
}

QTEST_GUILESS_MAIN(TestRecordFile)
#include "tst_recordfile.moc"
