/*
 * Follows the F24 ELIDE form from card values to paper: values become memo texts, memos get their
 * place on each page, and the finished report is written to PDF and read back word by word to see
 * where the words landed. Layout is computed in page pixels and PDF words are measured in points,
 * so the helpers convert between the two. A report has to be filled before ExportReport() prepares
 * and writes it. The window tests queue their clicks before the blocking open call, while scripted
 * dialogs answer questions and send printing to a file.
 */
#include "f24/f24formdrawing.h"
#include "f24/f24formtemplate.h"
#include "f24/f24printwindows.h"
#include "platform/launcher.h"
#include "platform/report.h"
#include "platform/reportrenderer.h"

#include "support/pdfwords.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <functional>

using namespace tavoredo;

namespace {

// Page pixels are 96 to the inch and PDF points 72, so 72 / 96 = 0.75. The A4 width of 793.70 px
// becomes 595.3 pt.
constexpr double kPxToPt = 0.75;

// Decodes the literals as UTF-8, which keeps the expectation tables short.
QStringList Strings(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* text : texts)
        out << QString::fromUtf8(text);
    return out;
}

// A filled-in card for a lease: the landlord pays the yearly registration tax and the stamp
// duty of a registered contract.
F24CardTexts SampleCard() {
    // Several tests search the PDF for these values, so changing one means changing its
    // expectations. ROSSI must appear once per page, MILANO and 1234 serve to measure type sizes,
    // and the second amount of 0,00 covers a line whose euros and cents are zero.
    return {
        {QStringLiteral("txtDelegato"), QStringLiteral("BANCA POPOLARE DI SONDRIO")},
        {QStringLiteral("txtAgenzia"), QStringLiteral("FILIALE DI MORBEGNO")},
        {QStringLiteral("txtProvAg"), QStringLiteral("SO")},
        {QStringLiteral("txtCodFiscCont"), QStringLiteral("RSSMRA70A41F205Z")},
        {QStringLiteral("txtCognomeCont"), QStringLiteral("ROSSI")},
        {QStringLiteral("txtNomeCont"), QStringLiteral("MARIA")},
        {QStringLiteral("txtDataNasc"), QStringLiteral("01/01/1970")},
        {QStringLiteral("txtSesso"), QStringLiteral("F")},
        {QStringLiteral("txtComuneNasc"), QStringLiteral("MILANO")},
        {QStringLiteral("txtProvNasc"), QStringLiteral("MI")},
        {QStringLiteral("txtComuneDom"), QStringLiteral("SONDRIO")},
        {QStringLiteral("txtProvDom"), QStringLiteral("SO")},
        {QStringLiteral("txtViaDom"), QStringLiteral("VIA STELVIO 12")},
        {QStringLiteral("txtCodFiscCoob"), QStringLiteral("BNCLGU85M10I829K")},
        {QStringLiteral("txtIdentificativo"), QStringLiteral("63")},
        {QStringLiteral("txtTipo01"), QStringLiteral("F")},
        {QStringLiteral("txtElementi01"), QStringLiteral("TJR14T001103000SJ")},
        {QStringLiteral("txtCodice01"), QStringLiteral("1501")},
        {QStringLiteral("txtAnnoRif01"), QStringLiteral("2015")},
        {QStringLiteral("txtImporto01"), QStringLiteral("1234,56")},
        {QStringLiteral("txtTipo02"), QStringLiteral("F")},
        {QStringLiteral("txtElementi02"), QStringLiteral("TJR14T001103000SJ")},
        {QStringLiteral("txtCodice02"), QStringLiteral("1505")},
        {QStringLiteral("txtAnnoRif02"), QStringLiteral("2015")},
        {QStringLiteral("txtImporto02"), QStringLiteral("0,00")},
        {QStringLiteral("txtData"), QStringLiteral("1/2/2015")},
        {QStringLiteral("txtTotale"), QStringLiteral("1234,56")},
    };
}

// Returns the first memo of that name on the page, or null. The name must carry the page's suffix,
// as in txtDelegatoY on the third page. The pointer leads into the report and is good only while
// the report lives and its items stay as they are.
const ReportMemo* FindMemo(const Report& report, int page, const QString& name) {
    for (const ReportItem& item : report.page(page).items) {
        if (const auto* memo = std::get_if<ReportMemo>(&item); memo && memo->name == name)
            return memo;
    }
    return nullptr;
}

// A page's items may be of other kinds than memos; get_if gives null for those and they are
// skipped. The order of the page is kept, and the pointers lead into the report.
QList<const ReportMemo*> Memos(const Report& report, int page) {
    QList<const ReportMemo*> out;
    for (const ReportItem& item : report.page(page).items) {
        if (const auto* memo = std::get_if<ReportMemo>(&item))
            out << memo;
    }
    return out;
}

// Strips the letter that marks the second and third copy, so txtCodFiscCont06X and
// txtCodFiscCont06Y both become txtCodFiscCont06, the name the form cells go by. This works as
// long as no memo's own name ends in a capital X or Y.
QString BaseName(const QString& name) {
    return name.endsWith(u'X') || name.endsWith(u'Y') ? name.chopped(1) : name;
}

// Decides whether PrintArea() reserves room for descenders. The codice memos are left out on
// purpose, as a code can hold letters, for example A135. The prefix txtCent covers the cents of
// both amounts and of the total.
bool HoldsDigitsOnly(const QString& base) {
    return base.startsWith(u"txtDataNasc") || base.startsWith(u"txtData") ||
           base.startsWith(u"txtCent") || base.startsWith(u"txtAnnoRif") ||
           base.startsWith(u"txtImporto") || base == u"txtTotale";
}

// The widest text a centred box takes: four characters in codice and anno, one elsewhere.
QString WidestText(const QString& base) {
    if (base.startsWith(u"txtAnnoRif"))
        return QStringLiteral("0000");
    if (base.startsWith(u"txtCodice"))
        return QStringLiteral("WWWW");
    return HoldsDigitsOnly(base) ? QStringLiteral("0") : QStringLiteral("W");
}

// Declared ahead because PrintArea() needs it to discount trailing blanks.
double BlankWidth(double pointSize);

