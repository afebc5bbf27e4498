/*
 * Pins down the stored byte form of text and yes/no fields, first on their own and then inside
 * whole records. A field is one length byte followed by a fixed number of Windows-1252 bytes,
 * padded with zeros, so the tests compare raw bytes as well as the text read back. Qt Test runs
 * the private slots, and rows built by a _data slot reach the slot of the same name through
 * QFETCH. The tests share no state; two of them read their expected bytes from the fixtures
 * folder.
 */
#include "storage/f24record.h"
#include "storage/fixedtext.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"

#include <QTest>

using namespace tavoredo;

class TestFixedText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void encode_data();
    void encode();
    void decodeTrimsAndClampsDamagedLength();
    void yesNo_data();
    void yesNo();
    void receiptPaidFlagBytes();
    void fullCapacityRecordRoundTrip();
    void unknownFieldName();
};

void TestFixedText::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("bytes"); // whole field: length byte + capacity bytes
    QTest::addColumn<QString>("decoded");

    // The size 11 is 1 length byte, 8 characters and 2 zeros. It is passed explicitly because a
    // QByteArray built from a bare literal ends at the first zero byte.
    QTest::newRow("plain") << u"Via Roma"_qs << 10 << QByteArray("\x08Via Roma\0\0", 11)
                           << u"Via Roma"_qs;
    // Trimming works at both ends but keeps the inner blank: 4 characters remain and one zero
    // fills the capacity of 5. The literal is split after \x04 because a and b are hex digits and
    // would be taken into the escape.
    QTest::newRow("blanks and controls trimmed") << u" \t ab c\r\n\x01"_qs << 5
                                                 << QByteArray("\x04"
                                                               "ab c\0",
                                                               6)
                                                 << u"ab c"_qs;
    QTest::newRow("cut to capacity") << u"abcdef"_qs << 3
                                     << QByteArray("\x03"
                                                   "abc")
                                     << u"abc"_qs;
    // Each accented letter and the euro sign takes one byte, so 9 characters give length 9.
    // Latin-1 would not do here, as it has no euro sign.
    QTest::newRow("accents in Windows-1252") << u"Forlì è €"_qs << 10
                                             << QByteArray("\x09"
                                                           "Forl\xEC \xE8 \x80\0",
                                                           11)
                                             << u"Forlì è €"_qs;
    QTest::newRow("Greek letter becomes ?") << u"αβ x"_qs << 4
                                            << QByteArray("\x04??"
                                                          " x")
                                            << u"?? x"_qs;
    // The emoji is a surrogate pair, two QChars, yet must give a single ?, so 4 UTF-16 units are
    // stored with length 3.
    QTest::newRow("emoji is one ?") << u"a😀b"_qs << 4
                                    << QByteArray("\x03"
                                                  "a?b\0",
                                                  5)
                                    << u"a?b"_qs;
    QTest::newRow("only blanks") << u"   "_qs << 2 << QByteArray("\0\0\0", 3) << QString();
}

void TestFixedText::encode() {
    QFETCH(QString, text);
    QFETCH(int, capacity);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, decoded);
    const QByteArray field = EncodeFixedText(text, capacity);
    QCOMPARE(field, bytes);
    QCOMPARE(DecodeFixedText(field), decoded);
}

