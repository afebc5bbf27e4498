#include "common/listsearch.h"

#include <QTest>

using namespace tavoredo;

namespace {
// The tax-code table, in its order.
const QStringList kTaxCodes = {
    QStringLiteral("1500  -  Imposta di Registro per prima registrazione"),
    QStringLiteral("1501  -  Imposta di Registro per annualità successive"),
    QStringLiteral("1502  -  Imposta di Registro per cessioni del contratto"),
    QStringLiteral("1503  -  Imposta di Registro per risoluzioni del contratto"),
    QStringLiteral("1504  -  Imposta di Registro per proroghe del contratto"),
    QStringLiteral("1505  -  Imposta di Bollo"),
    QStringLiteral("1506  -  Tributi speciali e compensi"),
    QStringLiteral("1507  -  Sanzioni da ravvedimento per tardiva prima registrazione"),
    QStringLiteral("1508  -  Interessi da ravvedimento per tardiva prima registrazione"),
    QStringLiteral("1509  -  Sanzioni da ravvedimento per tardivo versamento di annualità e "
                   "adempimenti successivi"),
    QStringLiteral("1510  -  Interessi da ravvedimento per tardivo versamento di annualità e "
                   "adempimenti successivi"),
    QStringLiteral("A135  -  Imposta di Registro - Avviso di Liquidazione "
                   "dell'Imposta-Irrogazione delle Sanzioni"),
    QStringLiteral("A136  -  Imposta di Bollo - Avviso di Liquidazione dell'Imposta-Irrogazione "
                   "delle Sanzioni"),
    QStringLiteral("A137  -  Sanzioni - Avviso di Liquidazione dell'Imposta-Irrogazione delle "
                   "Sanzioni"),
    QStringLiteral("A138  -  Interessi - Avviso di Liquidazione dell'Imposta-Irrogazione delle "
                   "Sanzioni"),
};

// Presses "Trova" with each text in turn, as the window does, and returns the selections.
QList<int> search(const QStringList& rows, const QStringList& texts, int selected = -1) {
    QString last;
    QList<int> out;
    for (const QString& text : texts) {
        const auto row = FindInList(rows, selected, text, last);
        selected = row.value_or(-2);
        out << selected;
    }
    return out;
}
} // namespace

class TestListSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walksMatchingRows_data();
    void walksMatchingRows();
    void newTextStartsFromFirstRowAndTestsIt();
    void continuedSearchTestsSelectedRowLast();
    void accentedCapitalsKeepTheirCase();
    void emptyTextMatchesNothing();
    void emptyList();
    void searchTextIsNotTrimmed();
};

void TestListSearch::walksMatchingRows_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("rows");
    const QStringList registro(8, QStringLiteral("registro"));
    QTest::newRow("registro wraps round") << registro << QList<int>{0, 1, 2, 3, 4, 11, 0, 1};
    QTest::newRow("capitals find the same rows")
        << QStringList(8, QStringLiteral("REGISTRO")) << QList<int>{0, 1, 2, 3, 4, 11, 0, 1};
    QTest::newRow("A13 starts at row 12")
        << QStringList(5, QStringLiteral("A13")) << QList<int>{11, 12, 13, 14, 11};
    QTest::newRow("one match keeps selecting it")
        << QStringList(3, QStringLiteral("a137")) << QList<int>{13, 13, 13};
    QTest::newRow("mixed case is one text")
        << QStringList{QStringLiteral("bollo"), QStringLiteral("BOLLO"), QStringLiteral("Bollo")}
        << QList<int>{5, 12, 5};
    QTest::newRow("no match keeps the selection")
        << QStringList{QStringLiteral("sanzioni"), QStringLiteral("inesistente")}
        << QList<int>{7, 7};
}

void TestListSearch::walksMatchingRows() {
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, rows);
    QCOMPARE(search(kTaxCodes, texts), rows);
}

void TestListSearch::newTextStartsFromFirstRowAndTestsIt() {
    // Row 12 is selected by "a13"; "imposta" is new, so the search starts over and tests row 0
    // first, although going on from the selection would have found row 13.
    QCOMPARE(search(kTaxCodes, {QStringLiteral("a13"), QStringLiteral("imposta")}),
             (QList<int>{11, 0}));
    // A row selected by the user does not matter to a new text.
    QString last;
    QCOMPARE(FindInList(kTaxCodes, 9, QStringLiteral("registro"), last), 0);
    QCOMPARE(last, QStringLiteral("registro"));
}

void TestListSearch::continuedSearchTestsSelectedRowLast() {
    // With the last text repeated, the search goes on from the selected row.
    QString last = QStringLiteral("registro");
    QCOMPARE(FindInList(kTaxCodes, 3, QStringLiteral("Registro"), last), 4);
    QCOMPARE(FindInList(kTaxCodes, 11, QStringLiteral("registro"), last), 0);
    // Without a selection the first row is where it starts, and it is tested last.
    QCOMPARE(FindInList(kTaxCodes, -1, QStringLiteral("registro"), last), 1);
    last = QStringLiteral("1500");
    QCOMPARE(FindInList(kTaxCodes, -1, QStringLiteral("1500"), last), 0);
}

void TestListSearch::accentedCapitalsKeepTheirCase() {
    QString last;
    // Row 1 holds "annualità": a capital À is not lowered to match it.
    QCOMPARE(FindInList(kTaxCodes, 5, QStringLiteral("ANNUALITÀ"), last), 5);
    QCOMPARE(last, QStringLiteral("annualitÀ"));
    const QStringList rows = {QStringLiteral("caffè"), QStringLiteral("CAFFÈ")};
    last.clear();
    QCOMPARE(FindInList(rows, -1, QStringLiteral("È"), last), 1);
    last.clear();
    QCOMPARE(FindInList(rows, 1, QStringLiteral("CAFFè"), last), 0);
    QCOMPARE(LowerAsciiLetters(QStringLiteral("ÀÈ AZ az")), QStringLiteral("ÀÈ az az"));
}

void TestListSearch::emptyTextMatchesNothing() {
    QString last = QStringLiteral("bollo");
    QCOMPARE(FindInList(kTaxCodes, 5, QString(), last), 5);
    QCOMPARE(last, QString());
    // Without a selection the first row is selected all the same.
    QCOMPARE(FindInList(kTaxCodes, -1, QString(), last), 0);
}

void TestListSearch::emptyList() {
    QString last = QStringLiteral("bollo");
    QCOMPARE(FindInList(QStringList(), -1, QStringLiteral("registro"), last), std::nullopt);
    QCOMPARE(last, QStringLiteral("bollo"));
    QCOMPARE(QString(kEmptyListMessage),
             QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
    // A selection beyond the end (a list that shrank) counts as none.
    QCOMPARE(FindInList(kTaxCodes, 40, QStringLiteral("zzz"), last), 0);
}

void TestListSearch::searchTextIsNotTrimmed() {
    QString last;
    // " 1505" (a blank before) is only in rows where a blank precedes 1505: none.
    QCOMPARE(FindInList(kTaxCodes, 2, QStringLiteral(" 1505"), last), 2);
    QCOMPARE(last, QStringLiteral(" 1505"));
    QCOMPARE(FindInList(kTaxCodes, 2, QStringLiteral("  -  imposta di bollo"), last), 5);
}

QTEST_GUILESS_MAIN(TestListSearch)
#include "tst_listsearch.moc"
