/*
 * Compares the HTML table that SpreadsheetWriter produces, byte by byte, with hand-written text or
 * a fixture file. A writer is driven in a fixed order: begin with sheet name and columns, then
 * beginRow, addCell and endRow for each row, then finish. Most tests do this into a QBuffer
 * through oneColumnFile; others feed it archive cards, directly or by way of PackedRows. The
 * failure tests put a device or a disk that runs full beneath it and check what was written and
 * what stays in the folder.
 */
#include "common/packedrows.h"
#include "common/spreadsheetexport.h"
#include "f24/f24exportrows.h"
#include "storage/f24record.h"
#include "storage/recordfile.h"
#include "support/files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {

// TAVOREDO_FIXTURES must be a string literal, since it is joined to "/" at compile time. A missing
// fixture ends the whole run through qFatal, so it cannot pass for an empty expected file.
QByteArray readFixture(const QString& name) {
    QFile file(QStringLiteral(TAVOREDO_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

// Accepts the first limit bytes, then fails every write.
class FailingDevice final : public QIODevice {
public:
    // Opens itself, so a writer can be put on it at once.
    explicit FailingDevice(qint64 limit) : limit_(limit) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    // QIODevice demands this override; the device is only ever opened for writing.
    qint64 readData(char*, qint64) override { return -1; }
    // The write that crosses the limit is taken in part and returns the smaller count; the ones
    // after it return -1. With a limit of 100 and 90 bytes already written, a write of 30 returns
    // 10. A writer must treat both answers as failure.
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 room = limit_ - written.size();
        if (room <= 0)
            return -1;
        const qint64 taken = std::min(room, length);
        written.append(data, taken);
        return taken;
    }

private:
    qint64 limit_;
};

// The file of one column holding each text, written through the public writer.
QByteArray oneColumnFile(const QStringList& cells, const QString& title = u"T"_s,
                         CellAlignment alignment = CellAlignment::Left,
                         CellKind kind = CellKind::Text) {
    // The buffer owns its bytes, and data() returns them after finish, when the closing tags are
    // in.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SpreadsheetWriter writer(&buffer);
    writer.begin(u"S"_s, {{title, 10, alignment, kind}});
    for (const QString& cell : cells) {
        writer.beginRow();
        writer.addCell(cell);
        writer.endRow();
    }
    writer.finish();
    return buffer.data();
}

// Gives the rows without the title row: from behind the first "</tr>", whose length is the 5, up
// to "</table>". Cell text cannot mislead the search, because the writer escapes < and >.
QByteArray bodyOf(const QByteArray& file) {
    const qsizetype start = file.indexOf("</tr>") + 5;
    return file.mid(start, file.indexOf("</table>") - start);
}

} // namespace

class TestSpreadsheetExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixtureArchiveGivesHandWrittenFile_data() {
        QTest::addColumn<bool>("throughGridRows");
        QTest::newRow("streamed from the archive") << false;
        QTest::newRow("from the packed grid rows") << true;
    }

    // Three cards (escapes, a leading zero, a province-less agency, remnants after a text, blanks
    // around a name, Windows-1252 letters) against a file written by hand.
    void fixtureArchiveGivesHandWrittenFile() {
        // Both ways of feeding the writer must give the same file, so both rows compare with one
        // fixture.
        QFETCH(bool, throughGridRows);
        QTemporaryDir dir;
        // The archive is copied under the name RecordFile is given, so the fixture itself is not
        // the file being opened.
        QVERIFY(QFile::copy(QStringLiteral(TAVOREDO_FIXTURES "/f24_export.pro"),
                            dir.filePath(u"F24_ELIDE.pro"_s)));
        RecordFile archive(dir.path(), u"F24_ELIDE.pro"_s, F24Record::kSize);

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        SpreadsheetWriter writer(&buffer);
        QVERIFY(writer.begin(QString(kF24ExportWorksheet), F24ExportFileColumns()));
        if (throughGridRows) {
            PackedRows rows(20);
            archive.scan([&](QByteArrayView image, qint64) {
                AppendF24ExportRow(rows, image);
                return true;
            });
            // Checked before writing, so that a card lost while packing is told apart from one
            // lost while writing.
            QCOMPARE(rows.rowCount(), 3);
            QVERIFY(WriteRows(writer, rows));
        } else {
            QVERIFY(WriteF24ArchiveRows(archive, writer));
        }
        QVERIFY(writer.finish());

        const QByteArray expected = readFixture(u"f24_export.xls"_s);
        QCOMPARE(buffer.data(), expected);
        // The two files are equal at this point, so this holds for the written one as well: the
        // table has no line breaks at all.
        QVERIFY(!expected.contains('\n') && !expected.contains('\r'));
    }

    void emptyArchiveGivesTitleRowOnly() {
        QTemporaryDir dir;
        // Nothing was copied into the folder, so there are no cards to read. That must count as
        // success and still give a complete file.
        RecordFile archive(dir.path(), u"F24_ELIDE.pro"_s, F24Record::kSize);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        SpreadsheetWriter writer(&buffer);
        QVERIFY(writer.begin(QString(kF24ExportWorksheet), F24ExportFileColumns()));
        QVERIFY(WriteF24ArchiveRows(archive, writer));
        QVERIFY(writer.finish());

        const QByteArray full = readFixture(u"f24_export.xls"_s);
        // The expected text is cut from the full fixture, up to and including the first "</tr>",
        // so the title row is not spelled out a second time.
        const QByteArray header = full.left(full.indexOf("</tr>") + 5);
        QCOMPARE(buffer.data(), header + "</table></body></html>");
    }

    void cellText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("greek letter") << u"Σofia"_s << QByteArray("?ofia");
        // The character takes two UTF-16 units. Converting unit by unit would give two question
        // marks.
        QTest::newRow("surrogate pair is one character") << u"a\U0001F600b"_s << QByteArray("a?b");
        // The apostrophe stays as it is; the cell's attributes are quoted with double quotes.
        QTest::newRow("markup characters")
            << u"a<b & c>d \"q\" 'x'"_s << QByteArray("a&lt;b &amp; c&gt;d &quot;q&quot; 'x'");
        // Text that already looks escaped is not taken as such, so the reader sees "&amp;" again
        // and not "&".
        QTest::newRow("entity text is escaped again") << u"&amp;"_s << QByteArray("&amp;amp;");
        QTest::newRow("code page letters") << u"è€–ÿ"_s << QByteArray("\xE8\x80\x96\xFF");
        // Only the ends are trimmed; the blank between "ab" and "c" stays.
        QTest::newRow("trimmed of blanks and controls") << u" \t ab c \r\n"_s << QByteArray("ab c");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void cellText() {
        QFETCH(QString, text);
        QFETCH(QByteArray, cell);
        QCOMPARE(bodyOf(oneColumnFile({text})),
                 "<tr><td sdnum=\"1040;0;@\" style=\"text-align: left;\">" + cell + "</td></tr>");
    }

    // The title cell is left-aligned and bold even when its column is right-aligned; the alignment
    // applies to the rows below it.
    void titlesAreEscapedAndRightAlignmentKept() {
        const QByteArray file = oneColumnFile({u"12"_s}, u"A & <B>"_s, CellAlignment::Right);
        QVERIFY(file.contains(
            "<tr><td style=\"text-align: left; font-weight: bold;\" width=10>A &amp; &lt;B&gt;"
            "</td></tr>"));
        QCOMPARE(bodyOf(file),
                 "<tr><td sdnum=\"1040;0;@\" style=\"text-align: right;\">12</td></tr>");
    }

    // Amount cells carry the Italian number format, so "2261,12" is read as a number; the text
    // is written as it stands, escaped like any other.
    void amountCellsAreNumbers() {
        QCOMPARE(bodyOf(oneColumnFile({u"2261,12"_s, u"-5,50"_s}, u"T"_s, CellAlignment::Right,
                                      CellKind::Amount)),
                 "<tr><td sdnum=\"1040;1040;#.##0,00\" style=\"text-align: right;\">2261,12</td>"
                 "</tr><tr><td sdnum=\"1040;1040;#.##0,00\" style=\"text-align: right;\">-5,50"
                 "</td></tr>");
    }

    void failingDeviceReportsFailure_data() {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("nothing accepted") << qint64(0);
        QTest::newRow("fails inside the header") << qint64(100);
        // Far enough in that many rows have gone out by then, unlike the two limits that stop
        // within the header.
        QTest::newRow("fails after the first block") << qint64(70000);
    }

    void failingDeviceReportsFailure() {
        QFETCH(qint64, limit);
        QStringList cells;
        for (int i = 0; i < 4000; ++i)
            cells << u"riga %1"_s.arg(i);
        const QByteArray whole = oneColumnFile(cells);
        // Makes sure the limit really cuts the file. A row such as "riga 1000" takes 70 bytes, so
        // the 4000 rows come to about 279000 bytes, well above twice the largest limit.
        QVERIFY(whole.size() > 2 * limit);

        FailingDevice device(limit);
        SpreadsheetWriter writer(&device);
        // What begin and endRow return is left aside here on purpose: a caller who looks only at
        // finish must still learn of the failure.
        writer.begin(u"S"_s, {{u"T"_s, 10, CellAlignment::Left}});
        for (const QString& cell : std::as_const(cells)) {
            writer.beginRow();
            writer.addCell(cell);
            writer.endRow();
        }
        QVERIFY(!writer.finish());
        QVERIFY(!writer.ok());
        // What went out before the failure is the start of the file, nothing else.
        QVERIFY(device.written.size() <= limit);
        // A block skipped or sent twice after the short write would break this. With a limit of 0
        // nothing was written, and an empty start always matches.
        QVERIFY(whole.startsWith(device.written));
    }

    void failedExportKeepsTheEarlierFile_data() {
        QTest::addColumn<bool>("archiveFails"); // otherwise the disk fills up
        QTest::newRow("the disk fills up") << false;
        QTest::newRow("the archive fails half-way") << true;
    }

    // The earlier export of the same name is whole until the new one is: no half a table with
    // the spreadsheet still opening it, and no temporary file left beside it.
    void failedExportKeepsTheEarlierFile() {
        QFETCH(bool, archiveFails);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"Ricevute.xls"_s);
        const QByteArray earlier = oneColumnFile({u"esportazione precedente"_s});
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), earlier.size());
        // Closing flushes the bytes to disk before the export meets the file.
        file.close();

        // Captures archiveFails by reference, so clearing it further down makes the same function
        // run to the end. It stops at the first endRow that fails and passes that on as false.
        const auto writeRows = [&](SpreadsheetWriter& writer) {
            for (int i = 0; i < 4000; ++i) {
                // By now 2000 rows have been handed over, so the export is broken off in the
                // middle of the table and not before it starts.
                if (archiveFails && i == 2000)
                    throw ArchiveAccessError("read failed");
                writer.beginRow();
                writer.addCell(u"riga %1"_s.arg(i));
                if (!writer.endRow())
                    return false;
            }
            return true;
        };
        if (archiveFails) {
            // The two failures arrive differently: an archive error passes through as the
            // exception it was, while a full disk makes the export return false.
            QVERIFY_THROWS_EXCEPTION(
                ArchiveAccessError,
                WriteSpreadsheetFile(path, u"S"_s, {{u"T"_s, 10, CellAlignment::Left}}, writeRows));
        } else {
            // Lives only in this branch, so the good export at the end is not held back by it.
            DiskFullAfter full(70000);
            QVERIFY(!WriteSpreadsheetFile(path, u"S"_s, {{u"T"_s, 10, CellAlignment::Left}},
                                          writeRows));
        }
        // Equal bytes show that the earlier file was neither emptied nor partly overwritten.
        QCOMPARE(ReadFile(path), earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"Ricevute.xls"_s});

        // Written whole, it takes the earlier one's place.
        archiveFails = false;
        QVERIFY(WriteSpreadsheetFile(path, u"S"_s, {{u"T"_s, 10, CellAlignment::Left}}, writeRows));
        // Row 3999 is the last of the 4000. With the closing tags behind it, the table is
        // complete.
        QVERIFY(ReadFile(path).endsWith("riga 3999</td></tr></table></body></html>"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"Ricevute.xls"_s});
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetExport)
#include "tst_spreadsheetexport.moc"
