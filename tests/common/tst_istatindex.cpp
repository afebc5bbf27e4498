#include "common/istatindex.h"
#include "support/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;
using namespace tavoredo::istat;
using namespace Qt::StringLiterals;

namespace {
QByteArray Fixture(const char* name) {
    QFile file(QStringLiteral(TAVOREDO_FIXTURES "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

IndexTable Shipped() {
    return IndexTable(ShippedIndexFile(), {});
}
} // namespace

class TestIstatIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedFileIsWhole();
    void workedCases_data();
    void workedCases();
    void roundingHalfAwayFromZero();
    void baseChangeAcrossJanuary2026();
    void missingMonthAndCoefficientAreNamed();
    void importsIstatExports_data();
    void importsIstatExports();
    void malformedImportChangesNothing();
    void userValuesWinOverShipped();
};

// Every shipped row reads, months are in order and once each, and each month says its sources.
void TestIstatIndex::shippedFileIsWhole() {
    QFile file(u":/istat/IndiciFOI.csv"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ReadResult read = ReadIndexFile(file.readAll());
    QVERIFY2(read.ok(), qPrintable(u"riga %1: %2"_s.arg(read.errorLine).arg(read.error)));
    QVERIFY(read.file.values.size() > 50);
    for (qsizetype i = 0; i < read.file.values.size(); ++i) {
        const IndexValue& v = read.file.values.at(i);
        QVERIFY(!v.sources.isEmpty());
        // A month ships only once a second source agrees: two tables, or a published check.
        const QRegularExpressionMatch count =
            QRegularExpression(u"(\\d+) fonti"_s).match(v.sources);
        QVERIFY2(v.sources.contains(u"verificato"_s) ||
                     (count.hasMatch() && count.captured(1).toInt() >= 2),
                 qPrintable(v.month.key()));
        QCOMPARE(v.base, BaseForMonth(v.month));
        if (i > 0)
            QVERIFY(read.file.values.at(i - 1).month < v.month);
    }
    const std::optional<LinkCoefficient> c = Shipped().coefficient(2015, 2010);
    QVERIFY(c);
    QCOMPARE(c->tenThousandths, 10710);
    const std::optional<LinkCoefficient> c2025 = Shipped().coefficient(2025, 2015);
    QVERIFY(c2025);
    QCOMPARE(c2025->tenThousandths, 12140);
}

// Expected variations as ISTAT published them (annual or two-year) for the month compared, the
// percentage at the share, and the rent updated by it.
void TestIstatIndex::workedCases_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("fromIndex");
    QTest::addColumn<int>("toIndex");
    QTest::addColumn<int>("variation"); // tenths of a percent, as published
    QTest::addColumn<int>("share");
    QTest::addColumn<qint64>("rent");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<qint64>("newRent");

    // po.camcom.it: gennaio 2019 +0,7 % on the year, over gennaio 2018 of the Gazzetta Ufficiale.
    QTest::newRow("gennaio 2019 annua") << u"2018-01"_s << u"2019-01"_s << 1015 << 1022 << 7 << 100
                                        << qint64(100000) << u"0,7"_s << qint64(100700);
    // mo.camcom.it: settembre 2019 +1,4 %, novembre 2019 +1,5 % over two years, on the 2017
    // months of ISTAT's communication in the Gazzetta Ufficiale of 13/11/2018.
    QTest::newRow("settembre 2019 biennale") << u"2017-09"_s << u"2019-09"_s << 1011 << 1025 << 14
                                             << 100 << qint64(100000) << u"1,4"_s << qint64(101400);
    QTest::newRow("novembre 2019 biennale") << u"2017-11"_s << u"2019-11"_s << 1008 << 1023 << 15
                                            << 75 << qint64(100000) << u"1,125"_s << qint64(101125);
    // pr.camcom.it: maggio 2021, variazione annuale +1,3 %.
    QTest::newRow("maggio 2021 annua") << u"2020-05"_s << u"2021-05"_s << 1023 << 1036 << 13 << 100
                                       << qint64(80000) << u"1,3"_s << qint64(81040);
    // pr.camcom.it: settembre 2021 +2,6 %; at 75 %: 1,95 %.
    QTest::newRow("settembre 2021 al 75%") << u"2020-09"_s << u"2021-09"_s << 1019 << 1045 << 26
                                           << 75 << qint64(65000) << u"1,95"_s << qint64(66268);
    // rivaluta.it: settembre 2022 +8,6 %.
    QTest::newRow("settembre 2022 annua") << u"2021-09"_s << u"2022-09"_s << 1045 << 1135 << 86
                                          << 100 << qint64(100000) << u"8,6"_s << qint64(108600);
    // rivaluta.it: ottobre 2022 +11,5 %; at 75 %: 8,625 %.
    QTest::newRow("ottobre 2022 al 75%") << u"2021-10"_s << u"2022-10"_s << 1051 << 1172 << 115
                                         << 75 << qint64(75000) << u"8,625"_s << qint64(81469);
    // rivaluta.it: gennaio 2023 +9,8 %, febbraio 2023 +8,9 %.
    QTest::newRow("gennaio 2023 annua") << u"2022-01"_s << u"2023-01"_s << 1077 << 1183 << 98 << 100
                                        << qint64(50000) << u"9,8"_s << qint64(54900);
    QTest::newRow("febbraio 2023 annua") << u"2022-02"_s << u"2023-02"_s << 1088 << 1185 << 89
                                         << 100 << qint64(50000) << u"8,9"_s << qint64(54450);
    // assimpredilance.it: giugno 2023 +6,0 % annua, +14,3 % biennale.
    QTest::newRow("giugno 2023 annua") << u"2022-06"_s << u"2023-06"_s << 1119 << 1186 << 60 << 100
                                       << qint64(120000) << u"6,0"_s << qint64(127200);
    QTest::newRow("giugno 2023 biennale") << u"2021-06"_s << u"2023-06"_s << 1038 << 1186 << 143
                                          << 75 << qint64(120000) << u"10,725"_s << qint64(132870);
    // istat.it: ottobre 2024 +0,8 % annua, +2,5 % biennale; avvocatoandreani.it: 0,6 % at 75 %.
    QTest::newRow("ottobre 2024 al 75%") << u"2023-10"_s << u"2024-10"_s << 1192 << 1201 << 8 << 75
                                         << qint64(120000) << u"0,6"_s << qint64(120720);
    QTest::newRow("ottobre 2024 biennale") << u"2022-10"_s << u"2024-10"_s << 1172 << 1201 << 25
                                           << 100 << qint64(100000) << u"2,5"_s << qint64(102500);
    // gdc.ancidigitale.it: settembre 2025 +1,4 % annua, +2,0 % biennale.
    QTest::newRow("settembre 2025 al 75%") << u"2024-09"_s << u"2025-09"_s << 1200 << 1217 << 14
                                           << 75 << qint64(99999) << u"1,05"_s << qint64(101049);
    QTest::newRow("settembre 2025 biennale") << u"2023-09"_s << u"2025-09"_s << 1193 << 1217 << 20
                                             << 100 << qint64(100000) << u"2,0"_s << qint64(102000);
    // assimpredilance.it: gennaio 2025 +2,2 % biennale.
    QTest::newRow("gennaio 2025 biennale") << u"2023-01"_s << u"2025-01"_s << 1183 << 1209 << 22
                                           << 100 << qint64(100000) << u"2,2"_s << qint64(102200);
    // G.U. 18A07222: dicembre 2017 +0,8 % on dicembre 2016 (studiozanettisnc.it), gennaio 2018
    // +0,9 % on gennaio 2017 (codiceazienda.it).
    QTest::newRow("dicembre 2017 annua") << u"2016-12"_s << u"2017-12"_s << 1003 << 1011 << 8 << 100
                                         << qint64(100000) << u"0,8"_s << qint64(100800);
    QTest::newRow("gennaio 2018 annua") << u"2017-01"_s << u"2018-01"_s << 1006 << 1015 << 9 << 75
                                        << qint64(100000) << u"0,675"_s << qint64(100675);
    // portale.assimpredilance.it: ottobre 2017 +0,9 % on ottobre 2016 (progetto-immobiliare.it);
    // termometropolitico.it: luglio 2018 +1,5 % on luglio 2017 (codiceazienda.it, mo.camcom.it).
    QTest::newRow("ottobre 2017 annua") << u"2016-10"_s << u"2017-10"_s << 1000 << 1009 << 9 << 100
                                        << qint64(100000) << u"0,9"_s << qint64(100900);
    QTest::newRow("luglio 2018 annua") << u"2017-07"_s << u"2018-07"_s << 1010 << 1025 << 15 << 75
                                       << qint64(100000) << u"1,125"_s << qint64(101125);
    // casabookimmobiliare.blogspot.com: aprile 2018 +0,4 %; po.camcom.it: agosto 2019 +0,3 %,
    // both on months of the TFR tables of codiceazienda.it.
    QTest::newRow("aprile 2018 annua") << u"2017-04"_s << u"2018-04"_s << 1013 << 1017 << 4 << 100
                                       << qint64(100000) << u"0,4"_s << qint64(100400);
    QTest::newRow("agosto 2019 annua") << u"2018-08"_s << u"2019-08"_s << 1029 << 1032 << 3 << 100
                                       << qint64(100000) << u"0,3"_s << qint64(100300);
    // avvocatoandreani.it: marzo 2024 +8,6 % over two years, dicembre 2023 +12,0 %;
    // tno.camcom.it: dicembre 2024 +1,1 % annua, +1,7 % biennale.
    QTest::newRow("marzo 2024 biennale") << u"2022-03"_s << u"2024-03"_s << 1099 << 1194 << 86 << 75
                                         << qint64(80000) << u"6,45"_s << qint64(85160);
    QTest::newRow("dicembre 2023 biennale") << u"2021-12"_s << u"2023-12"_s << 1062 << 1189 << 120
                                            << 100 << qint64(50000) << u"12,0"_s << qint64(56000);
    QTest::newRow("dicembre 2024 annua") << u"2023-12"_s << u"2024-12"_s << 1189 << 1202 << 11
                                         << 100 << qint64(100000) << u"1,1"_s << qint64(101100);
    QTest::newRow("dicembre 2024 biennale") << u"2022-12"_s << u"2024-12"_s << 1182 << 1202 << 17
                                            << 75 << qint64(100000) << u"1,275"_s << qint64(101275);
    // confindustria.aq.it: luglio 2025 +1,5 %; fiscal-focus.it: agosto 2025 +2,3 % biennale;
    // assiv.it: novembre 2025 +1,0 %.
    QTest::newRow("luglio 2025 annua") << u"2024-07"_s << u"2025-07"_s << 1200 << 1218 << 15 << 100
                                       << qint64(100000) << u"1,5"_s << qint64(101500);
    QTest::newRow("agosto 2025 biennale") << u"2023-08"_s << u"2025-08"_s << 1191 << 1218 << 23
                                          << 100 << qint64(100000) << u"2,3"_s << qint64(102300);
    QTest::newRow("novembre 2025 annua") << u"2024-11"_s << u"2025-11"_s << 1201 << 1213 << 10 << 75
                                         << qint64(100000) << u"0,75"_s << qint64(100750);
    // The checks of the months first shipped from one table: mo.camcom.it luglio 2022 +9,8 %
    // biennale; agenzianova.com (ISTAT, 16/12/2022) novembre 2022 +11,5 %; assimpredilance.it
    // novembre 2023 +0,7 % and dicembre 2022 +15,5 % biennale; confedilizia.it febbraio 2023
    // +8,9 %; fiscal-focus.it agosto 2025 +1,4 %; assimpredilance.it novembre 2024 0,0 % on the
    // month before.
    QTest::newRow("luglio 2022 biennale") << u"2020-07"_s << u"2022-07"_s << 1023 << 1123 << 98
                                          << 100 << qint64(100000) << u"9,8"_s << qint64(109800);
    QTest::newRow("novembre 2022 al 75%") << u"2021-11"_s << u"2022-11"_s << 1057 << 1179 << 115
                                          << 75 << qint64(100000) << u"8,625"_s << qint64(108625);
    QTest::newRow("novembre 2023 annua") << u"2022-11"_s << u"2023-11"_s << 1179 << 1187 << 7 << 100
                                         << qint64(100000) << u"0,7"_s << qint64(100700);
    QTest::newRow("dicembre 2022 biennale") << u"2020-12"_s << u"2022-12"_s << 1023 << 1182 << 155
                                            << 100 << qint64(100000) << u"15,5"_s << qint64(115500);
    QTest::newRow("agosto 2025 annua") << u"2024-08"_s << u"2025-08"_s << 1201 << 1218 << 14 << 100
                                       << qint64(100000) << u"1,4"_s << qint64(101400);
    QTest::newRow("novembre 2024 mensile") << u"2024-10"_s << u"2024-11"_s << 1201 << 1201 << 0
                                           << 100 << qint64(100000) << u"0,0"_s << qint64(100000);
    // mo.camcom.it: novembre 2017 +0,9 % over novembre 2015 (base 2010) by the coefficient 1,0710.
    QTest::newRow("novembre 2017 biennale, cambio base")
        << u"2015-11"_s << u"2017-11"_s << 1070 << 1008 << 9 << 100 << qint64(100000) << u"0,9"_s
        << qint64(100900);
    // Across the change to 2025=100: gennaio 2026 100,4 by the coefficient 1,214 on gennaio 2025
    // 120,9 and gennaio 2024 119,3; +0,8 % annua and +2,2 % biennale as the G.U. n. 50 del
    // 2/3/2026 gives them (comunicato 26A00955).
    QTest::newRow("gennaio 2026 annua, cambio base")
        << u"2025-01"_s << u"2026-01"_s << 1209 << 1004 << 8 << 100 << qint64(100000) << u"0,8"_s
        << qint64(100800);
    QTest::newRow("gennaio 2026 biennale, cambio base")
        << u"2024-01"_s << u"2026-01"_s << 1193 << 1004 << 22 << 75 << qint64(100000) << u"1,65"_s
        << qint64(101650);
    // Across the change from 2010=100 to 2015=100: febbraio 2017 101,0 on febbraio 2015 106,8
    // (base 2010) by the coefficient 1,0710; affittasubito.com: +1,3 % over two years.
    QTest::newRow("febbraio 2017 biennale, cambio base")
        << u"2015-02"_s << u"2017-02"_s << 1068 << 1010 << 13 << 100 << qint64(100000) << u"1,3"_s
        << qint64(101300);
}

void TestIstatIndex::workedCases() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    const IndexTable table = Shipped();
    const Variation v = ComputeVariation(table, *Month::fromKey(from), *Month::fromKey(to));
    QCOMPARE(v.status, Variation::Status::Computed);
    QTEST(v.from.tenths, "fromIndex");
    QTEST(v.to.tenths, "toIndex");
    QTEST(v.tenths, "variation");
    QFETCH(int, share);
    const int percent = SharedPercentThousandths(v.tenths, share);
    QTEST(PercentText(percent), "percent");
    QFETCH(qint64, rent);
    QTEST(UpdatedRent(rent, percent), "newRent");
}

// 200,0 -> 200,1 is +0,05 % exactly: ISTAT's one decimal rounds it to +0,1; and back, -0,04998 %
// rounds to -0,0. A rent of 1,00 at 0,5 % is 1,005: 1,01.
void TestIstatIndex::roundingHalfAwayFromZero() {
    IndexFile user;
    user.values = {{{2030, 1}, 2025, 2000, {}}, {{2030, 2}, 2025, 2001, {}}};
    const IndexTable table({}, user);
    QCOMPARE(ComputeVariation(table, {2030, 1}, {2030, 2}).tenths, 1);
    user.values = {{{2030, 1}, 2025, 2001, {}}, {{2030, 2}, 2025, 2000, {}}};
    QCOMPARE(ComputeVariation(IndexTable({}, user), {2030, 1}, {2030, 2}).tenths, 0);
    QCOMPARE(UpdatedRent(100, 500), qint64(101));
    QCOMPARE(UpdatedRent(-100, 500), qint64(-101));
    QCOMPARE(PercentText(-300), u"-0,3"_s);
    QCOMPARE(PercentText(0), u"0,0"_s);
}

// From January 2026 the index is on 2025=100: a variation from a 2015=100 month multiplies the
// later index by the coefficient. What the user typed wins over the shipped 1,2140, month and
// coefficient alike: with a made-up 1,2100, 100,8 x 1,2100 = 121,968 on 120,9 is +0,88 %.
void TestIstatIndex::baseChangeAcrossJanuary2026() {
    IndexFile user;
    user.values = {{{2026, 1}, 2025, 1008, {}}, {{2026, 2}, 2025, 1012, {}}};
    user.coefficients = {{2025, 2015, 12100, {}}};
    const IndexTable table(ShippedIndexFile(), user);
    const Variation across = ComputeVariation(table, {2025, 1}, {2026, 1});
    QCOMPARE(across.status, Variation::Status::Computed);
    QCOMPARE(across.from.base, 2015);
    QCOMPARE(across.to.base, 2025);
    QCOMPARE(across.tenths, 9);
    // Within the new base no coefficient: 101,2 on 100,8 is +0,40 %.
    const Variation within = ComputeVariation(table, {2026, 1}, {2026, 2});
    QVERIFY(!within.link);
    QCOMPARE(within.tenths, 4);
    // From base 2010 to base 2025 the coefficients chain: 100,8 x 1,21 x 1,071 on 106,8.
    const Variation chained = ComputeVariation(table, {2015, 2}, {2026, 1});
    QCOMPARE(chained.status, Variation::Status::Computed);
    QCOMPARE(chained.tenths, 223); // 130,6277 / 106,8 = +22,31 %
    // The shipped table alone: gennaio 2026 100,4 x 1,214 on febbraio 2015 106,8 by 1,071.
    const Variation shippedOnly = ComputeVariation(Shipped(), {2015, 2}, {2026, 1});
    QCOMPARE(shippedOnly.status, Variation::Status::Computed);
    QCOMPARE(shippedOnly.tenths, 222); // 130,5395 / 106,8 = +22,23 %
    // A fall across the 2016 change: marzo 2016 99,6 x 1,071 on marzo 2015 107,0 is -0,31 %;
    // fiaip.it and idealista.it give -0,3 %.
    QCOMPARE(ComputeVariation(Shipped(), {2015, 3}, {2016, 3}).tenths, -3);
}

void TestIstatIndex::missingMonthAndCoefficientAreNamed() {
    const IndexTable shipped = Shipped();
    const Variation missing = ComputeVariation(shipped, {2025, 1}, {2030, 12});
    QCOMPARE(missing.status, Variation::Status::MissingMonth);
    QCOMPARE(missing.missing, (Month{2030, 12}));
    QCOMPARE(missing.missing.text(), u"dicembre 2030"_s);

    // A table with both months but no 2025 -> 2015 coefficient names the one it lacks.
    IndexFile months;
    months.values = {{{2025, 1}, 2015, 1209, {}}, {{2026, 1}, 2025, 1008, {}}};
    const Variation noLink = ComputeVariation(IndexTable(months, {}), {2025, 1}, {2026, 1});
    QCOMPARE(noLink.status, Variation::Status::MissingCoefficient);
    QCOMPARE(noLink.missingBase, 2025);
    QCOMPARE(noLink.missingPreviousBase, 2015);
    QCOMPARE(ComputeVariation(shipped, {2025, 1}, {2025, 1}).status, Variation::Status::WrongOrder);
}

// The two shapes of ISTAT's export (values in these fixtures are made up for the reader, not
// ISTAT's): a semicolon file with title lines before the heading and a decimal comma, and the
// data browser's quoted comma-separated file with a base column and a month given twice.
void TestIstatIndex::importsIstatExports_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("months");
    QTest::addColumn<QList<int>>("bases");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("punto e virgola")
        << u"istat_foi_semicolon.csv"_s << QStringList{u"2024-01"_s, u"2024-02"_s, u"2024-03"_s}
        << QList<int>{2015, 2015, 2015} << QList<int>{1193, 1195, 1194};
    QTest::newRow("virgola, base")
        << u"istat_foi_sdmx.csv"_s << QStringList{u"2025-12"_s, u"2026-01"_s}
        << QList<int>{2015, 2025} << QList<int>{1224, 1008};
}

