/*
 * Checks IniFile from raw bytes to disk and back. The in-memory tests go from parse through
 * setValue to serialize and compare exact bytes, so spelling, blanks and junk lines count as much
 * as values. Table-driven tests pair a _data slot, which fills the rows, with the slot of the same
 * name, which Qt Test runs once for each row. The disk tests each work in their own QTemporaryDir
 * and look at bytes, file mode or folder listing after a save. Trouble on disk is expected as
 * IniFileError, while a refused name only shows in what setValue returns.
 */
#include "common/inifile.h"
#include "support/files.h"
#include "support/privileges.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
// The blank inside the name matters: trimming may take the blanks around a section name, but not
// this one.
const QString kNumbering = u"Numerazione Ricevute"_s;
const QString kStart = u"Inizio"_s;

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void setValue_data();
    void setValue();
    void rewriteKeepsEveryOtherByte();
    void namesNoLineCanHoldAreRefused();
    void missingFileReadsEmpty();
    void unreadableFileIsAnError();
    void saveWritesAtomicallyWithPermissions_data();
    void saveWritesAtomicallyWithPermissions();
    void failedSaveLeavesNothingBehind();
    void fullDiskKeepsTheOldFile();
    void saveClearsOnlyItsOwnLeftovers();
};

// The found column keeps a key that is absent apart from one that is present with an empty value;
// both have an empty value column.
void TestIniFile::read_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");

    QTest::newRow("CRLF") << QByteArray("[Numerazione Ricevute]\r\nInizio=100\r\n") << kNumbering
                          << kStart << true << u"100"_s;
    QTest::newRow("LF") << QByteArray("[Numerazione Ricevute]\nInizio=100\n") << kNumbering
                        << kStart << true << u"100"_s;
    QTest::newRow("no final line end") << QByteArray("[Numerazione Ricevute]\r\nInizio=100")
                                       << kNumbering << kStart << true << u"100"_s;
    // Blanks and tabs go from around the brackets, the name inside them, the key and the value, so
    // " 100 \t" reads as "100".
    QTest::newRow("blanks trimmed")
        << QByteArray(" [ Numerazione Ricevute ] \n\t Inizio \t=  100 \t\n") << kNumbering << kStart
        << true << u"100"_s;
    QTest::newRow("names ignore ASCII case") << QByteArray("[NUMERAZIONE ricevute]\ninizio=7\n")
                                             << kNumbering << kStart << true << u"7"_s;
    // Only the first = splits the line. The value here holds more of them, as in "v=19" and "p=1",
    // and a split at the last one would cut it short.
    QTest::newRow("value is all after the first =")
        << QByteArray("[Accesso]\nValore=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\n")
        << u"Accesso"_s << u"Valore"_s << true << u"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"_s;
    // The bytes are single Windows-1252 characters: E0 is à, EC is ì and 80 is €. Read as UTF-8
    // they would be invalid.
    QTest::newRow("Windows-1252") << QByteArray("[Citt\xE0]\nNome=Forl\xEC \x80\n") << u"Città"_s
                                  << u"Nome"_s << true << u"Forlì €"_s;
    QTest::newRow("empty value is present")
        << QByteArray("[Accesso]\nValore=\n") << u"Accesso"_s << u"Valore"_s << true << QString();
    // [A] and [a] are one section under ASCII case folding, so k stands in it twice, as 1 and as
    // 3. The lookup gives 1 and passes over the k=2 of [B].
    QTest::newRow("first of two wins, across repeated sections")
        << QByteArray("[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n") << u"A"_s << u"k"_s << true << u"1"_s;
    QTest::newRow("key of another section")
        << QByteArray("[Altro]\nInizio=5\n[Numerazione Ricevute]\n") << kNumbering << kStart
        << false << QString();
    // A key before the first header belongs to no section, so it must not be found under the
    // section that follows.
    QTest::newRow("key above every section") << QByteArray("Inizio=5\n[Numerazione Ricevute]\n")
                                             << kNumbering << kStart << false << QString();
    QTest::newRow("comments are not keys")
        << QByteArray("[Numerazione Ricevute]\n;Inizio=5\n# Inizio=6\n") << kNumbering << kStart
        << false << QString();
    // "[Altro" has no closing bracket and is kept as a plain line. The section before it stays
    // open, which is why Inizio=5 is found under it.
    QTest::newRow("unclosed bracket is no section")
        << QByteArray("[Numerazione Ricevute]\n[Altro\nInizio=5\n") << kNumbering << kStart << true
        << u"5"_s;
    // Byte C0 is À and the lookup asks for à. Case is folded for ASCII letters only, so CITTÀ and
    // Città are two sections.
    QTest::newRow("accented letters match exactly")
        << QByteArray("[CITT\xC0]\nNome=x\n") << u"Città"_s << u"Nome"_s << false << QString();
}

