#include "common/words.h"

#include <QTest>

#include <limits>

using namespace tavoredo;

namespace {
// Ten-thousandths of a euro in one euro.
constexpr qint64 kEuro = 10000;
} // namespace

class TestWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void intToStrFinoA999_data();
    void intToStrFinoA999();
    void numeroToStringa_data();
    void numeroToStringa();
    void numeroToStringaBeyondThousandsOfMillions_data();
    void numeroToStringaBeyondThousandsOfMillions();
};

void TestWords::intToStrFinoA999_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("words");

    QTest::newRow("0 is empty") << 0 << QString();
    QTest::newRow("9") << 9 << QStringLiteral("nove");
    QTest::newRow("10") << 10 << QStringLiteral("dieci");
    QTest::newRow("19") << 19 << QStringLiteral("diciannove");
    QTest::newRow("20") << 20 << QStringLiteral("venti");
    QTest::newRow("38 keeps its vowel") << 38 << QStringLiteral("trentaotto");
    QTest::newRow("91") << 91 << QStringLiteral("novantuno");
    QTest::newRow("108") << 108 << QStringLiteral("centootto");
    QTest::newRow("111") << 111 << QStringLiteral("centoundici");
    QTest::newRow("180") << 180 << QStringLiteral("centoottanta");
    QTest::newRow("999") << 999 << QStringLiteral("novecentonovantanove");
    QTest::newRow("out of range high") << 1000 << QString();
    QTest::newRow("out of range low") << -1 << QString();
}

void TestWords::intToStrFinoA999() {
    QFETCH(int, n);
    QFETCH(QString, words);
    QCOMPARE(IntToStrFinoA999(n), words);
}

void TestWords::numeroToStringa_data() {
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("words");

    const auto euros = [](qint64 e) { return e * kEuro; };
    QTest::newRow("0") << euros(0) << QStringLiteral("ZERO");
    QTest::newRow("1") << euros(1) << QStringLiteral("UNO");
    QTest::newRow("16") << euros(16) << QStringLiteral("SEDICI");
    QTest::newRow("21") << euros(21) << QStringLiteral("VENTUNO");
    QTest::newRow("28") << euros(28) << QStringLiteral("VENTIOTTO");
    QTest::newRow("80") << euros(80) << QStringLiteral("OTTANTA");
    QTest::newRow("100") << euros(100) << QStringLiteral("CENTO");
    QTest::newRow("101") << euros(101) << QStringLiteral("CENTOUNO");
    QTest::newRow("118") << euros(118) << QStringLiteral("CENTODICIOTTO");
    QTest::newRow("450") << euros(450) << QStringLiteral("QUATTROCENTOCINQUANTA");
    QTest::newRow("1000") << euros(1000) << QStringLiteral("MILLE");
    QTest::newRow("1001") << euros(1001) << QStringLiteral("MILLEUNO");
    QTest::newRow("1250") << euros(1250) << QStringLiteral("MILLEDUECENTOCINQUANTA");
    QTest::newRow("2000") << euros(2000) << QStringLiteral("DUEMILA");
    QTest::newRow("2018") << euros(2018) << QStringLiteral("DUEMILADICIOTTO");
    QTest::newRow("21 000") << euros(21000) << QStringLiteral("VENTUNOMILA");
    QTest::newRow("101 000") << euros(101000) << QStringLiteral("CENTOUNOMILA");
    QTest::newRow("1 000 000") << euros(1000000) << QStringLiteral("UNMILIONE");
    QTest::newRow("1 001 000") << euros(1001000) << QStringLiteral("UNMILIONEMILLE");
    QTest::newRow("2 500 000") << euros(2500000) << QStringLiteral("DUEMILIONICINQUECENTOMILA");
    QTest::newRow("3 000 000 001") << euros(3000000001) << QStringLiteral("TREMILIARDIUNO");
    QTest::newRow("-50") << euros(-50) << QStringLiteral("- CINQUANTA");

    // A group of 0 between others leaves no word.
    QTest::newRow("1 000 001") << euros(1000001) << QStringLiteral("UNMILIONEUNO");
    QTest::newRow("2 000 000") << euros(2000000) << QStringLiteral("DUEMILIONI");
    QTest::newRow("1 000 000 000") << euros(1000000000) << QStringLiteral("UNMILIARDO");
    QTest::newRow("1 001 001 001")
        << euros(1001001001) << QStringLiteral("UNMILIARDOUNMILIONEMILLEUNO");
    QTest::newRow("999 999 999 999")
        << euros(999999999999)
        << QStringLiteral("NOVECENTONOVANTANOVEMILIARDINOVECENTONOVANTANOVEMILIONI"
                          "NOVECENTONOVANTANOVEMILANOVECENTONOVANTANOVE");

    // Cents: the fraction times 100, rounded half to even.
    QTest::newRow("12,50") << qint64(125000) << QStringLiteral("DODICI E CINQUANTA CENTESIMI");
    QTest::newRow("0,05") << qint64(500) << QStringLiteral("ZERO E CINQUE CENTESIMI");
    QTest::newRow("-0,50") << qint64(-5000) << QStringLiteral("- ZERO E CINQUANTA CENTESIMI");
    QTest::newRow("1,0149 rounds down") << qint64(10149) << QStringLiteral("UNO E UNO CENTESIMI");
    QTest::newRow("1,0151 rounds up") << qint64(10151) << QStringLiteral("UNO E DUE CENTESIMI");
    QTest::newRow("1,0150 ties to even 2")
        << qint64(10150) << QStringLiteral("UNO E DUE CENTESIMI");
    QTest::newRow("1,0250 ties to even 2")
        << qint64(10250) << QStringLiteral("UNO E DUE CENTESIMI");
    QTest::newRow("0,0050 ties to even 0") << qint64(50) << QStringLiteral("ZERO");
    QTest::newRow("7,0049 rounds to no cents") << qint64(70049) << QStringLiteral("SETTE");
    QTest::newRow("0,9950 gives 100 cents")
        << qint64(9950) << QStringLiteral("ZERO E CENTO CENTESIMI");
    QTest::newRow("-1,0050 keeps the sign") << qint64(-10050) << QStringLiteral("- UNO");
}