// In the first case length 5 covers blank, a, b, blank and \x01, which trim to "ab"; the x lies
// past the length and is ignored. The size 8 takes in the literal's closing zero.
void TestFixedText::decodeTrimsAndClampsDamagedLength() {
    // Stored blanks around a text (written by another program) are trimmed on reading.
    QCOMPARE(DecodeFixedText(QByteArray("\x05 ab \x01x", 8)), u"ab"_qs);

    // A length byte of 255 in a field of 10 reads the 10 bytes of the field and no more.
    QFile file(QStringLiteral(TAVOREDO_FIXTURES "/f24_bad_length.pro"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const F24Record record(file.readAll());
    QCOMPARE(record.text(u"txtData"), u"01/02/2015"_qs);
    QCOMPARE(record.text(u"txtDelegato"), u"BANCA"_qs);
    // The limit comes from the size of the array passed in: 3 bytes follow the length byte, so 255
    // is cut to 3.
    QCOMPARE(DecodeFixedText(QByteArray("\xff"
                                        "abc",
                                        4)),
             u"abc"_qs);
    QCOMPARE(DecodeFixedText(QByteArray()), QString());
}

void TestFixedText::yesNo_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("state"); // 1 checked, 0 cleared, -1 left as it was

    QTest::newRow("Sì") << QByteArray("\x02\x53\xEC") << 1;
    QTest::newRow("No") << QByteArray("\x02\x4E\x6F") << 0;
    QTest::newRow("empty") << QByteArray("\x00\x00\x00", 3) << -1;
    QTest::newRow("lower case si") << QByteArray("\x02si") << -1;
    // The leading blank uses one of the two text bytes, so S still fits but the ì does not.
    QTest::newRow("Sì with a blank") << QByteArray("\x02 S") << -1;
}

void TestFixedText::yesNo() {
    QFETCH(QByteArray, field);
    QFETCH(int, state);
    const auto value = DecodeYesNo(field);
    // An empty optional maps to -1, which cannot collide with the 0 and 1 of a bool.
    QCOMPARE(value.has_value() ? int(*value) : -1, state);
}

void TestFixedText::receiptPaidFlagBytes() {
    QFile file(QStringLiteral(TAVOREDO_FIXTURES "/receipt_paid_unpaid.ric"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray fixture = file.readAll();

    ReceiptRecord paid;
    paid.setYesNo(u"chkSaldata", true);
    ReceiptRecord unpaid;
    unpaid.setYesNo(u"chkSaldata", false);
    // mid() runs to the end of the record, so this also proves that the flag is the last field:
    // 2311 + 3 = 2314.
    QCOMPARE(paid.image().mid(2311), QByteArray("\x02\x53\xEC"));
    QCOMPARE(unpaid.image().mid(2311), QByteArray("\x02\x4E\x6F"));
    // Comparing whole images covers the 2311 bytes before each flag too.
    QCOMPARE(paid.image() + unpaid.image(), fixture);

    QCOMPARE(ReceiptRecord(fixture.left(2314)).yesNo(u"chkSaldata"), std::optional<bool>(true));
    QCOMPARE(ReceiptRecord(fixture.mid(2314)).yesNo(u"chkSaldata"), std::optional<bool>(false));
    QCOMPARE(EncodeYesNo(true), QByteArray("\x02\x53\xEC"));
    QCOMPARE(EncodeYesNo(false), QByteArray("\x02\x4E\x6F"));
}

void TestFixedText::fullCapacityRecordRoundTrip() {
    // Every field at full capacity: each text ends exactly where the next length byte starts.
    PropertyRecord full;
    const RecordLayout& layout = full.layout();
    // Neighbouring fields get different letters, so a text that ran into the next field would show
    // up when read back.
    for (int i = 0; i < layout.fieldCount(); ++i)
        full.setText(i, QString(layout.field(i).capacity, QChar(u'A' + i % 26)));
    QCOMPARE(full.image().size(), 6653);
    for (int i = 0; i < layout.fieldCount(); ++i) {
        // Plain char may be signed, and a length of 250 would then read as -6.
        QCOMPARE(static_cast<unsigned char>(full.image()[layout.offset(i)]),
                 layout.field(i).capacity);
        QCOMPARE(full.text(i), QString(layout.field(i).capacity, QChar(u'A' + i % 26)));
    }
    // Read back and written again: the same bytes.
    PropertyRecord copy(full.image());
    for (int i = 0; i < layout.fieldCount(); ++i)
        copy.setText(i, copy.text(i));
    QCOMPARE(copy.image(), full.image());

    // A 300-character description keeps its first 250; 250 come back whole.
    PropertyRecord cut;
    const QString longText = QString(250, u'x') + QString(50, u'y');
    cut.setText(u"txtImmobile", longText);
    QCOMPARE(cut.text(u"txtImmobile"), longText.left(250));
    QCOMPARE(static_cast<unsigned char>(cut.image()[0]), 250);
    // The length byte sits at 0 and the text at 1 to 250, so 251 is the next field's length byte.
    QCOMPARE(cut.image()[251], '\0'); // txtTipologia untouched

    // An all-zero F24 ELIDE record reads as an empty card.
    const F24Record empty;
    for (int i = 0; i < empty.layout().fieldCount(); ++i)
        QCOMPARE(empty.text(i), QString());
}

void TestFixedText::unknownFieldName() {
    F24Record record;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, record.text(u"txtNonEsiste"));
    // 534 bytes is one short of an F24 record; a wrong size is refused, not padded.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, record.setImage(QByteArray(534, '\0')));
    // Indexes count from 0, and an offset points at the field's length byte, not at its text.
    QCOMPARE(record.layout().indexOf(u"txtTotale"), 26);
    QCOMPARE(record.layout().offset(26), 519);
}

QTEST_GUILESS_MAIN(TestFixedText)
#include "tst_fixedtext.moc"