void TestIniFile::read() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);

    const IniFile ini = IniFile::parse(bytes);
    QCOMPARE(ini.contains(section, key), found);
    // A default comes back only for an absent key. The "empty value is present" row expects an
    // empty string here, not "default".
    QCOMPARE(ini.value(section, key, u"default"_s), found ? value : u"default"_s);
    // Nothing is lost or changed by reading and writing back, but the line ends.
    QCOMPARE(IniFile::parse(ini.serialize()).serialize(), ini.serialize());
}

// Each row gives the whole file before and after, so a change to a line other than the one set
// fails too. The readBack column is separate because a stored value can differ from the one passed
// in.
void TestIniFile::setValue_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("readBack");

    // With no section to put the key in, setValue adds the header as well as the key line.
    QTest::newRow("empty file") << QByteArray() << kNumbering << kStart << u"1"_s
                                << QByteArray("[Numerazione Ricevute]\r\nInizio=1\r\n") << u"1"_s;
    // Only the value part of the line is replaced: "INIZIO =  5" becomes "INIZIO =  250", with the
    // two blanks after the = and the capitals kept. Line ends are not kept; serialize writes CRLF
    // throughout.
    QTest::newRow("existing key keeps its spelling and blanks, LF becomes CRLF")
        << QByteArray("[numerazione ricevute]\nINIZIO =  5\n") << kNumbering << kStart << u"250"_s
        << QByteArray("[numerazione ricevute]\r\nINIZIO =  250\r\n") << u"250"_s;
    // The key goes after the last line of the section that is not blank, here the comment ";
    // fine". The two blank lines stay between it and [Dopo], so they still part the sections.
    QTest::newRow("new key at the end of its section, before blank lines")
        << QByteArray("[Accesso]\r\nAltro=1\r\n; fine\r\n\r\n\r\n[Dopo]\r\nx=1\r\n") << u"Accesso"_s
        << u"Valore"_s << u"ABC"_s
        << QByteArray("[Accesso]\r\nAltro=1\r\n; fine\r\nValore=ABC\r\n\r\n\r\n[Dopo]\r\nx=1\r\n")
        << u"ABC"_s;
    QTest::newRow("new key in the last section, before trailing blank lines")
        << QByteArray("[Accesso]\nAltro=1\n\n") << u"Accesso"_s << u"Valore"_s << u"ABC"_s
        << QByteArray("[Accesso]\r\nAltro=1\r\nValore=ABC\r\n\r\n") << u"ABC"_s;
    QTest::newRow("new key in an empty section")
        << QByteArray("[Accesso]\r\n[Dopo]\r\n") << u"Accesso"_s << u"Valore"_s << u"ABC"_s
        << QByteArray("[Accesso]\r\nValore=ABC\r\n[Dopo]\r\n") << u"ABC"_s;
    // The last line has no line end, so one must be written before the new header; otherwise the
    // header would run on from "Valore=X" and become part of that value.
    QTest::newRow("new section at the end, after a file without final line end")
        << QByteArray("; note\r\n[Accesso]\r\nValore=X") << kNumbering << kStart << u"3"_s
        << QByteArray("; note\r\n[Accesso]\r\nValore=X\r\n[Numerazione Ricevute]\r\nInizio=3\r\n")
        << u"3"_s;
    // The euro sign has a place in Windows-1252, the two Greek letters have none and become one ?
    // each. The value in memory changes too, so it equals what a later load would give.
    QTest::newRow("Windows-1252 out, ? for what it lacks")
        << QByteArray("[A]\r\nk=1\r\n") << u"A"_s << u"k"_s << u"Forlì αβ €"_s
        << QByteArray("[A]\r\nk=Forl\xEC ?? \x80\r\n") << u"Forlì ?? €"_s;
    // A line break in a value would start a new line in the file. CR and LF each become a blank,
    // hence two between the words, and the outer blanks are then trimmed.
    QTest::newRow("one line, trimmed")
        << QByteArray("[A]\r\nk=1\r\n") << u"A"_s << u"k"_s << u"  uno\r\ndue\n "_s
        << QByteArray("[A]\r\nk=uno  due\r\n") << u"uno  due"_s;
    // Setting an empty value does not remove the line, and the blank after the = stays.
    QTest::newRow("empty value keeps the key")
        << QByteArray("[A]\r\nk = 1\r\n") << u"A"_s << u"k"_s << QString()
        << QByteArray("[A]\r\nk = \r\n") << QString();
}