void TestWords::numeroToStringa() {
    QFETCH(qint64, amount);
    QFETCH(QString, words);
    QCOMPARE(NumeroToStringa(amount), words);
}

// From 10^12 euros the count of miliardi goes on in thousands, up to the limits of the type.
void TestWords::numeroToStringaBeyondThousandsOfMillions_data() {
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("words");

    QTest::newRow("10^12") << 1000000000000 * kEuro << QStringLiteral("MILLEMILIARDI");
    QTest::newRow("2 500 000 000 001")
        << 2500000000001 * kEuro << QStringLiteral("DUEMILACINQUECENTOMILIARDIUNO");
    QTest::newRow("largest")
        << std::numeric_limits<qint64>::max()
        << QStringLiteral("NOVECENTOVENTIDUEMILATRECENTOTRENTASETTEMILIARDIDUECENTOTREMILIONI"
                          "SEICENTOOTTANTACINQUEMILAQUATTROCENTOSETTANTASETTE"
                          " E CINQUANTAOTTO CENTESIMI");
    QTest::newRow("most negative")
        << std::numeric_limits<qint64>::min()
        << QStringLiteral("- NOVECENTOVENTIDUEMILATRECENTOTRENTASETTEMILIARDIDUECENTOTREMILIONI"
                          "SEICENTOOTTANTACINQUEMILAQUATTROCENTOSETTANTASETTE"
                          " E CINQUANTAOTTO CENTESIMI");
}

void TestWords::numeroToStringaBeyondThousandsOfMillions() {
    QFETCH(qint64, amount);
    QFETCH(QString, words);
    QCOMPARE(NumeroToStringa(amount), words);
}

QTEST_GUILESS_MAIN(TestWords)
#include "tst_words.moc"