// Where a memo's text can leave ink, as the engine lays it out: from the cap height above the
// baseline to the descenders below it (none for digits); across the whole inner width of a
// left- or right-aligned memo, less the blanks its text ends with at a right edge, across the
// widest text it takes for a centred one.
QRectF PrintArea(const ReportMemo& memo) {
    // Metrics are taken at 1000 px and scaled down, so that rounding at small sizes doesn't enter
    // the result. For 8 pt type, fontPx is 10.67 and the scale 0.01067.
    QFont font(memo.fontFamily);
    font.setPixelSize(1000);
    const QFontMetricsF metrics(font);
    const double scale = memo.fontPx / 1000.0;
    const QString base = BaseName(memo.name);
    // The ascent comes from the renderer's own line metrics, so the baseline computed here is the
    // one the renderer uses, not one guessed from the font.
    const double baseline =
        memo.rect.top() + memo.paddingY + ReportRenderer::lineMetrics(memo).ascent;
    const double top = baseline - metrics.capHeight() * scale;
    const double bottom = baseline + (HoldsDigitsOnly(base) ? 0.0 : metrics.descent() * scale);
    double left = memo.rect.left() + memo.paddingX;
    double right = memo.rect.right() - memo.paddingX;
    // Blanks leave no ink, so the right edge moves in by one blank for each at the end of the
    // text. "        1234 " on the PDF page gives up one blank; the same amount on the copies
    // gives up none.
    if (memo.alignment & Qt::AlignRight) {
        for (qsizetype i = memo.text.size() - 1; i >= 0 && memo.text.at(i) == u' '; --i)
            right -= BlankWidth(memo.fontPx * kPxToPt);
    }
    // Centred text is judged by its widest possible content around the memo's middle, not by the
    // memo's width, so the memo may be wider than its box as long as the ink would stay inside.
    if (memo.alignment & Qt::AlignHCenter) {
        const double half = metrics.horizontalAdvance(WidestText(base)) * scale / 2;
        left = memo.rect.center().x() - half;
        right = memo.rect.center().x() + half;
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The words of a page whose centre lies in a rectangle of page pixels, left to right.
QString WordsIn(const PdfText& pdf, int page, const QRectF& px) {
    // A word belongs to the rectangle when its centre does, so one that merely reaches in from a
    // neighbouring box isn't counted. The result is empty when nothing is found. Words are ordered
    // by their left edge alone, so the rectangle should cover a single line of text.
    const QRectF pt(px.topLeft() * kPxToPt, px.size() * kPxToPt);
    QList<const PdfWord*> found;
    for (const PdfWord& word : pdf.words) {
        const QPointF centre((word.xMin + word.xMax) / 2, (word.yMin + word.yMax) / 2);
        if (word.page == page && pt.contains(centre))
            found << &word;
    }
    std::sort(found.begin(), found.end(),
              [](const PdfWord* a, const PdfWord* b) { return a->xMin < b->xMin; });
    QStringList texts;
    for (const PdfWord* word : found)
        texts << word->text;
    return texts.join(u' ');
}

// Like WordsIn(), but returns the word itself so that its edges can be measured. The first hit in
// the order of the PDF wins, null means no word there, and the pointer leads into the given
// PdfText.
const PdfWord* WordIn(const PdfText& pdf, int page, const QRectF& px) {
    const QRectF pt(px.topLeft() * kPxToPt, px.size() * kPxToPt);
    for (const PdfWord& word : pdf.words) {
        const QPointF centre((word.xMin + word.xMax) / 2, (word.yMin + word.yMax) / 2);
        if (word.page == page && pt.contains(centre))
            return &word;
    }
    return nullptr;
}

// Cells are listed without a page suffix, and the three copies share one set; the PDF page has its
// own. An unknown name gives a null rectangle, which contains no point, so a search in it finds no
// words.
QRectF CellOf(const QString& memo, bool pdfPage) {
    for (const F24FormCell& cell : F24FormCells(pdfPage)) {
        if (cell.memo == memo)
            return cell.rect;
    }
    return {};
}

// Takes points and returns page pixels. At 8 pt the type is 8 * 4 / 3 = 10.67 px, and with Arial's
// blank of about 0.278 em the result is just under 3 px.
double BlankWidth(double pointSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(1000);
    return QFontMetricsF(font).horizontalAdvance(u' ') * (pointSize * 4.0 / 3) / 1000;
}

// The two cent digits, read back as one word or two: the first digit must lie in the first
// cent cell and the second in the second, on either side of the tick between them. The PDF
// page is allowed the quarter pixel of its own shifts.
void VerifyCents(const PdfText& pdf, int page, const QString& prefix, const QString& digits,
                 bool pdfPage) {
    const double slack = pdfPage ? 0.25 : 0.0;
    // Widened to the left and right only; a shift of the text up or down gets no extra room here.
    const QRectF first =
        CellOf(prefix + QStringLiteral("01"), pdfPage).adjusted(-slack, 0, slack, 0);
    const QRectF second =
        CellOf(prefix + QStringLiteral("02"), pdfPage).adjusted(-slack, 0, slack, 0);
    // Removing the blank makes "56" and "5 6" equal, so it doesn't matter whether the reader
    // joined the digits. It also settles that a word was found before the code below uses one.
    QCOMPARE(WordsIn(pdf, page, first.united(second)).remove(u' '), digits);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(1000);
    // The width of one digit in points, for the 8 pt type of the amounts. The factors 4 / 3 and
    // kPxToPt cancel out, leaving 8 / 1000 of the width measured at 1000 px.
    const double digit =
        QFontMetricsF(font).horizontalAdvance(u'0') * (8 * 4.0 / 3) / 1000 * kPxToPt;
    double firstStart = 0, secondEnd = 0;
    // A joined word gives the outer edges of the pair, its start and its end. When the digits come
    // as two words, the same two edges are taken from the word in each cell.
    if (const PdfWord* both = WordIn(pdf, page, first.united(second)); both->text.size() == 2) {
        firstStart = both->xMin;
        secondEnd = both->xMax;
    } else {
        firstStart = WordIn(pdf, page, first)->xMin;
        secondEnd = WordIn(pdf, page, second)->xMax;
    }
    // Only the outer edges are known, so the inner ones are worked out: the first digit ends one
    // digit width after its start, and the second begins one digit width before its end. Both
    // digits must lie wholly inside their own cells.
    QVERIFY2(firstStart >= first.left() * kPxToPt && firstStart + digit <= first.right() * kPxToPt,
             qPrintable(QStringLiteral("%1 starts at %2").arg(prefix).arg(firstStart)));
    QVERIFY2(secondEnd - digit >= second.left() * kPxToPt && secondEnd <= second.right() * kPxToPt,
             qPrintable(QStringLiteral("%1 ends at %2").arg(prefix).arg(secondEnd)));
}

// pdftotext gives each word the height of its font's ascent plus descent as the PDF states them,
// which Qt takes from the face's horizontal header: the size a word is set at is that height over
// this.
double HeightPerPoint(const QFont& font) {
    // Reads ascender and descender from bytes 4 to 7 of the hhea table, big-endian and signed. The
    // descender is usually negative, so subtracting it adds its depth. With 1854, -434 and 2048
    // units per em the result is 2288 / 2048 = 1.117, and a word of 10 pt type is 11.17 pt high. A
    // font without a usable table yields 1.0, which leaves the height as it is.
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray hhea = raw.fontTable("hhea");
    if (hhea.size() < 8 || raw.unitsPerEm() <= 0)
        return 1.0;
    const auto ascender = qFromBigEndian<qint16>(hhea.constData() + 4);
    const auto descender = qFromBigEndian<qint16>(hhea.constData() + 6);
    return (ascender - descender) / raw.unitsPerEm();
}

// Prepares the report and writes it, so callers must have filled it by then. Returns the path on
// success and an empty string on failure, which callers test with isEmpty(). Title and subject
// carry the same text; pdfPageReadBack() checks both.
QString ExportReport(Report& report, const QString& path) {
    report.prepare();
    if (!report.exportPdf(path, QStringLiteral("Modello F24 ELIDE"),
                          QStringLiteral("Modello F24 ELIDE")))
        return {};
    return path;
}

// Runs `act` on the modal window as soon as it shows, while `open` blocks in its exec().
void WhenModal(std::function<void(QWidget*)> act) {
    // Must be called before the window is opened, since the opening call returns only once the
    // window has closed. The timer fires in the window's own event loop and QTRY_VERIFY waits
    // until a modal window is active. The lambda copies act, but whatever act captures by
    // reference has to live until the opening call returns.
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        act(QApplication::activeModalWidget());
    });
}

} // namespace