void TestIniFile::setValue() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QFETCH(QString, readBack);

    IniFile ini = IniFile::parse(before);
    QVERIFY(ini.setValue(section, key, value));
    QCOMPARE(ini.serialize(), after);
    // The same object must already give the stored form, without being written and read again.
    QCOMPARE(ini.value(section, key), readBack);
    // The fallback "missing" tells a key that is present but empty from one that was lost, which
    // an empty default would hide.
    QCOMPARE(IniFile::parse(after).value(section, key, u"missing"_s), readBack);
}

void TestIniFile::rewriteKeepsEveryOtherByte() {
    // A file as another program may leave it: comments, junk, odd bytes, a repeated section.
    static const char kBefore[] = "; Impostazioni\r\n"
                                  "\r\n"
                                  "[Generale]\r\n"
                                  "Nome = Studio Rossi \xE8 figli  \r\n"
                                  "junk line without equals\r\n"
                                  "\tVuoto=\r\n"
                                  "[Numerazione Ricevute]\r\n"
                                  "# prima riga\r\n"
                                  "Inizio=1\r\n"
                                  "Altro = \x81\x00z\r\n"
                                  "\r\n"
                                  "[Finale]\r\n"
                                  "Inizio=9\r\n"
                                  "[Numerazione Ricevute]\r\n"
                                  "Inizio=42\r\n";
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The 1 taken off is the terminating zero of the literal.
    const QByteArray before(kBefore, sizeof kBefore - 1);
    QByteArray expected = before;
    // The line end in the pattern limits it to the one line "Inizio=1"; the lines with 9 and 42 do
    // not match. The expected file therefore changes in the first of the two equal sections only.
    expected.replace("Inizio=1\r\n", "Inizio=100\r\n");

    IniFile ini = IniFile::parse(before);
    // The section appears twice with the same key. setValue must change the first one, which is
    // also the one value reads; changing the second would leave the lookup at 1.
    ini.setValue(kNumbering, kStart, u"100"_s);
    QCOMPARE(ini.serialize(), expected);
    QCOMPARE(ini.value(u"Finale"_s, kStart), u"9"_s);
    QCOMPARE(ini.value(u"Generale"_s, u"Nome"_s), u"Studio Rossi è figli"_s);
}

