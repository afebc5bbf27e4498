#include "common/clock.h"
#include "common/filereplace.h"
#include "platform/report.h"
#include "receipts/logo.h"
#include "receipts/receiptpdf.h"
#include "receipts/receiptprint.h"

#include "support/files.h"
#include "support/pdfwords.h"
#include "support/privileges.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {

// A receipt of 779,75 euro: the March rent and the condominium charges.
ReceiptCardTexts SampleCard() {
    return {
        {u"txtNumRic"_s, u"12"_s},
        {u"txtData"_s, u"05/03/2026"_s},
        {u"txtUfficioTer"_s, u"Ufficio di Sondrio"_s},
        {u"txtDataStipula"_s, u"01/02/2025"_s},
        {u"txtDataReg"_s, u"10/02/2025"_s},
        {u"txtCodContratto"_s, u"TJR25T001234000AB"_s},
        {u"txtDurataCon"_s, u"4+4 anni"_s},
        {u"txtCognomeLoc01"_s, u"Bianchi"_s},
        {u"txtNomeLoc01"_s, u"Luca"_s},
        {u"txtCodFiscLoc01"_s, u"BNCLCU85M10I829K"_s},
        {u"txtCognomeCon01"_s, u"Rossi"_s},
        {u"txtNomeCon01"_s, u"Mario"_s},
        {u"txtCodFiscCon01"_s, u"RSSMRA70A01F205X"_s},
        {u"txtImmobile"_s, u"Appartamento in via Stelvio 12, Sondrio"_s},
        {u"txtNote"_s, u"Pagamento con bonifico"_s},
        {u"txtCausale01"_s, u"Canone di locazione marzo 2026"_s},
        {u"txtImporto01"_s, u"750,00"_s},
        {u"txtCausale02"_s, u"Spese condominiali"_s},
        {u"txtImporto02"_s, u"29,75"_s},
        {u"txtImpLettere"_s, u"SETTECENTOSETTANTANOVE"_s},
        {u"txtCents"_s, u"75"_s},
        {u"txtTotRicevuta"_s, u"779,75"_s},
        {u"txtTotImporti"_s, u"779,75"_s},
        {u"txtBollo"_s, u"Documento soggetto a imposta di bollo in base alle normative vigenti."_s},
    };
}

// The words of the PDF, in reading order, as one text.
QString Joined(const PdfText& pdf) {
    return pdf.allWords().join(u' ');
}

} // namespace

class TestReceiptPdf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sameDrawingAsThePrinter_data();
    void sameDrawingAsThePrinter();
    void carriesTheCardAsTyped();
    void fileName_data();
    void fileName();
    void fileNameFromTheCard();
    void replacesAnExistingFileWhole();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();

private:
    QString path(const QString& name) const { return QDir(dir_->path()).filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestReceiptPdf::init() {
    Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestReceiptPdf::cleanup() {
    dir_.reset();
    Clock::reset();
}

void TestReceiptPdf::sameDrawingAsThePrinter_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("large") << int(ReceiptFormat::Large);
    QTest::newRow("small, two copies") << int(ReceiptFormat::Small);
}

// The file holds what the printer prints: the same words at the same places, on a page of the
// same size, and its text copies as typed.
void TestReceiptPdf::sameDrawingAsThePrinter() {
    QFETCH(int, format);
    const auto receiptFormat = ReceiptFormat(format);
    const QString written = path(u"Ricevuta.pdf"_s);
    QString error;
    QVERIFY2(WriteReceiptPdf(SampleCard(), receiptFormat, DefaultLogo(), written, &error),
             qPrintable(error));

    const QString printedPath = path(u"printed.pdf"_s);
    {
        Report report = ReceiptReport(receiptFormat);
        FillReceiptReport(report, receiptFormat, SampleCard(), DefaultLogo());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printedPath);
        QVERIFY(report.printTo(printer));
    }
    const PdfText ours = ReadPdfWords(written);
    const PdfText printed = ReadPdfWords(printedPath);
    QVERIFY2(ours.ok, qPrintable(ours.error));
    QVERIFY2(printed.ok, qPrintable(printed.error));
    QCOMPARE(ours.pages.size(), 1);
    QCOMPARE(ours.pages, printed.pages);
    QCOMPARE(ours.words.size(), printed.words.size());
    QVERIFY(ours.words.size() > 80);
    for (qsizetype i = 0; i < ours.words.size(); ++i) {
        const PdfWord& a = ours.words.at(i);
        const PdfWord& b = printed.words.at(i);
        QCOMPARE(a.text, b.text);
        QVERIFY2(qAbs(a.xMin - b.xMin) < 0.05 && qAbs(a.yMin - b.yMin) < 0.05 &&
                     qAbs(a.xMax - b.xMax) < 0.05,
                 qPrintable(a.text));
    }
    QCOMPARE(PlainTextFault(written), QString());
    const auto info = ReadPdfInfo(written);
    QCOMPARE(info.value(u"Title"_s), u"Ricevuta d'affitto n. 12"_s);
    QCOMPARE(info.value(u"Creator"_s), u"Tavoredo"_s);
}