// The slots share one temporary folder for the whole run, so each test writes its PDF under a name
// of its own.
class TestF24Form : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every slot and every data row. The exported PDF is deleted so that a test which
    // expects no file isn't misled by one left over from an earlier test. The opener records
    // targets and starts no program.
    void init() {
        QVERIFY(folder_.isValid());
        context_.programFolder = folder_.path();
        opened_.clear();
        QFile::remove(context_.filePath(QStringLiteral("Modello_F24_ELIDE.pdf")));
        TMisc::setOpener([this](const QString& target) { opened_ << target; });
    }
    // The opener holds a pointer to this object and mustn't stay installed after the test.
    void cleanup() { TMisc::setOpener({}); }

    void memoTexts_data();
    void memoTexts();
    void pageLayouts_data();
    void pageLayouts();
    void reportObjects();
    void memosPrintInsideTheBoxes_data();
    void memosPrintInsideTheBoxes();
    void pdfPageReadBack();
    void threeCopiesReadBack();
    void typeSizesAsStated();
    void textCopiesAsWritten();
    void captionsWhereTheModelHasThem();
    void valuesKeepTheirPlaceInTheBoxes();
    void windowLook_data();
    void windowLook();
    void pdfWindowYesOpensTheFile();
    void pdfWindowNoStaysOpen();
    void printWindowPrintsThreePages();
    void printFailureKeepsTheWindowOpen();
    void printAndPreviewCancelled_data();
    void printAndPreviewCancelled();
    void renderScreenshots();

private:
    QTemporaryDir folder_;
    AppContext context_;
    QStringList opened_;
};

// Each row sets a single field and lists some of the memos it is spread over, for the printed
// copies or for the PDF page.
void TestF24Form::memoTexts_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QStringList>("memos"); // name=text, in the order checked

    // The euros are set right in twelve characters, so 1234 gets eight blanks in front. The comma
    // goes into no memo, and each digit of the cents has a memo of its own.
    QTest::newRow("amount") << "txtImporto01"
                            << "1234,56" << false
                            << Strings(
                                   {"txtImporto01=        1234", "txtCentA_01=5", "txtCentA_02=6"});
    // The PDF page adds one blank after the euros, which makes thirteen characters. It keeps the
    // digits off the right edge of the memo, and PrintArea() and pdfPageReadBack() both reckon
    // with it.
    QTest::newRow("amount on the PDF page")
        << "txtImporto02"
        << "1234,56" << true
        << Strings({"txtImporto02=        1234 ", "txtCentB_01=5", "txtCentB_02=6"});
    QTest::newRow("zero total") << "txtTotale"
                                << "0,00" << false
                                << Strings({"txtTotale=           0", "txtCentTot_01=0",
                                            "txtCentTot_02=0"});
    // Twelve euro digits, a comma and two cents make fifteen characters. The euros fill the memo
    // exactly, with no padding left.
    QTest::newRow("fifteen-character amount keeps twelve")
        << "txtTotale"
        << "123456789012,34" << false
        << Strings({"txtTotale=123456789012", "txtCentTot_01=3", "txtCentTot_02=4"});
    // An empty value still yields all its memos, filled with blanks, so text left from an earlier
    // filling would be overwritten.
    QTest::newRow("empty amount")
        << "txtImporto01"
        << "" << false << Strings({"txtImporto01=            ", "txtCentA_01= ", "txtCentA_02= "});
    // Eleven digits fill boxes 1 to 11, and boxes 12 to 16 hold a blank each. The leading zero
    // stays in the first box.
    QTest::newRow("partita IVA in the codice fiscale boxes")
        << "txtCodFiscCont"
        << "01234567890" << false
        << Strings({"txtCodFiscCont01=0", "txtCodFiscCont11=0",
                    "txtCodFiscCont12= ", "txtCodFiscCont16= "});
    // The value is trimmed before it is spread over the boxes; otherwise the two blanks in front
    // would push B into the third box.
    QTest::newRow("codice fiscale, trimmed")
        << "txtCodFiscCoob"
        << "  BNCLGU85M10I829K " << false
        << Strings({"txtCodFiscCoob01=B", "txtCodFiscCoob09=M", "txtCodFiscCoob16=K"});
    // Both date rows fit boxes that take characters 1, 2, 4, 5 and 7 to 10 of the text. For
    // 05/03/1970 that skips the slashes and gives 05031970. For 1/2/2015 it gives 1, /, /, 2, 1,
    // 5, and the last two boxes stay blank because the text ends after eight characters.
    QTest::newRow("short date keeps its slashes")
        << "txtData"
        << "1/2/2015" << false
        << Strings({"txtData01=1", "txtData02=/", "txtData03=/", "txtData04=2", "txtData05=1",
                    "txtData06=5", "txtData07= ", "txtData08= "});
    QTest::newRow("date without slashes")
        << "txtDataNasc"
        << "05/03/1970" << false
        << Strings({"txtDataNasc01=0", "txtDataNasc02=5", "txtDataNasc03=0", "txtDataNasc04=3",
                    "txtDataNasc05=1", "txtDataNasc06=9", "txtDataNasc07=7", "txtDataNasc08=0"});
    // The memo has seventeen boxes. A code of sixteen characters leaves the last one blank, while
    // the sample card's code fills them all.
    QTest::newRow("sixteen-character contract code")
        << "txtElementi02"
        << "TJR14T001103000S" << false
        << Strings({"txtElementiB_01=T", "txtElementiB_16=S", "txtElementiB_17= "});
    QTest::newRow("one-letter province")
        << "txtProvNasc"
        << "R" << false << Strings({"txtProvNasc01=R", "txtProvNasc02= "});
    // Tabs, carriage returns and line feeds at the ends go as well as blanks.
    QTest::newRow("whole memo trimmed of controls") << "txtViaDom"
                                                    << "\t VIA ROMA 1 \r\n"
                                                    << false << Strings({"txtViaDom=VIA ROMA 1"});
    // Only the ends are trimmed; the two blanks inside the name stay two.
    QTest::newRow("inner blanks kept")
        << "txtCognomeCont"
        << " DE  LUCA" << true << Strings({"txtCognomeCont=DE  LUCA"});
    QTest::newRow("code printed whole") << "txtCodice01"
                                        << "A135" << false << Strings({"txtCodice01=A135"});
}

// Builds the texts of a card holding this one field. Presence is checked first, since value()
// returns an empty string for a missing name and would hide the real cause. Name and text are
// compared together, so a failure says which memo is wrong.
void TestF24Form::memoTexts() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, pdf);
    QFETCH(QStringList, memos);
    const QHash<QString, QString> texts = F24MemoTexts({{field, value}}, pdf);
    for (const QString& expected : memos) {
        const QString name = expected.section(u'=', 0, 0);
        QVERIFY2(texts.contains(name), qPrintable(name));
        QCOMPARE(name + u'=' + texts.value(name), expected);
    }
}

