#include "common/taxcodes.h"

#include <QTest>

using namespace tavoredo;

class TestTaxCodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkCF_data();
    void checkCF();
    void checkPIVA_data();
    void checkPIVA();
    void office_data();
    void office();
    void resultMessage_data();
    void resultMessage();
};

// Check characters computed by hand with the published tables (odd-position sum plus
// even-position sum, mod 26, as a letter from A).
void TestTaxCodes::checkCF_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");

    QTest::newRow("man") << QStringLiteral("RSSMRA85T10A562S") << true;
    QTest::newRow("woman, day + 40") << QStringLiteral("BNCGNN70A41F205Y") << true;
    QTest::newRow("born abroad") << QStringLiteral("VRDGPP13R10Z404K") << true;
    // Homocodes: digits replaced from the right by L M N P Q R S T U V, check recomputed.
    QTest::newRow("homocode, one letter") << QStringLiteral("RSSMRA85T10A56NH") << true;
    QTest::newRow("homocode, all seven") << QStringLiteral("RSSMRAURTMLARSNL") << true;
    // The plain code's check character no longer fits once a digit is replaced.
    QTest::newRow("homocode with the plain check") << QStringLiteral("RSSMRA85T10A56NS") << false;
    QTest::newRow("wrong check character") << QStringLiteral("RSSMRA85T10A562T") << false;
    QTest::newRow("check character one off") << QStringLiteral("BNCGNN70A41F205Z") << false;
    QTest::newRow("two characters swapped") << QStringLiteral("SRSMRA85T10A562S") << false;
    QTest::newRow("digit as check character") << QStringLiteral("RSSMRA85T10A5620") << false;
    QTest::newRow("15 characters") << QStringLiteral("RSSMRA85T10A562") << false;
    QTest::newRow("17 characters") << QStringLiteral("RSSMRA85T10A562SS") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("lower case") << QStringLiteral("rssmra85t10a562s") << false;
    QTest::newRow("lower-case check character") << QStringLiteral("RSSMRA85T10A562s") << false;
    // Characters outside "0".."Z" have no value: never valid, whatever the check character.
    QTest::newRow("hyphen") << QStringLiteral("RSSMRA-5T10A562S") << false;
    QTest::newRow("blank inside") << QStringLiteral("RSSMRA 5T10A562S") << false;
    QTest::newRow("accented letter") << QStringLiteral("RSSMRÀ85T10A562S") << false;
    // The seven characters between "9" and "A" count as 0 in both tables.
    QTest::newRow("colon counts 0") << QStringLiteral("MRTLCU80A01H50:V") << true;
}

void TestTaxCodes::checkCF() {
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(CheckCF(code), valid);
}

// Check digits computed by hand: digits 1, 3, 5, 7, 9 as they are, digits 2, 4, 6, 8, 10
// doubled (minus 9 from 10 on), check = (10 - sum mod 10) mod 10.
void TestTaxCodes::checkPIVA_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");

    // 1+3+5+7+9 = 25; 2,4,6,0,6 doubled give 4,8,3,0,3 = 18; sum 43, check 7.
    QTest::newRow("office 096") << QStringLiteral("12345670967") << true;
    // 7+5+3+1+2 = 18; 6,4,2,1,0 doubled give 3,8,4,2,0 = 17; sum 35, check 5.
    QTest::newRow("office 120") << QStringLiteral("76543211205") << true;
    // 1+3+5+4+9 = 22; 2,4,6,0,6 doubled give 4,8,3,0,3 = 18; sum 40, check 0.
    QTest::newRow("check digit 0") << QStringLiteral("12345640960") << true;
    // 0+0+0+0+1 = 1; 0,0,0,1,0 doubled give 2; sum 3, check 7.
    QTest::newRow("office 110") << QStringLiteral("00000001107") << true;
    QTest::newRow("all zeros") << QStringLiteral("00000000000") << true;
    QTest::newRow("wrong check digit") << QStringLiteral("12345670968") << false;
    QTest::newRow("check digit 0 expected, 1 given") << QStringLiteral("12345640961") << false;
    // Doubling the odd positions instead would give check 9.
    QTest::newRow("positions swapped") << QStringLiteral("12345670969") << false;
    QTest::newRow("letter") << QStringLiteral("1234567A967") << false;
    QTest::newRow("letter O for zero") << QStringLiteral("1234567O967") << false;
    QTest::newRow("letter as check") << QStringLiteral("1234567096A") << false;
    QTest::newRow("blank") << QStringLiteral("1234567 967") << false;
    // A digit of another script is not "0".."9" even though it reads as 1.
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0661234567096"
                                                          "7")
                                        << false;
    QTest::newRow("10 digits") << QStringLiteral("1234567096") << false;
    QTest::newRow("12 digits") << QStringLiteral("123456709670") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestTaxCodes::checkPIVA() {
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QCOMPARE(CheckPIVA(number), valid);
}

void TestTaxCodes::office_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");

    QTest::newRow("001") << QStringLiteral("001") << QStringLiteral("Torino");
    QTest::newRow("040") << QStringLiteral("040") << QStringLiteral("Forlì");
    QTest::newRow("096") << QStringLiteral("096") << QStringLiteral("Monza (Milano 2)");
    QTest::newRow("099") << QStringLiteral("099") << QStringLiteral("Chiavari (Genova 2)");
    QTest::newRow("102") << QStringLiteral("102") << QStringLiteral("Napoli 2");
    QTest::newRow("120") << QStringLiteral("120") << QStringLiteral("Bologna 2");
    QTest::newRow("121") << QStringLiteral("121") << QStringLiteral("Napoli 2");
    QTest::newRow("000") << QStringLiteral("000") << QString();
    QTest::newRow("103") << QStringLiteral("103") << QString();
    QTest::newRow("110") << QStringLiteral("110") << QString();
    QTest::newRow("122") << QStringLiteral("122") << QString();
    QTest::newRow("not three digits") << QStringLiteral("96") << QString();
}

void TestTaxCodes::office() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(PartitaIvaOffice(code), name);
}

void TestTaxCodes::resultMessage_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");

    const QString validHead =
        QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                       "E' stato rilasciato dall'Ufficio IVA del Comune di ");
    const QString invalid =
        QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                       "Non è quindi possibile fornire informazioni relative all'Ufficio IVA "
                       "che lo ha rilasciato.");

    QTest::newRow("office 096") << QStringLiteral("12345670967") << true
                                << validHead + QStringLiteral("Monza (Milano 2).");
    QTest::newRow("office 120") << QStringLiteral("76543211205") << true
                                << validHead + QStringLiteral("Bologna 2.");
    QTest::newRow("unknown office 110")
        << QStringLiteral("00000001107") << true << validHead + QStringLiteral(".");
    QTest::newRow("unknown office 000")
        << QStringLiteral("00000000000") << true << validHead + QStringLiteral(".");
    QTest::newRow("invalid") << QStringLiteral("12345670968") << false << invalid;
}

void TestTaxCodes::resultMessage() {
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    QCOMPARE(PartitaIvaResultMessage(number, valid), message);
    // The windows pass the check's own answer.
    QCOMPARE(CheckPIVA(number), valid);
}

QTEST_GUILESS_MAIN(TestTaxCodes)
#include "tst_taxcodes.moc"