void TestIniFile::namesNoLineCanHoldAreRefused() {
    const QByteArray before("[A]\r\nk=1\r\n");
    IniFile ini = IniFile::parse(before);
    // Each pair would read back as something else: an empty or blank key has no name, = would
    // split the key early, a leading [ ; or # would make the line a header or comment, ] would
    // close the section name early, and a line break would cut the line in two.
    const QList<std::pair<QString, QString>> refused = {
        {u"A"_s, QString()}, {u"A"_s, u"  "_s},  {u"A"_s, u"a=b"_s},
        {u"A"_s, u"[k"_s},   {u"A"_s, u";k"_s},  {u"A"_s, u"#k"_s},
        {u"A"_s, u"a\nb"_s}, {u"A]B"_s, u"k"_s}, {u"A\r\nB"_s, u"k"_s},
    };
    for (const auto& [section, key] : refused) {
        QVERIFY2(!ini.setValue(section, key, u"x"_s), qPrintable(section + u'/' + key));
    }
    // A refused call must leave no trace, such as a section header added before the key was found
    // to be bad.
    QCOMPARE(ini.serialize(), before);
}

void TestIniFile::missingFileReadsEmpty() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file that does not exist is no error: load gives an empty IniFile, which can then be
    // filled and saved.
    const IniFile ini = IniFile::load(dir.filePath(u"Vuvuriv.ini"_s));
    QVERIFY(!ini.contains(kNumbering, kStart));
    QCOMPARE(ini.value(kNumbering, kStart), QString());
    QCOMPARE(ini.serialize(), QByteArray());
}

void TestIniFile::unreadableFileIsAnError() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // Something that exists in the file's place but is no file.
    const QString folder = dir.filePath(u"unins000.dll"_s);
    // A folder exists at this path but cannot be read as a file. Taking it for a missing file
    // would give an empty IniFile instead of an error.
    QVERIFY(QDir().mkdir(folder));
    QVERIFY_THROWS_EXCEPTION(IniFileError, IniFile::load(folder));

    const QString path = dir.filePath(u"locked.dll"_s);
    WriteFile(path, "[Accesso]\r\nValore=X\r\n");
    // No permission bits at all, so that opening fails for a user bound by file modes.
    QVERIFY(QFile::setPermissions(path, {}));
    WithoutPermissionOverrides asUser;
    // A process with root's rights opens the file whatever its mode. The probe finds out whether
    // the mode takes effect here, and the test is skipped if it does not.
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        QSKIP("cannot give up the right to read any file");
    QVERIFY_THROWS_EXCEPTION(IniFileError, IniFile::load(path));
}

// Modes are written in octal. The rows cover a mode asked for, which must win over what the file
// had, and no mode asked for, where the existing one must survive the file being replaced.
void TestIniFile::saveWritesAtomicallyWithPermissions_data() {
    QTest::addColumn<int>("existingMode"); // -1: no file before
    QTest::addColumn<bool>("ownerOnly");
    QTest::addColumn<int>("expectedMode");

    QTest::newRow("new file, owner only") << -1 << true << 0600;
    QTest::newRow("0644 file becomes owner only") << 0644 << true << 0600;
    QTest::newRow("0666 file becomes owner only") << 0666 << true << 0600;
    QTest::newRow("existing file keeps its mode") << 0640 << false << 0640;
}