// Expected places in page pixels, given as left, top, width and height. The rows pick memos that
// move between copies and memos that stay, because the copies don't shift as a whole.
void TestF24Form::pageLayouts_data() {
    QTest::addColumn<int>("page"); // F24Page
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("rect");

    // The column is an int, so the enum is converted here and turned back in pageLayouts().
    const auto page = [](F24Page p) { return int(p); };
    QTest::newRow("page 1 codice fiscale")
        << page(F24Page::First) << "txtCodFiscCont06" << QRectF(253.23, 142.11, 15.12, 18.14);
    // 253.61 against 253.23 on the first page: the box moves 0.38 px to the right and keeps its
    // size.
    QTest::newRow("page 2 codice fiscale moves")
        << page(F24Page::Second) << "txtCodFiscCont06X" << QRectF(253.61, 142.11, 15.12, 18.14);
    QTest::newRow("page 3 payment line moves")
        << page(F24Page::Third) << "txtImporto02Y" << QRectF(552.19, 434.65, 195.02, 12.09);
    QTest::newRow("page 3 cents move")
        << page(F24Page::Third) << "txtCentB_02Y" << QRectF(757.04, 434.65, 9.83, 12.09);
    QTest::newRow("page 2 co-obligated code stays")
        << page(F24Page::Second) << "txtCodFiscCoob01X" << QRectF(251.34, 270.61, 15.12, 18.14);
    QTest::newRow("page 2 total stays")
        << page(F24Page::Second) << "txtTotaleX" << QRectF(570.71, 929.76, 176.13, 12.09);
    QTest::newRow("page 3 date stays")
        << page(F24Page::Third) << "txtData05Y" << QRectF(117.17, 1021.98, 15.12, 15.87);
    // On the copies this box starts at 251.34, here at 255.12: 3.78 px further right, which is 1
    // mm.
    QTest::newRow("pdf character box")
        << page(F24Page::Pdf) << "txtCodFiscCoob01" << QRectF(255.12, 270.61, 15.12, 18.14);
    QTest::newRow("pdf sex") << page(F24Page::Pdf) << "txtSesso"
                             << QRectF(332.22, 207.87, 15.12, 17.39);
    QTest::newRow("pdf free text moves with the drawing")
        << page(F24Page::Pdf) << "txtComuneNasc" << QRectF(368.74, 207.87, 340.16, 17.39);
    QTest::newRow("pdf code narrower")
        << page(F24Page::Pdf) << "txtAnnoRif02" << QRectF(483.78, 433.13, 53.67, 15.87);
    // A blank and the drawing's shift past the first copy's right edge.
    QTest::newRow("pdf amount") << page(F24Page::Pdf) << "txtImporto01"
                                << QRectF(551.81, 419.53, 200.11, 12.09);
    QTest::newRow("pdf total") << page(F24Page::Pdf) << "txtTotale"
                               << QRectF(574.49, 929.76, 177.44, 12.09);
    QTest::newRow("pdf sixteenth element")
        << page(F24Page::Pdf) << "txtElementiB_16" << QRectF(368.89, 433.13, 15.12, 15.87);
    // 121.33 against 117.17 on the third page is a shift of 4.16 px, not the 3.78 px of the
    // character box above. The places on the PDF page can't be had by adding one offset to those
    // of the copies.
    QTest::newRow("pdf fifth date box")
        << page(F24Page::Pdf) << "txtData05" << QRectF(121.33, 1021.98, 15.12, 15.87);
    QTest::newRow("pdf cents") << page(F24Page::Pdf) << "txtCentA_01"
                               << QRectF(752.13, 419.53, 9.83, 12.09);
    QTest::newRow("pdf first cent of the total")
        << page(F24Page::Pdf) << "txtCentTot_01" << QRectF(752.88, 929.76, 9.83, 12.09);
    // The first cent's memo ends at 752.88 + 9.83 = 762.71, past the start of this one at 761.20.
    // The overlap does no harm to the digits, because it is the centred text that has to stay in
    // its cell, not the memo's rectangle.
    QTest::newRow("pdf second cent of the total")
        << page(F24Page::Pdf) << "txtCentTot_02" << QRectF(761.20, 929.76, 9.83, 12.09);
}

void TestF24Form::pageLayouts() {
    QFETCH(int, page);
    QFETCH(QString, name);
    QFETCH(QRectF, rect);
    const QList<F24Memo> memos = F24PageMemos(F24Page(page));
    // Every page kind has the same number of memos; F24FormCells() and F24MemoTexts() are held to
    // the same count in other tests, so a new memo must be added to all three.
    QCOMPARE(memos.size(), 112);
    const auto it = std::find_if(memos.cbegin(), memos.cend(),
                                 [&name](const F24Memo& m) { return m.name == name; });
    QVERIFY2(it != memos.cend(), qPrintable(name));
    // The expected figures have two decimals, so half a unit of the last decimal is the most that
    // rounding can account for.
    QVERIFY2(qAbs(it->rect.left() - rect.left()) < 0.005 &&
                 qAbs(it->rect.top() - rect.top()) < 0.005 &&
                 qAbs(it->rect.width() - rect.width()) < 0.005 &&
                 qAbs(it->rect.height() - rect.height()) < 0.005,
             qPrintable(QStringLiteral("%1: %2 %3 %4 %5")
                            .arg(name)
                            .arg(it->rect.left())
                            .arg(it->rect.top())
                            .arg(it->rect.width())
                            .arg(it->rect.height())));
}

// Looks at the report as built, without writing a PDF: page counts, paper, background, and the
// type and alignment of the memos. The second half checks what filling does to them.
void TestF24Form::reportObjects() {
    const Report print = F24Report(false);
    QCOMPARE(print.pageCount(), 3);
    const Report pdf = F24Report(true);
    QCOMPARE(pdf.pageCount(), 1);
    for (const Report* report : {&print, &pdf}) {
        for (int page = 0; page < report->pageCount(); ++page) {
            QVERIFY(report->page(page).background);
            QCOMPARE(report->page(page).paperMm, QSizeF(210, 297));
            QCOMPARE(report->page(page).orientation, QPageLayout::Portrait);
            for (const ReportMemo* memo : Memos(*report, page)) {
                QCOMPARE(memo->fontFamily, QStringLiteral("Arial"));
                QCOMPARE(memo->color, QColor(Qt::black));
                // An invalid colour stands for no fill and no frame. The boxes belong to the
                // background drawing, and a fill would cover it.
                QVERIFY(!memo->wordWrap && !memo->fill.isValid() && !memo->frame.isValid());
                // A new report has no text in its memos; FillF24Report() is what puts it there.
                QVERIFY(memo->text.isEmpty());
            }
        }
    }
    // Names carry the page's letter; sizes and alignment as laid out.
    QVERIFY(FindMemo(print, 1, QStringLiteral("txtCentTot_02X")));
    QVERIFY(FindMemo(print, 2, QStringLiteral("txtDelegatoY")));
    // Sizes are stated in points and stored in pixels: 10 pt becomes 13.33 px, 9 pt 12 px and 8 pt
    // 10.67 px.
    QCOMPARE(FindMemo(print, 0, QStringLiteral("txtDelegato"))->fontPx, 10 * 4.0 / 3);
    QCOMPARE(FindMemo(print, 0, QStringLiteral("txtSesso"))->fontPx, 9 * 4.0 / 3);
    QCOMPARE(FindMemo(print, 0, QStringLiteral("txtData01"))->fontPx, 8 * 4.0 / 3);
    QVERIFY(FindMemo(print, 0, QStringLiteral("txtImporto01"))->alignment & Qt::AlignRight);
    QVERIFY(FindMemo(pdf, 0, QStringLiteral("txtCodFiscCont01"))->alignment & Qt::AlignHCenter);

    // An empty card prints nothing.
    const QHash<QString, QString> empty = F24MemoTexts({}, true);
    // A card without fields still gives a text for each memo, so filling a report from it blanks
    // everything.
    QCOMPARE(empty.size(), 112);
    for (const QString& text : empty)
        QVERIFY(text.trimmed().isEmpty());

    // Filling writes every page alike; the PDF page's amounts end in a blank.
    Report filled = F24Report(false);
    FillF24Report(filled, SampleCard(), false);
    // The empty suffix, X and Y name the same memo on the first, second and third copy. Missing
    // one of them would leave a copy partly blank.
    for (const QString& suffix : {QString(), QStringLiteral("X"), QStringLiteral("Y")}) {
        QCOMPARE(filled.memo(QStringLiteral("txtCognomeCont") + suffix).text,
                 QStringLiteral("ROSSI"));
        QCOMPARE(filled.memo(QStringLiteral("txtImporto01") + suffix).text,
                 QStringLiteral("        1234"));
    }
    Report filledPdf = F24Report(true);
    FillF24Report(filledPdf, SampleCard(), true);
    QCOMPARE(filledPdf.memo(QStringLiteral("txtImporto01")).text, QStringLiteral("        1234 "));
}