void TestIstatIndex::importsIstatExports() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, months);
    QFETCH(QList<int>, bases);
    QFETCH(QList<int>, values);
    const ReadResult read = ReadIstatExport(Fixture(qPrintable(fixture)));
    QVERIFY2(read.ok(), qPrintable(u"riga %1: %2"_s.arg(read.errorLine).arg(read.error)));
    QCOMPARE(read.file.values.size(), months.size());
    for (qsizetype i = 0; i < months.size(); ++i) {
        QCOMPARE(read.file.values.at(i).month.key(), months.at(i));
        QCOMPARE(read.file.values.at(i).base, bases.at(i));
        QCOMPARE(read.file.values.at(i).tenths, values.at(i));
    }
}

// A value that is not a number stops the import at its line; an open quote, two values for one
// month and a file without the heading are named too. The user's file stays byte for byte.
void TestIstatIndex::malformedImportChangesNothing() {
    const ReadResult bad = ReadIstatExport(Fixture("istat_foi_malformed.csv"));
    QVERIFY(!bad.ok());
    QCOMPARE(bad.errorLine, 5);
    QVERIFY2(bad.error.contains(u"abc"_s), qPrintable(bad.error));

    const ReadResult quote = ReadIstatExport("Periodo;Valore\n2024-01;119,3\n\"2024-02;119,5\n");
    QVERIFY(!quote.ok());
    QCOMPARE(quote.errorLine, 3);
    const ReadResult twice = ReadIstatExport("TIME,Value\n2024-01,119.3\n2024-01,120.0\n");
    QVERIFY(!twice.ok());
    QCOMPARE(twice.errorLine, 3);
    QVERIFY(twice.error.contains(u"più di una serie"_s));
    QVERIFY(!ReadIstatExport("uno;due\n1;2\n").ok());
    // A base that is no year (the fuzzer's "0015") is refused, not read as base 15.
    const ReadResult base = ReadIstatExport("TIME,Value,BASE_PER\n2024-01,119.3,0015\n");
    QCOMPARE(base.errorLine, 2);

    QTemporaryDir dir;
    IndexFile first;
    first.values = {{{2024, 1}, 2015, 1193, u"a mano"_s}};
    QVERIFY(MergeIntoUserFile(dir.path(), first));
    const QString path = QDir(dir.path()).filePath(QString(kUserIndexFileName));
    const QByteArray before = FileBytes(path);
    // The window merges only what read whole; a refused file leaves the table as it was.
    QCOMPARE(LoadIndexTable(dir.path()).value({2024, 1})->tenths, 1193);
    QCOMPARE(FileBytes(path), before);
    // Nor is a value the reader would refuse written, which would lose the whole file.
    IndexFile huge;
    huge.values = {{{2024, 2}, 2015, 1000000, {}}};
    QString error;
    QVERIFY(!MergeIntoUserFile(dir.path(), huge, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(FileBytes(path), before);
    // Sources with quotes and separators are written as one field and read back the same.
    IndexFile noted;
    noted.values = {{{2024, 3}, 2015, 1194, u"G.U. \"n. 1\"; copia # 2"_s}};
    QVERIFY(MergeIntoUserFile(dir.path(), noted));
    QCOMPARE(LoadIndexTable(dir.path()).value({2024, 3})->sources, noted.values.first().sources);
}

// An update never edits the shipped table: the user's file holds the value, and it wins.
void TestIstatIndex::userValuesWinOverShipped() {
    QTemporaryDir dir;
    IndexFile correction;
    correction.values = {{{2021, 1}, 2015, 1030, u"inserito dall'utente"_s}};
    QVERIFY(MergeIntoUserFile(dir.path(), correction));
    const ReadResult imported = ReadIstatExport(Fixture("istat_foi_semicolon.csv"));
    QVERIFY(MergeIntoUserFile(dir.path(), imported.file));

    const IndexTable table = LoadIndexTable(dir.path());
    QCOMPARE(table.value({2021, 1})->tenths, 1030);
    QVERIFY(table.fromUser({2021, 1}));
    QCOMPARE(table.value({2024, 2})->tenths, 1195);
    QCOMPARE(table.value({2021, 2})->tenths, 1030); // shipped, 103,0
    QVERIFY(!table.fromUser({2021, 2}));
    QCOMPARE(IndexTable(ShippedIndexFile(), {}).value({2021, 1})->tenths, 1029);
    // A user's file that does not read is left out, with its line named.
    QFile broken(QDir(dir.path()).filePath(QString(kUserIndexFileName)));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("2024-01;2015;120,1\n2024-13;2015;1\n");
    broken.close();
    QString error;
    const IndexTable fallback = LoadIndexTable(dir.path(), &error);
    QVERIFY2(error.contains(u"riga 2"_s), qPrintable(error));
    QCOMPARE(fallback.value({2021, 1})->tenths, 1029);
}

QTEST_GUILESS_MAIN(TestIstatIndex)
#include "tst_istatindex.moc"