void TestIniFile::saveWritesAtomicallyWithPermissions() {
    QFETCH(int, existingMode);
    QFETCH(bool, ownerOnly);
    QFETCH(int, expectedMode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"unins000.dll"_s);
    if (existingMode >= 0) {
        WriteFile(path, "; vecchio\r\n[Accesso]\r\nValore=OLD\r\n");
        // The mode a new file gets depends on the process's umask, so it is set outright to start
        // from the exact mode of the row.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), existingMode), 0);
    }

    // In the row without an earlier file this load gives an empty IniFile, and setValue then
    // creates the section.
    IniFile ini = IniFile::load(path);
    ini.setValue(u"Accesso"_s, u"Valore"_s, u"NEW"_s);
    if (ownerOnly)
        ini.save(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        ini.save(path);

    QCOMPARE(FileMode(path), expectedMode);
    // With an earlier file this also covers the comment line "; vecchio", which must come through
    // the save.
    QCOMPARE(ReadFile(path), ini.serialize());
    QCOMPARE(IniFile::load(path).value(u"Accesso"_s, u"Valore"_s), u"NEW"_s);
    // Hidden entries are listed too, so a temporary file left beside the target shows up even if
    // its name begins with a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"unins000.dll"_s});
}

void TestIniFile::failedSaveLeavesNothingBehind() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    IniFile ini;
    ini.setValue(kNumbering, kStart, u"5"_s);

    const QString missingFolder = dir.filePath(u"missing"_s);
    // The parent folder does not exist. save must fail and not create it, as the next check shows.
    QVERIFY_THROWS_EXCEPTION(IniFileError, ini.save(missingFolder + u"/Vuvuriv.ini"_s));
    QVERIFY(!QFileInfo::exists(missingFolder));
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // A folder without write permission keeps its old file as it was.
    const QString folder = dir.filePath(u"locked"_s);
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + u"/Vuvuriv.ini"_s;
    const QByteArray old("[Numerazione Ricevute]\r\nInizio=1\r\n");
    WriteFile(path, old);
    // Mode 0555 lets the folder be listed and entered, but no entry can be created, renamed or
    // removed in it. The file itself keeps its own mode.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        WithoutPermissionOverrides asUser;
        // Creating a file is the right that the folder's mode should deny. If it works all the
        // same, the probe is removed and the test skipped.
        if (QFile probe(folder + u"/probe"_s); probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("cannot give up the right to write into any folder");
        }
        QVERIFY_THROWS_EXCEPTION(IniFileError, ini.save(path));
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"Vuvuriv.ini"_s});
    QCOMPARE(ReadFile(path), old);
    // The write permission must come back, or QTemporaryDir could not delete the file inside the
    // folder when it cleans up.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
}

void TestIniFile::fullDiskKeepsTheOldFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"unins000.dll"_s);
    const QByteArray old("[Accesso]\r\nValore=57573A2F208F5217\r\n");
    WriteFile(path, old);
    IniFile ini = IniFile::load(path);
    // The 200 letters make the new file far longer than the 16 bytes the disk will take, so the
    // write breaks off inside it, even before the value begins.
    ini.setValue(u"Accesso"_s, u"Valore"_s, QString(200, u'A'));
    {
        // The disk takes the first bytes of the new file, then refuses.
        DiskFullAfter full(16);
        QVERIFY_THROWS_EXCEPTION(IniFileError, ini.save(path));
    }
    // The old bytes can only survive if the new ones are not written over them in place.
    QCOMPARE(ReadFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"unins000.dll"_s});
}

void TestIniFile::saveClearsOnlyItsOwnLeftovers() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // What a save killed half-way leaves beside the file, and the user's own copies, whatever
    // their names look like.
    for (const char* name :
         {"Vuvuriv.ini.tavoredo-tmp-aB3xYz", "Vuvuriv.ini.Copia1", "Vuvuriv.ini.Q9W8E7",
          "Vuvuriv.ini.backup", "unins000.dll.Backup", "Vuvuriv.ini"})
        WriteFile(dir.filePath(QString::fromLatin1(name)), "x");
    // Starts empty and not from a load, since the "x" in the files does not matter, only which
    // names remain.
    IniFile ini;
    ini.setValue(kNumbering, kStart, u"7"_s);
    ini.save(dir.filePath(u"Vuvuriv.ini"_s));
    ini.save(dir.filePath(u"unins000.dll"_s));
    // Of the names made above only the one with "tavoredo-tmp-" is gone, though "Q9W8E7" also
    // looks like a random ending. unins000.dll is new from the second save. The list is in name
    // order with capitals first, so "Copia1" comes before "backup".
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             (QStringList{u"Vuvuriv.ini"_s, u"Vuvuriv.ini.Copia1"_s, u"Vuvuriv.ini.Q9W8E7"_s,
                          u"Vuvuriv.ini.backup"_s, u"unins000.dll"_s, u"unins000.dll.Backup"_s}));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