// The printed copies must fit exactly; the tolerance is in page pixels.
void TestF24Form::memosPrintInsideTheBoxes_data() {
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("first copy") << false << 0 << 0.0;
    QTest::newRow("second copy") << false << 1 << 0.0;
    QTest::newRow("third copy") << false << 2 << 0.0;
    // The PDF page's own shifts leave the total's first cent and the free texts a fifth of a
    // pixel (0.05 mm) apart; no single place of the drawing satisfies both to the last hair.
    QTest::newRow("pdf page") << true << 0 << 0.25;
}

// Compares computed geometry only: PrintArea() says where a memo's text could leave ink, and that
// area must lie inside the cell of the drawing. Nothing is rendered, so a failure here points at
// the layout and not at the PDF output.
void TestF24Form::memosPrintInsideTheBoxes() {
    QFETCH(bool, pdf);
    QFETCH(int, page);
    QFETCH(double, tolerance);
    Report report = F24Report(pdf);
    FillF24Report(report, SampleCard(), pdf); // the PDF page's amounts end in a blank
    const QList<F24FormCell> cells = F24FormCells(pdf);
    QCOMPARE(cells.size(), 112); // one per memo
    int checked = 0;
    for (const ReportMemo* memo : Memos(report, page)) {
        const QString base = BaseName(memo->name);
        const auto cell = std::find_if(cells.cbegin(), cells.cend(),
                                       [&base](const F24FormCell& c) { return c.memo == base; });
        QVERIFY2(cell != cells.cend(), qPrintable(base));
        const QRectF area = PrintArea(*memo);
        // The box grows by the tolerance on all four sides, so on the PDF page ink may reach up to
        // a quarter pixel past any edge.
        const QRectF box = cell->rect.adjusted(-tolerance, -tolerance, tolerance, tolerance);
        QVERIFY2(box.contains(area),
                 qPrintable(QStringLiteral("%1 prints at %2,%3-%4,%5 outside %6,%7-%8,%9")
                                .arg(memo->name)
                                .arg(area.left())
                                .arg(area.top())
                                .arg(area.right())
                                .arg(area.bottom())
                                .arg(cell->rect.left())
                                .arg(cell->rect.top())
                                .arg(cell->rect.right())
                                .arg(cell->rect.bottom())));
        // The memo's own middle lies in its box too.
        QVERIFY2(cell->rect.contains(memo->rect.center()), qPrintable(memo->name));
        ++checked;
    }
    // Without this count, a page with no memos would pass, since the loop would have nothing to
    // check.
    QCOMPARE(checked, 112);
}

// Exports the single PDF page and compares what a PDF reader finds in it with the texts and places
// the report was given. This covers the rendering that memosPrintInsideTheBoxes() leaves out.
void TestF24Form::pdfPageReadBack() {
    Report report = F24Report(true);
    FillF24Report(report, SampleCard(), true);
    const QString path = ExportReport(report, folder_.filePath(QStringLiteral("page.pdf")));
    QVERIFY(!path.isEmpty());
    const PdfText pdf = ReadPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    const QMap<QString, QString> info = ReadPdfInfo(path);
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Modello F24 ELIDE"));
    QCOMPARE(info.value(QStringLiteral("Subject")), QStringLiteral("Modello F24 ELIDE"));

    // Every memo prints its text, trimmed, where it lies; the two cents of an amount stand so
    // close that they read back as one word, checked below.
    const QHash<QString, QString> texts = F24MemoTexts(SampleCard(), true);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (it.key().startsWith(u"txtCent"))
            continue;
        const ReportMemo* memo = FindMemo(report, 0, it.key());
        QVERIFY(memo);
        // WordsIn() joins words with single blanks, so the expected text is simplified the same
        // way: "        1234 " becomes "1234". A memo of blanks becomes an empty string, which
        // requires that no word has its centre in that area.
        QCOMPARE(WordsIn(pdf, 0, PrintArea(*memo)), it.value().simplified());
    }

    // 1234 stands right-aligned one blank before the decimal boxes, 5 and 6 in them.
    const PdfWord* euros = WordIn(pdf, 0, CellOf(QStringLiteral("txtImporto01"), true));
    QVERIFY(euros);
    QCOMPARE(euros->text, QStringLiteral("1234"));
    // The memo ends at 551.81 + 200.11 = 751.92 px. Less the 2.0 px inset and a blank of about
    // 2.96 px that is 746.96 px, or about 560.2 pt, and the last digit must end within 0.3 pt of
    // it.
    const double memoRight =
        (FindMemo(report, 0, QStringLiteral("txtImporto01"))->rect.right() - 2.0 - BlankWidth(8)) *
        kPxToPt;
    QVERIFY2(qAbs(euros->xMax - memoRight) < 0.3, qPrintable(QString::number(euros->xMax)));
    VerifyCents(pdf, 0, QStringLiteral("txtCentA_"), QStringLiteral("56"), true);
    VerifyCents(pdf, 0, QStringLiteral("txtCentTot_"), QStringLiteral("56"), true);
    // "0,00" prints 0 and two zeros.
    QCOMPARE(WordsIn(pdf, 0, CellOf(QStringLiteral("txtImporto02"), true)), QStringLiteral("0"));
    VerifyCents(pdf, 0, QStringLiteral("txtCentB_"), QStringLiteral("00"), true);
    // The date 1/2/2015 fills the boxes with 1, /, /, 2, 1, 5 and two blanks.
    QStringList dateBoxes;
    // The number is padded to two digits to match the memo names, so k = 1 asks for txtData01.
    for (int k = 1; k <= 8; ++k)
        dateBoxes << WordsIn(
            pdf, 0, CellOf(QStringLiteral("txtData%1").arg(k, 2, 10, QLatin1Char('0')), true));
    QCOMPARE(dateBoxes, Strings({"1", "/", "/", "2", "1", "5", "", ""}));
    // No copy line on the PDF page.
    QVERIFY(!pdf.allWords().contains(QStringLiteral("COPIA")));
}

// Prints the three copies with an 11-digit code in place of the sample's sixteen characters, and
// checks both what they share and what sets the first one apart.
void TestF24Form::threeCopiesReadBack() {
    F24CardTexts card = SampleCard();
    // insert() replaces the value under an existing key, so the rest of the sample card stays as
    // it was.
    card.insert(QStringLiteral("txtCodFiscCont"), QStringLiteral("01234567890"));
    Report report = F24Report(false);
    FillF24Report(report, card, false);
    const QString path = ExportReport(report, folder_.filePath(QStringLiteral("copies.pdf")));
    QVERIFY(!path.isEmpty());
    const PdfText pdf = ReadPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 3);

    const QStringList copyLines = {
        QStringLiteral("1ª COPIA PER LA BANCA/POSTE/AGENTE DELLA RISCOSSIONE"),
        QStringLiteral("2ª COPIA PER LA BANCA/POSTE/AGENTE DELLA RISCOSSIONE"),
        QStringLiteral("COPIA PER IL SOGGETTO CHE EFFETTUA IL VERSAMENTO")};
    const QString suffixes[] = {QString(), QStringLiteral("X"), QStringLiteral("Y")};
    // The page index picks the copy line as well as the memo suffix. The strip searched for the
    // copy line spans the full A4 width of 793.70 px, so it holds the line wherever centring puts
    // it.
    for (int page = 0; page < 3; ++page) {
        // The copy line, centred under the form.
        QCOMPARE(WordsIn(pdf, page, QRectF(0, 1085, 793.70, 25)), copyLines.at(page));
        // The first copy alone carries the FIRMA title and the Autorizzo addebito text.
        QCOMPARE(pdf.find(QStringLiteral("FIRMA"), page) != nullptr, page == 0);
        QCOMPARE(pdf.find(QStringLiteral("Autorizzo"), page) != nullptr, page == 0);
        // An 11-digit code fills the first eleven boxes and leaves five blank.
        QString boxes;
        for (int k = 1; k <= 16; ++k) {
            const ReportMemo* memo =
                FindMemo(report, page,
                         QStringLiteral("txtCodFiscCont%1").arg(k, 2, 10, QLatin1Char('0')) +
                             suffixes[page]);
            const QString word = WordsIn(pdf, page, memo->rect);
            // An underscore marks an empty box. Without it the blanks would vanish when the boxes
            // are joined, and a code shifted by one box would look the same.
            boxes += word.isEmpty() ? QStringLiteral("_") : word;
        }
        QCOMPARE(boxes, QStringLiteral("01234567890_____"));
        // The cell goes by the name without a suffix, because the drawing's boxes lie in the same
        // place on all three copies.
        QCOMPARE(WordsIn(pdf, page, CellOf(QStringLiteral("txtImporto01"), false)),
                 QStringLiteral("1234"));
        VerifyCents(pdf, page, QStringLiteral("txtCentA_"), QStringLiteral("56"), false);
        VerifyCents(pdf, page, QStringLiteral("txtCentTot_"), QStringLiteral("56"), false);
        QCOMPARE(
            WordsIn(pdf, page,
                    FindMemo(report, page, QStringLiteral("txtViaDom") + suffixes[page])->rect),
            QStringLiteral("VIA STELVIO 12"));
    }
}

