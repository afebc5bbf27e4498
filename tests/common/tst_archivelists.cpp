#include "common/archivegridmodel.h"
#include "common/archivehitsmodel.h"
#include "common/fixedwidthrow.h"
#include "common/helpers.h"
#include "common/recordmatcher.h"
#include "common/spreadsheetexport.h"
#include "f24/f24exportrows.h"
#include "f24/f24searchrows.h"
#include "storage/f24record.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"
#include "storage/windows1252.h"
#include "support/files.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <new>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {

using Card = QHash<QString, QString>;

// In one write: an append per card would sync each one.
void writeArchive(const QString& folder, const QList<Card>& cards) {
    QByteArray bytes;
    for (const Card& card : cards) {
        F24Record record;
        for (auto it = card.cbegin(); it != card.cend(); ++it)
            record.setText(it.key(), it.value());
        bytes += record.image();
    }
    WriteFile(QDir(folder).filePath(u"F24_ELIDE.pro"_s), bytes);
}

F24Record recordWith(const QString& field, const QString& text) {
    F24Record record;
    record.setText(field, text);
    return record;
}

// What the search compared before it worked on bytes: the decoded field and the typed text, both
// lower-cased (A to Z only).
bool decodedMatch(const F24Record& record, const QString& field, const QString& needle) {
    return LowerAsciiLetters(record.text(field)).contains(LowerAsciiLetters(needle));
}

QByteArray exportOf(const ArchiveGridModel& grid) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SpreadsheetWriter writer(&buffer);
    writer.begin(u"S"_s, F24ExportFileColumns());
    if (!grid.writeRows(writer))
        return {};
    writer.finish();
    return buffer.data();
}

// The file a grid's cells give, written cell by cell from what the view shows.
QByteArray exportOfCells(const QAbstractItemModel& grid) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SpreadsheetWriter writer(&buffer);
    writer.begin(u"S"_s, F24ExportFileColumns());
    for (int row = 0; row < grid.rowCount(); ++row) {
        writer.beginRow();
        for (int column = 1; column < grid.columnCount(); ++column)
            writer.addCell(grid.index(row, column).data().toString());
        writer.endRow();
    }
    writer.finish();
    return buffer.data();
}

} // namespace