// The card's texts, the amounts and the amount in words read back from the file as typed, once
// per copy.
void TestReceiptPdf::carriesTheCardAsTyped() {
    for (const ReceiptFormat format : {ReceiptFormat::Large, ReceiptFormat::Small}) {
        const QString file = path(u"card.pdf"_s);
        QVERIFY(WriteReceiptPdf(SampleCard(), format, DefaultLogo(), file));
        const PdfText pdf = ReadPdfWords(file);
        QVERIFY2(pdf.ok, qPrintable(pdf.error));
        const QString text = Joined(pdf);
        const int copies = format == ReceiptFormat::Small ? 2 : 1;
        for (const QString& typed :
             {u"Rossi"_s, u"Mario"_s, u"RSSMRA70A01F205X"_s, u"Canone di locazione marzo 2026"_s,
              u"750,00"_s, u"29,75"_s, u"779,75"_s, u"SETTECENTOSETTANTANOVE/75"_s,
              u"Appartamento in via Stelvio 12, Sondrio"_s, u"TJR25T001234000AB"_s,
              u"Documento soggetto a imposta di bollo in base alle normative vigenti."_s}) {
            QVERIFY2(text.count(typed) >= copies, qPrintable(typed));
        }
    }
}

void TestReceiptPdf::fileName_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"12"_s << u"2026"_s << u"Rossi Mario"_s
                           << u"Ricevuta 12-2026 Rossi Mario.pdf"_s;
    QTest::newRow("accents and apostrophe kept") << u"3"_s << u"2026"_s << u"D'Annunzio Nicolò"_s
                                                 << u"Ricevuta 3-2026 D'Annunzio Nicolò.pdf"_s;
    QTest::newRow("forbidden characters") << u"12/A"_s << u"2026"_s << u"Rossi: \"Mario\" <*?|\\>"_s
                                          << u"Ricevuta 12_A-2026 Rossi_ _Mario_ ______.pdf"_s;
    QTest::newRow("control characters, runs of blanks")
        << u" 7 "_s << u"2026"_s << u"Rossi\t\n  Mario\x01"_s
        << u"Ricevuta 7-2026 Rossi Mario_.pdf"_s;
    QTest::newRow("dots and blanks at the end") << u"8"_s << u"2026"_s << u"Rossi Mario S.p.A. . "_s
                                                << u"Ricevuta 8-2026 Rossi Mario S.p.A.pdf"_s;
    QTest::newRow("no tenant") << u"9"_s << u"2026"_s << u"  "_s << u"Ricevuta 9-2026.pdf"_s;
    QTest::newRow("no number") << QString() << u"2026"_s << u"Rossi"_s
                               << u"Ricevuta 2026 Rossi.pdf"_s;
    QTest::newRow("a path taken apart") << u"1"_s << u"2026"_s << u"../../etc/passwd"_s
                                        << u"Ricevuta 1-2026 .._.._etc_passwd.pdf"_s;
}

void TestReceiptPdf::fileName() {
    QFETCH(QString, number);
    QFETCH(QString, year);
    QFETCH(QString, tenant);
    QFETCH(QString, expected);
    QCOMPARE(ReceiptPdfFileName(number, year, tenant), expected);
}

void TestReceiptPdf::fileNameFromTheCard() {
    ReceiptCardTexts card = SampleCard();
    QCOMPARE(ReceiptPdfFileName(card, 2025), u"Ricevuta 12-2026 Rossi Mario.pdf"_s);
    card[u"txtData"_s] = QString();
    QCOMPARE(ReceiptPdfFileName(card, 2025), u"Ricevuta 12-2025 Rossi Mario.pdf"_s);
    // A name too long for the disk is cut in the tenant's part, never inside a character.
    card[u"txtCognomeCon01"_s] = QString(200, u'è');
    const QString name = ReceiptPdfFileName(card, 2025);
    QVERIFY(name.toUtf8().size() <= 255);
    QVERIFY(name.startsWith(u"Ricevuta 12-2025 èèè"_s));
    QVERIFY(name.endsWith(u"è.pdf"_s));
    QFile file(path(name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

void TestReceiptPdf::replacesAnExistingFileWhole() {
    const QString file = path(u"Ricevute PDF/Ricevuta 12-2026 Rossi Mario.pdf"_s);
    QVERIFY(WriteReceiptPdf(SampleCard(), ReceiptFormat::Large, DefaultLogo(), file));
    ReceiptCardTexts card = SampleCard();
    card[u"txtNote"_s] = u"Seconda stesura"_s;
    QVERIFY(WriteReceiptPdf(card, ReceiptFormat::Large, DefaultLogo(), file));
    QVERIFY(Joined(ReadPdfWords(file)).contains(u"Seconda stesura"_s));
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(file).fileName()});
}

void TestReceiptPdf::failuresLeaveNoFile_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder not writable") << false << u"non consente di scrivere"_s;
    QTest::newRow("disk full") << true << u"spazio sul disco non è sufficiente"_s;
}

// A folder that takes no file, or a disk that fills up half-way, leaves the folder as it was,
// an earlier file of the same name included, and says why with the file's place.
void TestReceiptPdf::failuresLeaveNoFile() {
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    const QString folder = path(u"Ricevute PDF"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(u"Ricevuta 12-2026 Rossi Mario.pdf"_s);
    WriteFile(file, "earlier");
    const auto before = Snapshot(folder);
    QString error;
    bool written = true;
    if (fullDisk) {
        DiskFullAfter limit(4096);
        written = WriteReceiptPdf(SampleCard(), ReceiptFormat::Large, DefaultLogo(), file, &error);
    } else {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        WithoutPermissionOverrides asUser;
        written = WriteReceiptPdf(SampleCard(), ReceiptFormat::Large, DefaultLogo(), file, &error);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QVERIFY(!written);
    QVERIFY2(error.startsWith(u"Impossibile scrivere il file PDF:\n"_s + file), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(Snapshot(folder), before);
}

QTEST_MAIN(TestReceiptPdf)
#include "tst_receiptpdf.moc"