// Works back from the height of a word in the PDF to the size it was set at, once for each kind of
// type on the form: card values, captions, headings and the logo.
void TestF24Form::typeSizesAsStated() {
    Report report = F24Report(true);
    FillF24Report(report, SampleCard(), true);
    const QString path = ExportReport(report, folder_.filePath(QStringLiteral("sizes.pdf")));
    QVERIFY(!path.isEmpty());
    const PdfText pdf = ReadPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    struct Case {
        const char* word;
        const char* family;
        QFont::Weight weight;
        double size;
    };
    // The family and weight must be those the word is really set in, as the height is divided by
    // that font's own proportions. A different font with other metrics would give a wrong size.
    const Case cases[] = {
        {"ROSSI", "Arial", QFont::Normal, 10}, // the card's values
        {"MILANO", "Arial", QFont::Normal, 9},
        {"1234", "Arial", QFont::Normal, 8},
        {"nome", "URW Gothic", QFont::Normal, 6.5}, // box captions
        {"giorno", "URW Gothic", QFont::Normal, 5},
        {"genitore,", "URW Gothic", QFont::DemiBold, 7.5}, // the co-obligated party's row
        {"UNIFICATO", "URW Gothic", QFont::DemiBold, 12},
        {"genzia", "Liberation Mono", QFont::Bold, 12.26}, // the agency's logo
        {"ntrate", "Liberation Mono", QFont::Bold, 15.09},
    };
    for (const Case& c : cases) {
        const PdfWord* word = pdf.find(QString::fromUtf8(c.word));
        QVERIFY2(word, c.word);
        QFont font(QString::fromUtf8(c.family));
        font.setWeight(c.weight);
        // An Arial word 11.17 pt high, divided by 1.117, comes out at 10 pt.
        const double size = (word->yMax - word->yMin) / HeightPerPoint(font);
        QVERIFY2(qAbs(size - c.size) < 0.01,
                 qPrintable(QStringLiteral("%1 at %2 pt").arg(word->text).arg(size)));
    }
}

// The captions' "fi" and "ffi" were ligatures and every blank read back as a tab.
void TestF24Form::textCopiesAsWritten() {
    Report report = F24Report(true);
    FillF24Report(report, SampleCard(), true);
    const QString path = ExportReport(report, folder_.filePath(QStringLiteral("text.pdf")));
    QVERIFY(!path.isEmpty());
    // An empty string means that no fault was found; otherwise the text appears in the failure
    // message.
    QCOMPARE(PlainTextFault(path), QString());
    const PdfText pdf = ReadPdfWords(path);
    for (const char* word : {"identificativi", "identificativo", "ufficio", "STELVIO"})
        QVERIFY2(pdf.find(QString::fromUtf8(word)), word);
}

// Captions span the model's own x range, wherever the face standing in for Futura ends up.
void TestF24Form::captionsWhereTheModelHasThem() {
    for (const bool pdfPage : {false, true}) {
        // The report is exported without a card, so no card value can end up among the words of a
        // caption.
        Report report = F24Report(pdfPage);
        const QString path =
            ExportReport(report, folder_.filePath(pdfPage ? QStringLiteral("c1.pdf")
                                                          : QStringLiteral("c3.pdf")));
        QVERIFY(!path.isEmpty());
        const PdfText pdf = ReadPdfWords(path);
        // The expected positions are measured on the model, while the drawing is moved on the page
        // by this offset. It is added when searching for words and taken off again before
        // comparing.
        const double offset = F24FormOffset(pdfPage).x() * kPxToPt;
        struct Case {
            const char* first;
            const char* last;
            double x0, x1, baseline; // points on the model
        };
        // x range and baseline are points on the model. EURO is a caption of one word, so its
        // first and last word are the same.
        const Case cases[] = {
            {"codice", "identificativo", 480.99, 535.04, 211.9},
            {"EURO", "EURO", 385.23, 408.39, 704.8},
        };
        for (const Case& c : cases) {
            // The caption's words on its line, left to right.
            QList<const PdfWord*> line;
            for (const PdfWord& w : pdf.words) {
                // The bottom of a word's box lies below its baseline, so words are accepted whose
                // yMax is up to 4 pt below the caption's baseline. Sideways the search reaches 5
                // pt past the expected range, so a caption that is slightly off is still found and
                // then reported with its real span.
                if (w.page == 0 && qAbs(w.yMax - 2 - c.baseline) < 2 &&
                    w.xMin > offset + c.x0 - 5 && w.xMax < offset + c.x1 + 5)
                    line << &w;
            }
            QVERIFY2(!line.isEmpty(), c.first);
            // The words are in the order the PDF gives them, so the first and last entries are the
            // ends of the caption only if the reader lists a line from left to right.
            QCOMPARE(line.first()->text, QString::fromUtf8(c.first));
            QCOMPARE(line.last()->text, QString::fromUtf8(c.last));
            const double x0 = line.first()->xMin - offset;
            const double x1 = line.last()->xMax - offset;
            QVERIFY2(qAbs(x0 - c.x0) < 0.25 && qAbs(x1 - c.x1) < 0.25,
                     qPrintable(QStringLiteral("%1 spans %2 - %3")
                                    .arg(QString::fromUtf8(c.first))
                                    .arg(x0)
                                    .arg(x1)));
        }
    }
}