class TestArchiveLists : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The byte matcher agrees with comparing decoded text, on the cases where bytes and text
    // could part ways.
    void matcherAgreesWithDecodedText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("expected");
        QTest::newRow("A to Z fold") << u"De Rossi"_s << u"ROSSI"_s << true;
        QTest::newRow("accented capital keeps its case") << u"caffè"_s << u"CAFFÈ"_s << false;
        QTest::newRow("accented letter of the same case") << u"CAFFÈ"_s << u"caffÈ"_s << true;
        QTest::newRow("euro sign") << u"Banca €uro"_s << u"€U"_s << true;
        QTest::newRow("outside the code page never matches its ?")
            << u"Via ? 1"_s << u"Via ✓"_s << false;
        QTest::newRow("a stored ? matches a typed one") << u"Via ? 1"_s << u"a ?"_s << true;
        QTest::newRow("trailing blank needs a blank after") << u"Rossi"_s << u"rossi "_s << false;
        QTest::newRow("inner blank") << u"Rossi Verdi"_s << u"i v"_s << true;
        QTest::newRow("longer than the field") << u"Ros"_s << u"Rossi"_s << false;
        QTest::newRow("whole field") << u"Rossi"_s << u"rossi"_s << true;
        QTest::newRow("empty field") << QString() << u"x"_s << false;
        QTest::newRow("repeated first letter") << u"aaab"_s << u"aab"_s << true;
    }

    void matcherAgreesWithDecodedText() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, expected);
        const F24Record record = recordWith(u"txtCognomeCont"_s, stored);
        QCOMPARE(decodedMatch(record, u"txtCognomeCont"_s, typed), expected);
        RecordMatcher matcher;
        QVERIFY(matcher.addCriterion(F24Layout(), F24Layout().indexOf(u"txtCognomeCont"), typed));
        QCOMPARE(matcher.matches(record.image()), expected);
    }

    // Random texts over letters that fold, that do not, and the code page's edges.
    void matcherAgreesOnRandomTexts() {
        const QString alphabet = u"aAbBèÈ€? z"_s;
        QRandomGenerator random(20240611);
        auto text = [&](int maximum) {
            QString out;
            for (int n = int(random.bounded(maximum + 1)); n > 0; --n)
                out += alphabet.at(int(random.bounded(alphabet.size())));
            return out;
        };
        const int field = F24Layout().indexOf(u"txtNomeCont");
        for (int i = 0; i < 5000; ++i) {
            const F24Record record = recordWith(u"txtNomeCont"_s, text(12));
            const QString typed = text(4);
            RecordMatcher matcher;
            if (!matcher.addCriterion(F24Layout(), field, typed))
                continue;
            QVERIFY2(matcher.matches(record.image()) ==
                         decodedMatch(record, u"txtNomeCont"_s, typed),
                     qPrintable(record.text(u"txtNomeCont"_s) + u" / "_s + typed));
        }
    }

    void matcherCriteria() {
        F24Record record = recordWith(u"txtCognomeCont"_s, u"Rossi"_s);
        record.setText(u"txtData"_s, u"15/01/2016"_s);
        const RecordLayout& layout = F24Layout();

        RecordMatcher none;
        QVERIFY(!none.addCriterion(layout, layout.indexOf(u"txtData"), u" \t "_s));
        QCOMPARE(none.criterionCount(), 0);
        QVERIFY(none.matches(record.image()));

        RecordMatcher both;
        both.addCriterion(layout, layout.indexOf(u"txtCognomeCont"), u"ross"_s);
        both.addCriterion(layout, layout.indexOf(u"txtData"), u"2016"_s);
        QVERIFY(both.matches(record.image()));
        both.addCriterion(layout, layout.indexOf(u"txtNomeCont"), u"ross"_s);
        QVERIFY(!both.matches(record.image())); // each criterion reads its own field

        // A length byte above the capacity is clamped: the next field's bytes are not read.
        QByteArray damaged = record.image();
        const int name = layout.indexOf(u"txtCognomeCont");
        damaged[layout.offset(name)] = char(0xFF);
        damaged.replace(layout.offset(name) + 1, 50, QByteArray(50, 'x'));
        damaged.replace(layout.offset(name) + 51, 3, QByteArray("\x03yyy", 4));
        RecordMatcher across;
        across.addCriterion(layout, name, u"xy"_s);
        QVERIFY(!across.matches(damaged));
    }

    void fixedWidthRow() {
        FixedWidthRow row(F24Layout());
        row.joined(u"txtCognomeCont", u"txtNomeCont", 8).text(u" | "_s).field(u"txtTotale", 6);
        F24Record record = recordWith(u"txtCognomeCont"_s, u"Forlì"_s);
        QCOMPARE(row.rowText(record.image()), u"Forlì    |       "_s);
        record.setText(u"txtNomeCont"_s, u"Città"_s);
        record.setText(u"txtTotale"_s, u"1234567,89"_s);
        QCOMPARE(row.rowText(record.image()), u"Forlì Ci | 123456"_s);

        // Equal rows, once cut, have equal keys; different rows differ.
        F24Record other = record;
        other.setText(u"txtNomeCont"_s, u"Cividale"_s);
        QCOMPARE(row.key(other.image()), row.key(record.image()));
        other.setText(u"txtTotale"_s, u"7"_s);
        QVERIFY(row.key(other.image()) != row.key(record.image()));
    }

    // Rows agree with rows put together from the decoded fields, and rows equal once trimmed
    // share their key: widths below, at and above 32 bytes, long texts cut, a literal longer than
    // 32 bytes, and the record's last field, which ends with the record.
    void fixedWidthRowAgreesWithItsDefinition() {
        const QString literal = u" - una scritta più lunga di trentadue byte - "_s;
        const QString names[] = {u"txtDelegato"_s, u"txtCognomeCont"_s, u"txtNomeCont"_s,
                                 u"txtData"_s,     u"txtAgenzia"_s,     u"txtComuneNasc"_s,
                                 u"txtTotale"_s};
        FixedWidthRow row(F24Layout());
        row.field(names[0], 33)
            .text(literal)
            .joined(names[1], names[2], 40, u" / "_s)
            .field(names[3], 3)
            .field(names[4], 32)
            .field(names[5])
            .field(names[6]);
        auto expected = [&](const F24Record& record) {
            auto stored = [&](int n) { return TrimControl(record.text(names[n])); };
            auto cut = [](const QString& text, int width) {
                return text.left(width).leftJustified(width, u' ');
            };
            return cut(stored(0), 33) + literal + cut(stored(1) + u" / "_s + stored(2), 40) +
                   cut(stored(3), 3) + cut(stored(4), 32) + stored(5) + stored(6);
        };

        QRandomGenerator random(20261214);
        const QString alphabet = u"ab è€"_s;
        QHash<QString, quint32> keys;
        for (int i = 0; i < 3000; ++i) {
            F24Record record;
            for (const QString& name : names) {
                const int capacity = F24Layout().field(F24Layout().indexOf(name)).capacity;
                // Long texts every other record; otherwise nothing, a blank or one letter, so
                // that different records give equal rows.
                QString text;
                if (i % 2 == 0) {
                    for (int n = int(random.bounded(capacity + 1)); n > 0; --n)
                        text += alphabet.at(int(random.bounded(alphabet.size())));
                } else {
                    text = QStringList{QString(), u" "_s, u"a"_s}.at(int(random.bounded(3)));
                }
                record.setText(name, text);
            }
            const QString text = row.rowText(record.image());
            QCOMPARE(text, expected(record));
            const quint32 key = row.key(record.image());
            const auto known = keys.constFind(TrimControl(text));
            if (known != keys.cend())
                QCOMPARE(key, *known);
            else
                keys.insert(TrimControl(text), key);
        }
        QVERIFY(keys.size() < 3000); // some rows came out equal
    }

    void hitsModelListsAndReadsRowsWhenShown() {
        writeArchive(dir_.path(), {{{u"txtCognomeCont"_s, u"Rossi"_s}},
                                   {{u"txtCognomeCont"_s, u"Bianchi"_s}},
                                   {{u"txtCognomeCont"_s, u"Rosati"_s}}});
        ArchiveHitsModel model(F24Archive(dir_.path()), F24ResultRow());
        RecordMatcher matcher;
        matcher.addCriterion(F24Layout(), F24Layout().indexOf(u"txtCognomeCont"), u"ROS"_s);
        model.search(matcher);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.recordIndex(0), 0);
        QCOMPARE(model.recordIndex(1), 2);

        // The text comes from the archive when the row is asked for, not from the search.
        {
            RecordFile archive(dir_.path(), u"F24_ELIDE.pro"_s, F24Record::kSize);
            archive.write(2, recordWith(u"txtCognomeCont"_s, u"Rosetti"_s).image());
        }
        QCOMPARE(model.index(1).data().toString().left(7), u"Rosetti"_s);
        QCOMPARE(model.rowTexts().size(), 2);

        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        model.search([](QByteArrayView) { return true; });
        QCOMPARE(model.rowCount(), 3);
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    // A list's archive takes its file name and record size from the record layout; the yearly
    // receipt files, which their layout leaves unnamed, are named by the caller.
    void archiveSourceOfALayout() {
        QTemporaryDir dir;
        writeArchive(dir.path(), {{{u"txtCognomeCont"_s, u"Rossi"_s}}, {}});
        const ArchiveSource f24 = ArchiveSource::of(F24Layout(), dir.path());
        QCOMPARE(f24.fileName, u"F24_ELIDE.pro"_s);
        QCOMPARE(f24.open()->count(), 2);

        WriteFile(QDir(dir.path()).filePath(u"2026.ric"_s), QByteArray(3 * 2314 + 7, '\0'));
        const ArchiveSource receipts =
            ArchiveSource::of(ReceiptLayout(), dir.path(), u"2026.ric"_s);
        QCOMPARE(receipts.recordSize, 2314);
        QCOMPARE(receipts.open()->count(), 3);
    }

    void hitsModelFailureKeepsNothingStale() {
        ArchiveHitsModel model(F24Archive(dir_.path() + u"/missing/folder"_s), F24ResultRow());
        QVERIFY_THROWS_EXCEPTION(ArchiveAccessError,
                                 model.search([](QByteArrayView) { return true; }));
        QCOMPARE(model.rowCount(), 0);
    }

    // Rows identical once cut (surnames that part after the 35th character) count as the same
    // row: the later record wins. A key that agrees for different rows is checked on the text.
    void lastIdenticalRow_data() {
        QTest::addColumn<bool>("collidingKeys");
        QTest::newRow("row keys") << false;
        QTest::newRow("every key equal") << true;
    }

    void lastIdenticalRow() {
        QFETCH(bool, collidingKeys);
        const QString longName = u"Immobiliare Grandi Costruzioni del Nord"_s;
        writeArchive(dir_.path(), {{{u"txtCognomeCont"_s, longName + u" Est"_s}},
                                   {{u"txtCognomeCont"_s, u"Rossi"_s}},
                                   {{u"txtCognomeCont"_s, longName + u" Ovest"_s}},
                                   {{u"txtCognomeCont"_s, u"Verdi"_s}}});
        ArchiveHitsModel model(F24Archive(dir_.path()), F24ResultLine,
                               [collidingKeys](QByteArrayView image) {
                                   return collidingKeys ? 7u : F24ResultRow().key(image);
                               });
        model.search([](QByteArrayView) { return true; });
        QCOMPARE(model.lastIdenticalRow(0), 2);
        QCOMPARE(model.lastIdenticalRow(2), 2);
        QCOMPARE(model.lastIdenticalRow(1), 1);
        QCOMPARE(model.lastIdenticalRow(3), 3);
        QCOMPARE(F24Record(model.readRecord(2)).text(u"txtCognomeCont"_s), longName + u" Ovest"_s);
    }

    // The records after a row are read back in runs of records that follow one another, at
    // most 128 KB each (245 F24 ELIDE cards): identical rows are found across runs and gaps, and
    // a record left out of the list never wins.
    void lastIdenticalRowAcrossRuns() {
        QFETCH(bool, collidingKeys);
        QList<Card> cards;
        for (int i = 0; i < 600; ++i) {
            const QString name = i == 3 || i == 50                  ? u"Primo"_s
                                 : i == 250 || i == 421 || i == 597 ? u"Uguale"_s
                                                                    : u"Nome %1"_s.arg(i);
            cards.append(
                {{u"txtCognomeCont"_s, name},
                 {u"txtNomeCont"_s, (i < 100 && i % 7 == 0) || i == 597 ? u"x"_s : QString()}});
        }
        writeArchive(dir_.path(), cards);
        ArchiveHitsModel model(F24Archive(dir_.path()), F24ResultLine,
                               [collidingKeys](QByteArrayView image) {
                                   return collidingKeys ? 7u : F24ResultRow().key(image);
                               });
        model.search([](QByteArrayView image) {
            return F24Record(image.toByteArray()).text(u"txtNomeCont"_s).isEmpty();
        });
        const auto rowOf = [&model](qint64 card) {
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.recordIndex(row) == card)
                    return row;
            return -1;
        };
        QCOMPARE(model.lastIdenticalRow(rowOf(3)), rowOf(50));
        QCOMPARE(model.lastIdenticalRow(rowOf(50)), rowOf(50));
        QCOMPARE(model.lastIdenticalRow(rowOf(250)), rowOf(421));
        QCOMPARE(model.lastIdenticalRow(rowOf(421)), rowOf(421));
        QCOMPARE(model.lastIdenticalRow(rowOf(598)), rowOf(598));

        // An archive cut short since the search (a backup put back): the rows whose records are
        // gone are passed over, the others still count.
        QVERIFY(QFile::resize(dir_.path() + u"/F24_ELIDE.pro"_s, 430 * qint64(F24Record::kSize)));
        QCOMPARE(model.lastIdenticalRow(rowOf(250)), rowOf(421));
        QCOMPARE(model.lastIdenticalRow(rowOf(3)), rowOf(50));
    }
    void lastIdenticalRowAcrossRuns_data() { lastIdenticalRow_data(); }

    // Rows far apart are read a window at a time, each from its own record.
    void hitsModelReadsPastItsWindow() {
        QList<Card> cards;
        for (int i = 0; i < 1500; ++i)
            cards.append({{u"txtCognomeCont"_s, u"Nome %1"_s.arg(i)},
                          {u"txtNomeCont"_s, i % 3 ? QString() : u"x"_s}});
        writeArchive(dir_.path(), cards);
        ArchiveHitsModel model(F24Archive(dir_.path()), F24ResultRow());
        model.search([](QByteArrayView image) {
            return F24Record(image.toByteArray()).text(u"txtNomeCont"_s).isEmpty();
        });
        QCOMPARE(model.rowCount(), 1000);
        for (int row : {0, 999, 600, 700, 1, 0}) {
            const int card = 3 * (row / 2) + 1 + row % 2;
            QCOMPARE(model.recordIndex(row), card);
            QCOMPARE(model.index(row).data().toString().left(10).trimmed(), u"Nome %1"_s.arg(card));
        }
    }

    // A search on the list's own thread lists what the same search lists in place, once
    // finished; until then the list keeps the rows it had. A search started again, or the list
    // emptied or destroyed while one runs, drops what that one found.
    void hitsModelSearchesOnItsThread() {
        QList<Card> cards;
        for (int i = 0; i < 1500; ++i) // several of the scan's blocks
            cards.append({{u"txtCognomeCont"_s, i % 7 ? u"Bianchi"_s : u"Rossi"_s}});
        writeArchive(dir_.path(), cards);
        const auto rossi = [](QByteArrayView image) {
            return F24Record(image.toByteArray()).text(u"txtCognomeCont"_s) == u"Rossi"_s;
        };
        ArchiveHitsModel inPlace(F24Archive(dir_.path()), F24ResultRow());
        inPlace.search(rossi);
        QCOMPARE(inPlace.rowCount(), 215);

        ArchiveHitsModel model(F24Archive(dir_.path()), F24ResultRow());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.search([](QByteArrayView) { return true; });
        // Whoever the accepting is, it runs on the list's thread and owns what it counts.
        auto seen = std::make_shared<int>(0);
        model.startSearch([seen, rossi](QByteArrayView image) { return ++*seen, rossi(image); });
        QVERIFY(model.searching());
        QCOMPARE(model.rowCount(), 1500);
        model.finishSearch();
        QVERIFY(!model.searching());
        QCOMPARE(*seen, 1500);
        QCOMPARE(model.rowCount(), inPlace.rowCount());
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.recordIndex(row), inPlace.recordIndex(row));
        QCOMPARE(model.rowTexts(), inPlace.rowTexts());

        model.startSearch([](QByteArrayView) { return true; });
        model.startSearch(rossi);
        model.finishSearch();
        QCOMPARE(model.rowCount(), 215);
        model.startSearch([](QByteArrayView) { return true; });
        model.clear();
        QVERIFY(!model.searching());
        model.finishSearch();
        QCOMPARE(model.rowCount(), 0);
        {
            ArchiveHitsModel leftRunning(F24Archive(dir_.path()), F24ResultRow());
            leftRunning.startSearch([seen](QByteArrayView) { return ++*seen, true; });
        }
        QCOMPARE(*seen, 3000);
    }

    // A search by criteria of a large archive reads it in two halves at once: the rows are those
    // of the same search record by record, in archive order, across the halves' seam.
    void hitsModelSearchesByCriteriaInHalves() {
        QList<Card> cards;
        static_assert(8000 * F24Record::kSize > 4 << 20, "large enough to be read in halves");
        for (int i = 0; i < 8000; ++i)
            cards.append({{u"txtCognomeCont"_s, i % 7 && i != 4000 ? u"Bianchi"_s : u"Rossi"_s}});
        writeArchive(dir_.path(), cards);
        RecordMatcher matcher;
        matcher.addCriterion(F24Layout(), F24Layout().indexOf(u"txtCognomeCont"), u"ross"_s);
        ArchiveHitsModel halves(F24Archive(dir_.path()), F24ResultRow());
        halves.search(matcher);
        ArchiveHitsModel oneByOne(F24Archive(dir_.path()), F24ResultRow());
        oneByOne.search([&matcher](QByteArrayView image) { return matcher.matches(image); });
        QCOMPARE(halves.rowCount(), 1144);
        QCOMPARE(halves.rowCount(), oneByOne.rowCount());
        for (int row = 0; row < halves.rowCount(); ++row)
            QCOMPARE(halves.recordIndex(row), oneByOne.recordIndex(row));
        QCOMPARE(halves.recordIndex(572), 4000); // the first of the second half
    }

    // A search in two parts lists the second's rows after the first's when the caller's join
    // keeps them: every record once, in archive order, the parts meeting at a block's start. A
    // failure in the second part keeps the rows before it.
    void hitsModelSearchesInHalves() {
        writeArchive(dir_.path(), QList<Card>(8000));
        ArchiveHitsModel model(F24Archive(dir_.path()), F24ResultRow());
        const auto all = [](QByteArrayView) { return true; };
        const qint64 perBlock = RecordFile::kBlockBytes / F24Record::kSize;
        for (const bool keep : {true, false}) {
            int joined = 0;
            auto second = std::make_shared<int>(0);
            model.startSearchInHalves(
                all, [second](QByteArrayView) { return ++*second, true; },
                [&] { return ++joined, keep; });
            model.finishSearch();
            QCOMPARE(joined, 1);
            // The second part read what the first did not, from a block's start on.
            const int first = 8000 - *second;
            QVERIFY(*second > 0 && first > 0 && first % perBlock == 0);
            QCOMPARE(model.rowCount(), keep ? 8000 : first);
            for (int row = 0; row < model.rowCount(); ++row)
                QCOMPARE(model.recordIndex(row), row);
        }
        auto seen = std::make_shared<int>(0);
        model.startSearchInHalves(
            all,
            [seen](QByteArrayView) {
                if (++*seen == 11)
                    throw std::bad_alloc();
                return true;
            },
            [] { return true; });
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, model.finishSearch());
        QCOMPARE(*seen, 11);
        QVERIFY(model.rowCount() > 10 && model.rowCount() < 8000);
        QCOMPARE(model.recordIndex(model.rowCount() - 1), model.rowCount() - 1);
        QCOMPARE((model.rowCount() - 10) % perBlock, 0);
    }

    // The archive failing on the list's thread is reported when the search is finished, as in
    // place; the rows listed until then stay.
    void hitsModelThreadFailure() {
        ArchiveHitsModel model(F24Archive(dir_.path() + u"/missing/folder"_s), F24ResultRow());
        model.startSearch([](QByteArrayView) { return true; });
        QVERIFY_THROWS_EXCEPTION(ArchiveAccessError, model.finishSearch());
        QCOMPARE(model.rowCount(), 0);

        writeArchive(dir_.path(), {{}, {}, {}});
        ArchiveHitsModel partly(F24Archive(dir_.path()), F24ResultRow());
        int calls = 0;
        partly.startSearch([&calls](QByteArrayView) {
            if (++calls == 3)
                throw std::bad_alloc();
            return true;
        });
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, partly.finishSearch());
        QCOMPARE(partly.rowCount(), 2);
    }

    void gridModel() {
        QList<Card> cards;
        for (int i = 0; i < 700; ++i)
            cards.append({{u"txtData"_s, u"%1/01/2016"_s.arg(i % 28 + 1)},
                          {u"txtAgenzia"_s, u"Filiale %1"_s.arg(i)},
                          {u"txtProvAg"_s, i % 2 ? u"RM"_s : QString()}});
        writeArchive(dir_.path(), cards);
        F24ExportModel grid(dir_.path());
        QAbstractItemModelTester tester(&grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.load();
        QCOMPARE(grid.rowCount(), 700);
        QCOMPARE(grid.columnCount(), 21);
        for (int row : {0, 699, 255, 256, 3}) {
            QCOMPARE(grid.index(row, 0).data().toString(), QString::number(row + 1));
            QCOMPARE(grid.index(row, 3).data().toString(),
                     u"Filiale %1 %2"_s.arg(row).arg(row % 2 ? u"RM"_s : QString()));
        }
        // The export streams from the archive exactly what the grid shows.
        QCOMPARE(exportOf(grid), exportOfCells(grid));
    }

    // Cards gone from the archive after the grid counted them show empty, in the grid and in the
    // file alike.
    void gridRowsGoneShowEmpty() {
        writeArchive(dir_.path(), {{{u"txtData"_s, u"1/1/2016"_s}},
                                   {{u"txtData"_s, u"2/1/2016"_s}},
                                   {{u"txtData"_s, u"3/1/2016"_s}}});
        F24ExportModel grid(dir_.path());
        grid.load();
        QVERIFY(QFile::resize(dir_.filePath(u"F24_ELIDE.pro"_s), 2 * F24Record::kSize));
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.index(1, 1).data().toString(), u"2/1/2016"_s);
        QCOMPARE(grid.index(2, 1).data().toString(), QString());
        const QByteArray file = exportOf(grid);
        QCOMPARE(file, exportOfCells(grid));
        QCOMPARE(file.count("<tr>"), 4);
    }

    void gridOfMissingArchiveIsEmpty() {
        F24ExportModel grid(dir_.path() + u"/missing/folder"_s);
        grid.load();
        QCOMPARE(grid.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestArchiveLists)
#include "tst_archivelists.moc"