// On every page the euros end less than 1 pt before the printed comma, and the free texts stand
// as far inside their white boxes as on the first copy.
void TestF24Form::valuesKeepTheirPlaceInTheBoxes() {
    // Set on the first page of the first round and used as the measure for all pages after it. The
    // copies therefore have to come before the PDF page in the loop below.
    double firstCopyMargin = 0;
    for (const bool pdfPage : {false, true}) {
        Report report = F24Report(pdfPage);
        FillF24Report(report, SampleCard(), pdfPage);
        const QString path =
            ExportReport(report, folder_.filePath(pdfPage ? QStringLiteral("v1.pdf")
                                                          : QStringLiteral("v3.pdf")));
        QVERIFY(!path.isEmpty());
        const PdfText pdf = ReadPdfWords(path);
        QCOMPARE(pdf.pages.size(), pdfPage ? 1 : 3);
        const double offset = F24FormOffset(pdfPage).x() * kPxToPt;
        for (int page = 0; page < pdf.pages.size(); ++page) {
            for (const char* amount : {"txtImporto01", "txtTotale"}) {
                const PdfWord* euros =
                    WordIn(pdf, page, CellOf(QString::fromUtf8(amount), pdfPage));
                QVERIFY2(euros && euros->text == u"1234", amount);
                // Looks for a comma on the same line, which means overlapping the euros in height,
                // and to the right of where they start. The comma belongs to the form, not to the
                // card's value, so the gap shows how well the value fits the drawing. If several
                // qualify, the last one counts.
                const PdfWord* comma = nullptr;
                for (const PdfWord& w : pdf.words) {
                    if (w.page == page && w.text == u"," && w.yMin < euros->yMax &&
                        w.yMax > euros->yMin && w.xMin > euros->xMin)
                        comma = &w;
                }
                QVERIFY2(comma, amount);
                const double gap = comma->xMin - euros->xMax;
                // A negative gap would mean that the digits run into the comma.
                QVERIFY2(gap >= 0 && gap <= 1.0,
                         qPrintable(QStringLiteral("%1 page %2: %3 pt before the comma")
                                        .arg(QString::fromUtf8(amount))
                                        .arg(page + 1)
                                        .arg(gap)));
            }
            // The white box of cognome starts at x 115.42 on the model.
            const PdfWord* name = pdf.find(QStringLiteral("ROSSI"), page);
            QVERIFY(name);
            // The box's left edge is a point on the model, so the drawing's offset is added before
            // it is compared with a word on the page.
            const double margin = name->xMin - (115.42 + offset);
            if (!pdfPage && page == 0)
                firstCopyMargin = margin;
            // The name must clear the edge of its box by more than 1 pt, and by the same distance
            // on each page to within 0.05 pt.
            QVERIFY2(margin > 1.0 && qAbs(margin - firstCopyMargin) < 0.05,
                     qPrintable(QStringLiteral("ROSSI %1 pt inside its box").arg(margin)));
        }
    }
}

// One row for each of the three windows. They share their widgets and differ in caption, texts,
// button and the size of one picture.
void TestF24Form::windowLook_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("print") << "print"
                           << "Stampa Modello F24 ELIDE"
                           << "Questa operazione provvederà a\nstampare su carta il documento "
                              "con\ni dati immessi nei campi di testo."
                           << "Premere il pulsante Stampa per\ndare avvio alla stampa su "
                              "carta\noppure premere Annulla per\nannullare l'operazione."
                           << "Stampa" << QSize(73, 71);
    QTest::newRow("preview") << "preview"
                             << "Anteprima di stampa"
                             << "Questa operazione consente di\nvisualizzare in anteprima i dati "
                                "che\nappariranno in stampa."
                             << "Fare clic su Mostra anteprima\nper visualizzare il "
                                "documento\nsullo schermo prima di eseguire\nla stampa su carta."
                             << "Mostra anteprima" << QSize(66, 69);
    QTest::newRow("pdf") << "pdf"
                         << "Esporta in PDF"
                         << "Questa operazione provvederà a\nesportare in formato PDF il "
                            "documento\ncon i dati immessi nei campi di testo."
                         << "Premere il pulsante Crea PDF\nper esportare il documento in\nun "
                            "file PDF oppure fare clic su\nAnnulla se si desidera "
                            "annullare\nl'operazione."
                         << "Crea PDF" << QSize(88, 87);
}

void TestF24Form::windowLook() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, explanation);
    QFETCH(QString, instructions);
    QFETCH(QString, button);
    QFETCH(QSize, picture);
    // Held through the common base, since all the checks below apply to the three windows alike.
    // The window is shown without exec(), so the test isn't blocked.
    std::unique_ptr<F24PrintWindow> window;
    if (kind == u"print")
        window = std::make_unique<F24PaperPrintWindow>(context_);
    else if (kind == u"preview")
        window = std::make_unique<F24PreviewWindow>(context_);
    else
        window = std::make_unique<F24PdfWindow>(context_);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QCOMPARE(window->windowTitle(), caption);
    const auto* title = window->findChild<QLabel*>(QStringLiteral("lblTitolo"));
    QCOMPARE(title->text(), caption);
    QVERIFY(title->font().bold());
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0xA5, 0x2A, 0x2A));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblDescrizione"))->text(), explanation);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblIstruzioni"))->text(), instructions);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("imgIstruzioni"))->size(), picture);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("imgModello"))->size(), QSize(51, 81));
    const auto* wait = window->findChild<QLabel*>(QStringLiteral("lblAttendere"));
    QCOMPARE(wait->text(), QStringLiteral("Elaborazione in corso. Attendere..."));
    // isHidden() asks whether the label itself was hidden; it wouldn't be true merely because its
    // parent isn't on screen.
    QVERIFY(wait->isHidden());
    QVERIFY(wait->font().italic());
    QCOMPARE(wait->palette().color(QPalette::WindowText), QColor(0xDC, 0x14, 0x3C));
    const auto* annulla = window->findChild<QPushButton*>(QStringLiteral("btnAnnulla"));
    const auto* stampa = window->findChild<QPushButton*>(QStringLiteral("btnStampa"));
    QCOMPARE(annulla->text(), QStringLiteral("Annulla"));
    QCOMPARE(stampa->text(), button);
    QVERIFY(annulla->x() < stampa->x());
    // Fixed size, a title bar without buttons.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    // Passes only if none of these flags is set, so the window has neither a close button nor
    // minimise, maximise and help buttons.
    QVERIFY(!(window->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                                       Qt::WindowContextHelpButtonHint)));
    // Pressing the button already shows the wait label.
    QTest::mousePress(const_cast<QPushButton*>(stampa), Qt::LeftButton);
    // Only a press was sent. A button counts as clicked on release, so the label must be tied to
    // the press, and no printing or export has started that would raise a dialog.
    QVERIFY(wait->isVisible());
}

// Runs the export from the open call to the finished file with the question answered yes: the old
// file is replaced, the window closes and the opener is given the path.
void TestF24Form::pdfWindowYesOpensTheFile() {
    F24CardTexts card = SampleCard();
    // A value holding the report's date field prints as typed.
    card.insert(QStringLiteral("txtViaDom"), QStringLiteral("VIA [DATE] 7"));
    ScriptedDialogs dialogs;
    dialogs.answers.enqueue(true);
    const QString path = context_.filePath(QStringLiteral("Modello_F24_ELIDE.pdf"));
    QFile::remove(path);
    {
        QFile stale(path); // an earlier export is replaced without asking
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old");
    }
    bool closed = false;
    // The click returns after the export is done and the scripted question answered, so the
    // window's state is final when it is read.
    WhenModal([&closed](QWidget* window) {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
        closed = !window->isVisible();
    });
    // Blocks until the window closes. If the answer yes stopped closing it, nothing else here
    // would end this call.
    OpenF24Pdf(nullptr, context_, card);
    QVERIFY(closed);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.last().kind, MessageKind::Question);
    QCOMPARE(dialogs.last().text,
             QStringLiteral("L'esportazione della scheda in PDF è terminata con successo.\r\n\r\n"
                            "Si vuole aprire il file?"));
    QCOMPARE(opened_, QStringList{path});
    const PdfText pdf = ReadPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    QVERIFY(pdf.find(QStringLiteral("ROSSI")));
    // Built only for the place of the memo, so it needs no filling.
    Report report = F24Report(true);
    QCOMPARE(WordsIn(pdf, 0, FindMemo(report, 0, QStringLiteral("txtViaDom"))->rect),
             QStringLiteral("VIA [DATE] 7"));
    QCOMPARE(ReadPdfInfo(path).value(QStringLiteral("Subject")),
             QStringLiteral("Modello F24 ELIDE"));
}

// Answers no to both questions and exports twice from the same window. This shows that the window
// can be used again after an export and that only Annulla closes it here.
void TestF24Form::pdfWindowNoStaysOpen() {
    ScriptedDialogs dialogs;
    dialogs.answers << false << false;
    const QString path = context_.filePath(QStringLiteral("Modello_F24_ELIDE.pdf"));
    QFile::remove(path);
    QStringList states;
    WhenModal([&states](QWidget* window) {
        auto* stampa = window->findChild<QPushButton*>(QStringLiteral("btnStampa"));
        auto* wait = window->findChild<QLabel*>(QStringLiteral("lblAttendere"));
        QTest::mouseClick(stampa, Qt::LeftButton);
        // The two flags print as 1 or 0. "1 0" means that the window is still open and the wait
        // label is hidden again.
        states << QStringLiteral("%1 %2").arg(window->isVisible()).arg(wait->isVisible());
        QTest::mouseClick(stampa, Qt::LeftButton); // created again
        states << QStringLiteral("%1 %2").arg(window->isVisible()).arg(wait->isVisible());
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnAnnulla")),
                          Qt::LeftButton);
        states << QStringLiteral("%1").arg(window->isVisible());
    });
    OpenF24Pdf(nullptr, context_, SampleCard());
    QCOMPARE(states, Strings({"1 0", "1 0", "0"}));
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY(opened_.isEmpty());
    // Leaving through Annulla doesn't take back the file that was exported before.
    QVERIFY(QFileInfo::exists(path));
}

// The scripted print dialog accepts and directs the output to a PDF file, so the printed pages can
// be read back like an export.
void TestF24Form::printWindowPrintsThreePages() {
    const QString path = folder_.filePath(QStringLiteral("printed.pdf"));
    ScriptedDialogs dialogs;
    dialogs.printFile = path;
    dialogs.acceptPrint = true;
    bool closed = false;
    WhenModal([&closed](QWidget* window) {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
        closed = !window->isVisible();
    });
    OpenF24Print(nullptr, context_, SampleCard());
    QVERIFY(closed);
    QCOMPARE(dialogs.printDialogs, 1);
    const PdfText pdf = ReadPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 3);
    // Page by page, the name must appear exactly once, so neither a page left blank nor one
    // printed twice over itself gets through.
    for (int page = 0; page < 3; ++page)
        QCOMPARE(pdf.wordsOn(page).count(QStringLiteral("ROSSI")), 1);
    QVERIFY(pdf.find(QStringLiteral("2ª"), 1));
    // Printed to a file, blanks copy as blanks, as in the PDF export.
    QCOMPARE(PlainTextFault(path), QString());
}

// A printer that cannot be used is reported, and the window stays for another try.
void TestF24Form::printFailureKeepsTheWindowOpen() {
    ScriptedDialogs dialogs;
    // The folder in this path doesn't exist, so the output can't be created and printing has to
    // fail after the dialog was accepted.
    dialogs.printFile = folder_.filePath(QStringLiteral("no such folder/printed.pdf"));
    dialogs.acceptPrint = true;
    bool stayed = false;
    WhenModal([&stayed](QWidget* window) {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
        stayed = window->isVisible();
        QVERIFY(!window->findChild<QLabel*>(QStringLiteral("lblAttendere"))->isVisible());
        // The window stays open after the failure, so the test has to close it; otherwise
        // OpenF24Print() would not return.
        window->close();
    });
    OpenF24Print(nullptr, context_, SampleCard());
    QVERIFY(stayed);
    QCOMPARE(dialogs.printDialogs, 1);
    QCOMPARE(dialogs.texts(MessageKind::Error),
             QStringList{QStringLiteral("Impossibile stampare il documento.")});
}

// With annulla set, the row leaves through the cancel button. The last row opens the preview and
// closes it.
void TestF24Form::printAndPreviewCancelled_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("annulla");
    QTest::newRow("print, Annulla") << "print" << true;
    QTest::newRow("preview, Annulla") << "preview" << true;
    QTest::newRow("pdf, Annulla") << "pdf" << true;
    QTest::newRow("preview shown and closed") << "preview" << false;
}

void TestF24Form::printAndPreviewCancelled() {
    QFETCH(QString, kind);
    QFETCH(bool, annulla);
    ScriptedDialogs dialogs;
    // A print that went ahead by mistake would be accepted and leave this file behind, so its
    // absence at the end shows that none was started.
    dialogs.printFile = folder_.filePath(QStringLiteral("never.pdf"));
    dialogs.acceptPrint = true;
    bool previewShown = false;
    WhenModal([&](QWidget* window) {
        if (annulla) {
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnAnnulla")),
                              Qt::LeftButton);
            return;
        }
        // The preview is modal over the window; closing it closes the window too.
        QTimer::singleShot(0, [&previewShown] {
            // At first the active modal window is still the F24 window, so the type is tested
            // until the preview has taken its place. This timer is queued before the click for the
            // same reason as in WhenModal(): the click doesn't return while the preview is open.
            QTRY_VERIFY(qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()));
            previewShown = true;
            QApplication::activeModalWidget()->close();
        });
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStampa")),
                          Qt::LeftButton);
    });
    if (kind == u"print")
        OpenF24Print(nullptr, context_, SampleCard());
    else if (kind == u"preview")
        OpenF24Preview(nullptr, context_, SampleCard());
    else
        OpenF24Pdf(nullptr, context_, SampleCard());
    // The preview must appear in just the row that doesn't cancel. No print dialog, file or opened
    // target may result from any row.
    QCOMPARE(previewShown, !annulla);
    QCOMPARE(dialogs.printDialogs, 0);
    QVERIFY(!QFileInfo::exists(folder_.filePath(QStringLiteral("never.pdf"))));
    QVERIFY(!QFileInfo::exists(context_.filePath(QStringLiteral("Modello_F24_ELIDE.pdf"))));
    QVERIFY(opened_.isEmpty());
}

// Not a check: writes the three copies and the PDF page with a filled card, and pictures of the
// three windows, into the folder named by F24_RENDER_DIR, for scripts/render-f24.sh.
void TestF24Form::renderScreenshots() {
    // An unset variable and an empty one both skip the slot, so an ordinary test run writes
    // nothing.
    const QString dir = qEnvironmentVariable("F24_RENDER_DIR");
    if (dir.isEmpty())
        QSKIP("F24_RENDER_DIR not set");
    QVERIFY(QDir().mkpath(dir));
    Report copies = F24Report(false);
    FillF24Report(copies, SampleCard(), false);
    QVERIFY(!ExportReport(copies, QDir(dir).filePath(QStringLiteral("f24_copie.pdf"))).isEmpty());
    Report page = F24Report(true);
    FillF24Report(page, SampleCard(), true);
    QVERIFY(!ExportReport(page, QDir(dir).filePath(QStringLiteral("f24_pdf.pdf"))).isEmpty());
    // The windows are shown side by side without exec(), which needs no timer to close them. Each
    // must be exposed before it is grabbed, so that its layout is final in the picture.
    F24PaperPrintWindow print(context_);
    F24PreviewWindow preview(context_);
    F24PdfWindow pdf(context_);
    const std::pair<QWidget*, const char*> windows[] = {
        {&print, "f24_stampa.png"}, {&preview, "f24_anteprima.png"}, {&pdf, "f24_esporta_pdf.png"}};
    for (const auto& [window, file] : windows) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->grab().save(QDir(dir).filePath(QLatin1StringView(file))));
    }
}

// Supplies main() with an application object for the widgets. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestF24Form)
#include "tst_f24form.moc"
