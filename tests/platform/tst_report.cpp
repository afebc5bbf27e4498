#include "common/clock.h"
#include "platform/dialogs.h"
#include "platform/listtools.h"
#include "platform/report.h"
#include "platform/reportrenderer.h"
#include "support/modalwindow.h"
#include "support/pdfwords.h"
#include "support/screen.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tavoredo;
using namespace Qt::StringLiterals;

namespace {

constexpr double kPtPerPx = 72.0 / 96.0;
constexpr double kTolerancePt = 1.0;
const double kMarginPx = ReportUnits::mmToPx(10.0);

QStringList numberedRows(int count) {
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringLiteral("R%1  Via Roma %2  canone 350,00")
                    .arg(i, 3, 10, QLatin1Char('0'))
                    .arg(i);
    return rows;
}

// A word that starts a list row: "R001" ... "R999", "R1000" ...
bool isRowKey(const PdfWord& word) {
    static const QRegularExpression key(QStringLiteral("^R\\d{3,}$"));
    return key.match(word.text).hasMatch();
}

// The words that start a list row, in reading order: page by page, top down.
QStringList rowKeys(const PdfText& text) {
    QList<PdfWord> keys;
    for (const PdfWord& w : text.words) {
        if (isRowKey(w))
            keys << w;
    }
    std::stable_sort(keys.begin(), keys.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.page != b.page ? a.page < b.page : a.yMin < b.yMin;
    });
    QStringList out;
    for (const PdfWord& w : keys)
        out << w.text;
    return out;
}

QStringList keysOf(const QStringList& rows) {
    QStringList out;
    for (const QString& row : rows)
        out << row.section(QLatin1Char(' '), 0, 0);
    return out;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void memosLandWhereTheTemplatePutsThem();
    void markupOnlyWhereAllowed_data();
    void markupOnlyWhereAllowed();
    void dateFieldPrintsTheClockDate();
    void literalValuesAmongMarkup();
    void textIsCutAtTheBoxEdge();
    void picturesBoxesAndLines();
    void pagesTurnAndCarryBackgrounds();
    void listReportOfFortyRows();
    void listReportContinuesOnNextPages_data();
    void listReportContinuesOnNextPages();
    void emptyListPrintsTitleAndFooterOnly();
    void listTextCopiesAsWritten();
    void pdfTitleAndSubject();
    void reportsDrawnTogetherAreCutIntoTheirOwnDocuments();
    void whatReportsShareIsDrawnOnceUnderEachPage();
    void printGoesThroughTheDialog();
    void previewIsModalAndShowsEveryPage();
    void previewOpensMaximisedAtPageWidth();
    void previewKeepsTheChosenZoom_data();
    void previewKeepsTheChosenZoom();

private:
    PdfText exportAndRead(Report& report, const QString& name);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestReport::init() {
    QVERIFY(m_dir.isValid());
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(9, 41, 7)));
}

void TestReport::cleanup() {
    Clock::reset();
}

PdfText TestReport::exportAndRead(Report& report, const QString& name) {
    report.prepare();
    const QString file = path(name);
    if (!report.exportPdf(file, QStringLiteral("Prova"), QStringLiteral("Prova")))
        return {};
    return ReadPdfWords(file);
}

void TestReport::memosLandWhereTheTemplatePutsThem() {
    Report report;
    ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait, 10.0));
    auto addMemo = [&](const QString& name, const QRectF& rect, const QString& text,
                       Qt::Alignment alignment) -> ReportMemo& {
        ReportMemo& memo = page.addMemo(name, rect);
        memo.text = text;
        memo.alignment = alignment;
        return memo;
    };
    addMemo(QStringLiteral("left"), {100, 100, 300, 22.68}, QStringLiteral("Sinistra"),
            Qt::AlignLeft | Qt::AlignTop);
    addMemo(QStringLiteral("right"), {100, 200, 300, 22.68}, QStringLiteral("Destra"),
            Qt::AlignRight | Qt::AlignVCenter);
    addMemo(QStringLiteral("centre"), {100, 300, 300, 22.68}, QStringLiteral("Centro"),
            Qt::AlignCenter)
        .setFontPt(10);
    // A trailing blank keeps its width at a right edge.
    addMemo(QStringLiteral("txtTotale"), {400, 100, 150, 16}, QStringLiteral("1234 "),
            Qt::AlignRight)
        .setFontPt(8);
    addMemo(QStringLiteral("txtImporto01"), {400, 130, 150, 16}, QStringLiteral("5678"),
            Qt::AlignRight)
        .setFontPt(8);
    ReportMemo& wrapped = addMemo(QStringLiteral("wrapped"), {100, 400, 80, 80},
                                  QStringLiteral("uno due tre quattro cinque sei sette otto"),
                                  Qt::AlignLeft | Qt::AlignTop);
    wrapped.wordWrap = true;
    ReportMemo& listed = addMemo(QStringLiteral("listed"), {400, 400, 200, 80}, {}, {});
    listed.addLine(QStringLiteral("prima"));
    listed.addLine(QString());
    listed.addLine(QStringLiteral("terza"));
    QCOMPARE(listed.lines(), (QStringList{QStringLiteral("prima"), {}, QStringLiteral("terza")}));

    // Filled by name after the template is built, as the print windows do.
    report.memo(QStringLiteral("left")).setText(QStringLiteral("Sinistra"));

    const PdfText pdf = exportAndRead(report, QStringLiteral("memos.pdf"));
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    QCOMPARE(pdf.pages.first().toSize(), QSize(595, 842));

    auto px = [](double v) { return (kMarginPx + v) * kPtPerPx; };
    const PdfWord* left = pdf.find(QStringLiteral("Sinistra"));
    QVERIFY(left);
    QVERIFY(qAbs(left->xMin - px(100 + 2)) < kTolerancePt);
    QVERIFY(qAbs(left->yMin - px(100 + 1)) < kTolerancePt);

    const PdfWord* right = pdf.find(QStringLiteral("Destra"));
    QVERIFY(right);
    QVERIFY(qAbs(right->xMax - px(400 - 2)) < kTolerancePt);
    QVERIFY(qAbs((right->yMin + right->yMax) / 2 - px(200 + 22.68 / 2)) < kTolerancePt);

    const PdfWord* centre = pdf.find(QStringLiteral("Centro"));
    QVERIFY(centre);
    QVERIFY(qAbs((centre->xMin + centre->xMax) / 2 - px(250)) < kTolerancePt);
    QVERIFY(qAbs((centre->yMin + centre->yMax) / 2 - px(300 + 22.68 / 2)) < kTolerancePt);
    // 10 pt Liberation Sans is about 11.2 pt from ascent to descent.
    QVERIFY(qAbs((centre->yMax - centre->yMin) - 11.2) < kTolerancePt);

    const PdfWord* blankAfter = pdf.find(QStringLiteral("1234"));
    const PdfWord* noBlank = pdf.find(QStringLiteral("5678"));
    QVERIFY(blankAfter && noBlank);
    QVERIFY(qAbs(noBlank->xMax - px(550 - 2)) < kTolerancePt);
    // A blank of 8 pt Liberation Sans is 2.2 pt wide.
    QVERIFY(qAbs(noBlank->xMax - blankAfter->xMax - 2.2) < 0.3);

    // Word wrap keeps every word inside the box, on lines going down.
    double lastY = 0;
    int lines = 0;
    for (const QString& word :
         report.memo(QStringLiteral("wrapped")).text.split(QLatin1Char(' '))) {
        const PdfWord* w = pdf.find(word);
        QVERIFY2(w, qPrintable(word));
        QVERIFY(w->xMin >= px(100) && w->xMax <= px(180));
        QVERIFY(w->yMin >= lastY - kTolerancePt);
        if (w->yMin > lastY + kTolerancePt) {
            ++lines;
            lastY = w->yMin;
        }
    }
    QVERIFY(lines >= 3);

    // An added empty line still takes its place.
    const PdfWord* first = pdf.find(QStringLiteral("prima"));
    const PdfWord* third = pdf.find(QStringLiteral("terza"));
    QVERIFY(first && third);
    const double pitch = ReportRenderer::lineMetrics(listed).pitch * kPtPerPx;
    QVERIFY(qAbs(third->yMin - first->yMin - 2 * pitch) < kTolerancePt);
}

void TestReport::markupOnlyWhereAllowed_data() {
    QTest::addColumn<bool>("allowMarkup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("fonts");

    const QString receipt = QStringLiteral("<b>Ricevuta</b> n. <i>12</i>");
    QTest::newRow("honoured") << true << receipt
                              << QStringList{QStringLiteral("Ricevuta"), QStringLiteral("n."),
                                             QStringLiteral("12")}
                              << QStringList{QStringLiteral("LiberationSans"),
                                             QStringLiteral("LiberationSans-Bold"),
                                             QStringLiteral("LiberationSans-Italic")};
    QTest::newRow("literal elsewhere")
        << false << receipt
        << QStringList{QStringLiteral("<b>Ricevuta</b>"), QStringLiteral("n."),
                       QStringLiteral("<i>12</i>")}
        << QStringList{QStringLiteral("LiberationSans")};
    QTest::newRow("only bold and italic")
        << true << QStringLiteral("<u>uno</u> <B>due</B> <font>tre</font>")
        << QStringList{QStringLiteral("<u>uno</u>"), QStringLiteral("due"),
                       QStringLiteral("<font>tre</font>")}
        << QStringList{QStringLiteral("LiberationSans"), QStringLiteral("LiberationSans-Bold")};
    QTest::newRow("bold across lines")
        << true << QStringLiteral("<b>uno\ndue</b> tre")
        << QStringList{QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")}
        << QStringList{QStringLiteral("LiberationSans"), QStringLiteral("LiberationSans-Bold")};
}

void TestReport::markupOnlyWhereAllowed() {
    QFETCH(bool, allowMarkup);
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QStringList, fonts);

    Report report;
    ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait));
    ReportMemo& memo = page.addMemo(QStringLiteral("txtNumRic"), {50, 50, 500, 40});
    memo.setFontPt(9);
    memo.allowMarkup = allowMarkup;
    memo.text = text;
    const QString file = QStringLiteral("markup.pdf");
    const PdfText pdf = exportAndRead(report, file);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.allWords(), words);
    QStringList used = ReadPdfFonts(path(file));
    used.sort();
    QCOMPARE(used, fonts);
}

// The date field is the template's: a value filled in by name that holds it prints as typed.
void TestReport::dateFieldPrintsTheClockDate() {
    Report report;
    ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait));
    page.addMemo(QStringLiteral("txtPagina"), {50, 50, 500, 20})
        .setTemplateText(QStringLiteral("Stampa eseguita in data [DATE]"));
    page.addMemo(QStringLiteral("other"), {50, 80, 500, 20})
        .setTemplateText(QStringLiteral("[DATA] [date]"));
    page.addMemo(QStringLiteral("txtViaDom"), {50, 110, 500, 20});
    page.addMemo(QStringLiteral("txtRighe"), {50, 140, 500, 20});
    page.addMemo(QStringLiteral("txtRiempito"), {50, 170, 500, 20})
        .setTemplateText(QStringLiteral("[DATE]"));
    report.memo(QStringLiteral("txtViaDom")).setText(QStringLiteral("VIA [DATE] 7"));
    report.memo(QStringLiteral("txtRighe")).addLine(QStringLiteral("riga [DATE]"));
    report.memo(QStringLiteral("txtRiempito")).setText(QStringLiteral("[DATE]!"));
    const PdfText pdf = exportAndRead(report, QStringLiteral("date.pdf"));
    QCOMPARE(
        pdf.allWords(),
        (QStringList{QStringLiteral("Stampa"), QStringLiteral("eseguita"), QStringLiteral("in"),
                     QStringLiteral("data"), QStringLiteral("05/03/2026"), QStringLiteral("[DATA]"),
                     QStringLiteral("[date]"), QStringLiteral("VIA"), QStringLiteral("[DATE]"),
                     QStringLiteral("7"), QStringLiteral("riga"), QStringLiteral("[DATE]"),
                     QStringLiteral("[DATE]!")}));
    // The template keeps its field for the next preparation.
    QCOMPARE(report.memo(QStringLiteral("txtPagina")).text,
             QStringLiteral("Stampa eseguita in data [DATE]"));

    // A list: the footer's date, and rows and a title as they were given.
    Report list = BuildListReport(QStringLiteral("Elenco [DATE]"),
                                  {QStringLiteral("VIA [DATE] 7"), QStringLiteral("<b>[DATE]")});
    const PdfText listPdf = exportAndRead(list, QStringLiteral("datelist.pdf"));
    QVERIFY2(listPdf.ok, qPrintable(listPdf.error));
    QCOMPARE(listPdf.allWords().count(QStringLiteral("[DATE]")), 2);
    QVERIFY(listPdf.find(QStringLiteral("<b>[DATE]")));
    QCOMPARE(listPdf.allWords().count(QStringLiteral("05/03/2026")), 1);
}

// Among markup, a value written with ReportMemo::literal prints as given, "&" and "<" included,
// and the template's tags around it keep their style.
void TestReport::literalValuesAmongMarkup() {
    const QString typed = QStringLiteral("12</b> <i>&lt; & &amp;");
    QCOMPARE(ReportMemo::literal(typed),
             QStringLiteral("12&lt;/b> &lt;i>&amp;lt; &amp; &amp;amp;"));
    Report report;
    ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait));
    ReportMemo& memo = page.addMemo(QStringLiteral("txtNumRic"), {50, 50, 500, 40});
    memo.allowMarkup = true;
    memo.setText(QStringLiteral("<b>n. ") + ReportMemo::literal(typed) + QStringLiteral("</b>"));
    const QString file = QStringLiteral("literal.pdf");
    const PdfText pdf = exportAndRead(report, file);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.allWords(),
             (QStringList{QStringLiteral("n."), QStringLiteral("12</b>"), QStringLiteral("<i>&lt;"),
                          QStringLiteral("&"), QStringLiteral("&amp;")}));
    QCOMPARE(ReadPdfFonts(path(file)), QStringList{QStringLiteral("LiberationSans-Bold")});
}

void TestReport::textIsCutAtTheBoxEdge() {
    // Painted straight onto an image at 96 dpi: a value longer than its box stops at the edge.
    Report report;
    ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait));
    ReportMemo& memo = page.addMemo(QStringLiteral("txtCampo01"), {10, 10, 100, 22.68});
    memo.text = QString(60, QLatin1Char('W'));
    memo.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    report.prepare();

    QImage image(300, 60, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ReportRenderer::useReportUnits(painter, image);
        ReportRenderer::paintPage(painter, report.preparedPages().front());
    }
    auto inkInColumns = [&](int from, int to) {
        int ink = 0;
        for (int x = from; x < to; ++x) {
            for (int y = 0; y < image.height(); ++y)
                ink += qGray(image.pixel(x, y)) < 128;
        }
        return ink;
    };
    QVERIFY(inkInColumns(12, 108) > 100);
    QCOMPARE(inkInColumns(111, 300), 0);
}

void TestReport::picturesBoxesAndLines() {
    Report report;
    ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait));
    ReportBox& box = page.addBox(QStringLiteral("shpNumFatt"), {20, 20, 100, 50});
    box.fill = QColor(230, 230, 250);
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    page.addPicture(QStringLiteral("imgLogo"), {200, 20, 100, 100}).fit = PictureFit::KeepAspect;
    page.addPicture(QStringLiteral("imgStretched"), {320, 20, 100, 100});
    page.addPicture(QStringLiteral("imgCleared"), {440, 20, 100, 100});
    page.addLine(QStringLiteral("lineTop"), {20, 150, 200, 0});
    page.addLine(QStringLiteral("lineLeft"), {20, 200, 0, 100});
    report.picture(QStringLiteral("imgLogo")).setImage(logo);
    report.picture(QStringLiteral("imgStretched")).setImage(logo);
    report.picture(QStringLiteral("imgCleared")).setImage(QImage());
    report.prepare();

    QImage image(600, 320, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ReportRenderer::useReportUnits(painter, image);
        ReportRenderer::paintPage(painter, report.preparedPages().front());
    }
    const QRgb white = qRgb(255, 255, 255);
    const QRgb red = qRgb(255, 0, 0);
    // A thin line drawn on a pixel edge shades the pixels on both sides.
    auto dark = [&](int x, int y) {
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy)
                darkest = std::min(darkest, qGray(image.pixel(x + dx, y + dy)));
        }
        return darkest < 160;
    };
    QCOMPARE(image.pixel(70, 45), qRgb(230, 230, 250));
    QVERIFY(dark(20, 45));                 // the frame
    QCOMPARE(image.pixel(250, 30), white); // above the picture kept in proportion
    QCOMPARE(image.pixel(250, 70), red);
    QCOMPARE(image.pixel(250, 110), white);
    QCOMPARE(image.pixel(370, 30), red); // stretched over the whole box
    QCOMPARE(image.pixel(370, 110), red);
    QCOMPARE(image.pixel(490, 70), white);
    QVERIFY(dark(120, 150));
    QCOMPARE(image.pixel(120, 154), white);
    QVERIFY(dark(20, 250));
}

void TestReport::pagesTurnAndCarryBackgrounds() {
    QList<QRectF> backgrounds;
    Report report;
    ReportPage first = ReportPage::a4(QPageLayout::Portrait);
    first.background = [&backgrounds](QPainter& painter, const QRectF& pageRect) {
        backgrounds << pageRect;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(20);
        painter.setFont(font);
        painter.drawText(QPointF(400, 40), QStringLiteral("SFONDO"));
    };
    first.addMemo(QStringLiteral("txtDelegato"), {457.32, 55.18, 302.36, 18.90}).text =
        QStringLiteral("Banca");
    report.addPage(first);
    ReportPage second = ReportPage::a4(QPageLayout::Portrait);
    second.addMemo(QStringLiteral("txtDelegatoX"), {457.32, 55.18, 302.36, 18.90});
    report.addPage(second);
    report.page(1).setOrientation(QPageLayout::Landscape);

    report.memo(QStringLiteral("txtDelegatoX")).setText(QStringLiteral("Posta"));
    const PdfText pdf = exportAndRead(report, QStringLiteral("pages.pdf"));
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 2);
    QCOMPARE(pdf.pages.at(0).toSize(), QSize(595, 842));
    QCOMPARE(pdf.pages.at(1).toSize(), QSize(842, 595));
    QCOMPARE(pdf.wordsOn(0), (QStringList{QStringLiteral("SFONDO"), QStringLiteral("Banca")}));
    QCOMPARE(pdf.wordsOn(1), QStringList{QStringLiteral("Posta")});
    QCOMPARE(backgrounds.size(), 1);
    QCOMPARE(backgrounds.first().topLeft(), QPointF(0, 0));
    QVERIFY(qAbs(backgrounds.first().width() - 793.70) < 0.01);
    QVERIFY(qAbs(backgrounds.first().height() - 1122.52) < 0.01);
    const PdfWord* stamp = pdf.find(QStringLiteral("SFONDO"));
    QVERIFY(qAbs(stamp->xMin - 400 * kPtPerPx) < kTolerancePt);
}

void TestReport::listReportOfFortyRows() {
    const QStringList rows = numberedRows(40);
    Report report = BuildListReport(QStringLiteral("Tabella Codici Tributo"), rows);
    QCOMPARE(report.memo(QStringLiteral("txtRiepilogo")).rect.height(), 512.88);
    QCOMPARE(report.band(QStringLiteral("MasterData")).height, 522.88);
    QCOMPARE(report.memo(QStringLiteral("txtRiepilogo")).lines(), rows);
    QCOMPARE(report.memo(QStringLiteral("txtTitolo")).text,
             QStringLiteral("Tabella Codici Tributo"));

    const PdfText pdf = exportAndRead(report, QStringLiteral("list40.pdf"));
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    // Title 30.24 + rows 522.88 + footer 30.24 px fit in the 718 px of a landscape page.
    QCOMPARE(pdf.pages.size(), 1);
    QCOMPARE(pdf.pages.first().toSize(), QSize(842, 595));
    QCOMPARE(rowKeys(pdf), keysOf(rows));

    const PdfWord* title = pdf.find(QStringLiteral("Tributo"));
    QVERIFY(title);
    QVERIFY(title->yMin > 28.3 && title->yMax < 28.35 + 30.24 * kPtPerPx);
    const PdfWord* firstRow = pdf.find(QStringLiteral("R001"));
    QVERIFY(qAbs(firstRow->xMin - (kMarginPx + 11.34 + 2) * kPtPerPx) < kTolerancePt);
    QVERIFY(qAbs(firstRow->yMin - (kMarginPx + 30.24 + 1) * kPtPerPx) < kTolerancePt);
    const PdfWord* date = pdf.find(QStringLiteral("05/03/2026"));
    QVERIFY(date);
    // The footer follows the band: title, band and the footer memo's own offset.
    const double footerTop = (kMarginPx + 30.24 + 522.88 + 7.56) * kPtPerPx;
    QVERIFY(date->yMin > footerTop && date->yMax < footerTop + 18.90 * kPtPerPx);

    QStringList fonts = ReadPdfFonts(path(QStringLiteral("list40.pdf")));
    fonts.sort();
    QCOMPARE(fonts,
             (QStringList{QStringLiteral("DejaVuSans-Bold"), QStringLiteral("LiberationMono")}));
}

void TestReport::listReportContinuesOnNextPages_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("two pages") << 100;
    QTest::newRow("many pages") << 300;
    QTest::newRow("two thousand rows") << 2000;
}

void TestReport::listReportContinuesOnNextPages() {
    QFETCH(int, rows);
    const QStringList list = numberedRows(rows);
    Report report = BuildListReport(QStringLiteral("Riepilogo ricevute"), list);
    QCOMPARE(report.band(QStringLiteral("MasterData")).height, 12.822 * rows + 10);
    report.prepare();
    const size_t pages = report.preparedPages().size();
    const PdfText pdf = exportAndRead(report, QStringLiteral("list.pdf"));
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    // Preparing again starts over rather than adding pages.
    QCOMPARE(size_t(pdf.pages.size()), pages);
    QVERIFY(pdf.pages.size() >= 2);

    // Every row once, in order, across the pages, one every 12.822 px, and every page has rows.
    QCOMPARE(rowKeys(pdf), keysOf(list));
    QMap<int, QList<double>> rowTops;
    for (const PdfWord& w : pdf.words) {
        if (isRowKey(w))
            rowTops[w.page] << w.yMin;
    }
    QCOMPARE(rowTops.size(), pdf.pages.size());
    for (const QList<double>& tops : std::as_const(rowTops)) {
        for (qsizetype i = 1; i < tops.size(); ++i)
            QVERIFY2(qAbs(tops.at(i) - tops.at(i - 1) - 12.822 * kPtPerPx) < 0.01,
                     qPrintable(QString::number(tops.at(i) - tops.at(i - 1))));
    }
    const double bottom = 595.28 - 10 / 25.4 * 72;
    for (int page = 0; page < pdf.pages.size(); ++page) {
        QCOMPARE(pdf.wordsOn(page).contains(QStringLiteral("ricevute")), page == 0);
        // The footer on every page, under that page's last row and inside the margin.
        const PdfWord* date = pdf.find(QStringLiteral("05/03/2026"), page);
        QVERIFY2(date, qPrintable(QString::number(page)));
        QVERIFY(date->yMax < bottom);
        for (const PdfWord& w : pdf.words) {
            if (w.page == page && isRowKey(w))
                QVERIFY2(w.yMax < date->yMin, qPrintable(QStringLiteral("%1 at %2, footer at %3")
                                                             .arg(w.text)
                                                             .arg(w.yMax)
                                                             .arg(date->yMin)));
        }
    }
    // A continued page starts its rows at the top margin.
    const PdfWord* continued = nullptr;
    for (const PdfWord& w : pdf.words) {
        if (w.page == 1) {
            continued = &w;
            break;
        }
    }
    QVERIFY(continued);
    QVERIFY(qAbs(continued->yMin - (kMarginPx + 1) * kPtPerPx) < kTolerancePt);
}

void TestReport::emptyListPrintsTitleAndFooterOnly() {
    Report report = BuildListReport(QStringLiteral("Ricevute non pagate"), {});
    QCOMPARE(report.memo(QStringLiteral("txtRiepilogo")).rect.height(), 0.0);
    QCOMPARE(report.band(QStringLiteral("MasterData")).height, 10.0);
    const PdfText pdf = exportAndRead(report, QStringLiteral("empty.pdf"));
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    QCOMPARE(pdf.allWords(), (QStringList{QStringLiteral("Ricevute"), QStringLiteral("non"),
                                          QStringLiteral("pagate"), QStringLiteral("Stampa"),
                                          QStringLiteral("eseguita"), QStringLiteral("in"),
                                          QStringLiteral("data"), QStringLiteral("05/03/2026")}));
}

// Blanks read back as tabs and "ffi" as one ligature character, so a PDF viewer's search for
// a word with fi in it found nothing.
void TestReport::listTextCopiesAsWritten() {
    Report report = BuildListReport(QStringLiteral("Affitti degli uffici"),
                                    {QStringLiteral("R001  Ufficio del registro  fisso")});
    const PdfText pdf = exportAndRead(report, QStringLiteral("plain.pdf"));
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(PlainTextFault(path(QStringLiteral("plain.pdf"))), QString());
    QCOMPARE(pdf.allWords().mid(0, 3),
             (QStringList{QStringLiteral("Affitti"), QStringLiteral("degli"),
                          QStringLiteral("uffici")}));
}

void TestReport::pdfTitleAndSubject() {
    Report report;
    report.addPage(ReportPage::a4(QPageLayout::Portrait))
        .addMemo(QStringLiteral("m"), {10, 10, 200, 20})
        .text = QStringLiteral("Scheda");
    const QString file = path(QStringLiteral("Immobile.pdf"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a pdf, to be replaced without asking");
    }
    for (const QString& title :
         {QStringLiteral("Scheda informativa"), QStringLiteral("Modello F24 ELIDE (è) \\")}) {
        report.prepare();
        QVERIFY(report.exportPdf(file, title, title + QStringLiteral(" soggetto")));
        QString errors;
        const auto info = ReadPdfInfo(file, &errors);
        QCOMPARE(info.value(QStringLiteral("Title")), title);
        QCOMPARE(info.value(QStringLiteral("Subject")), title + QStringLiteral(" soggetto"));
        QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Tavoredo"));
        QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(errors, QString()); // poppler found nothing wrong in the file's structure
        QCOMPARE(ReadPdfWords(file).allWords(), QStringList{QStringLiteral("Scheda")});
    }

    // A file that cannot be written: the engine says so and reports failure.
    ScriptedDialogs dialogs;
    QVERIFY(!report.exportPdf(path(QStringLiteral("missing/folder/x.pdf")), {}, {}));
    QCOMPARE(dialogs.texts().size(), 1);
    QVERIFY(dialogs.texts().first().contains(QStringLiteral("x.pdf")));
}

// Drawn in one pass and cut apart, each report is a document of its own: its pages (the second
// report turns to landscape on its second page), only its words, its title, no error for
// poppler, and its words where pdfData() puts them when it writes the report alone.
void TestReport::reportsDrawnTogetherAreCutIntoTheirOwnDocuments() {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const auto make = [&logo](const QStringList& pageWords) {
        Report report;
        for (qsizetype p = 0; p < pageWords.size(); ++p) {
            ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait));
            // The label every report repeats, and the text of its own.
            page.addMemo(u"fisso%1"_s.arg(p), {40, 40, 300, 20}).text = u"Ricevuta d'affitto"_s;
            page.addMemo(u"proprio%1"_s.arg(p), {40, 80, 300, 20}).text = pageWords[p];
            ReportPicture& picture = page.addPicture(u"logo%1"_s.arg(p), {400, 40, 80, 40});
            picture.image = logo;
        }
        return report;
    };
    const QList<QStringList> words = {{u"Rossi"_s}, {u"Bianchi"_s, u"Seconda"_s}, {u"Verdi"_s}};
    std::vector<Report> reports;
    QStringList titles;
    for (const QStringList& w : words) {
        reports.push_back(make(w));
        titles << u"Ricevuta di "_s + w.first();
    }
    reports[1].page(1).setOrientation(QPageLayout::Landscape);
    const QList<QByteArray> documents =
        Report::pdfDocuments(reports, titles, u"Ricevuta d'affitto"_s);
    QCOMPARE(documents.size(), 3);
    for (qsizetype d = 0; d < documents.size(); ++d) {
        const QString file = path(u"insieme%1.pdf"_s.arg(d));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(documents[d]), documents[d].size());
        }
        QString errors;
        const auto info = ReadPdfInfo(file, &errors);
        QCOMPARE(errors, QString());
        QCOMPARE(info.value(u"Title"_s), titles[d]);
        QCOMPARE(info.value(u"Subject"_s), u"Ricevuta d'affitto"_s);
        QCOMPARE(info.value(u"Pages"_s), QString::number(words[d].size()));
        const PdfText together = ReadPdfWords(file);
        QVERIFY2(together.ok, qPrintable(together.error));
        for (qsizetype p = 0; p < words[d].size(); ++p)
            QCOMPARE(together.wordsOn(int(p)),
                     (QStringList{u"Ricevuta"_s, u"d'affitto"_s, words[d][p]}));
        if (d == 1)
            QCOMPARE(together.pages.at(1).toSize(), QSize(842, 595));
        // The fonts were embedded once for the three: each document's hold the others' letters
        // (the V of Verdi in the first), and the blanks copy as blanks.
        QVERIFY(ReadPdfGlyphTexts(file).contains(u"V"_s));
        QCOMPARE(PlainTextFault(file), QString());

        Report alone = make(words[d]);
        if (d == 1)
            alone.page(1).setOrientation(QPageLayout::Landscape);
        const PdfText single = exportAndRead(alone, u"solo%1.pdf"_s.arg(d));
        QCOMPARE(single.words.size(), together.words.size());
        for (qsizetype w = 0; w < single.words.size(); ++w) {
            QCOMPARE(together.words[w].page, single.words[w].page);
            QVERIFY(qAbs(together.words[w].xMin - single.words[w].xMin) < 0.01);
            QVERIFY(qAbs(together.words[w].yMin - single.words[w].yMin) < 0.01);
        }
    }
}

// Reports of one page each that share most of their items: what they share is drawn once, as a
// layer the cut lays under each report's own page, and each document renders pixel for pixel
// and reads word for word as the report written alone. A shared box painted over a text that
// differs stays over it, and a report that differs in a shared place keeps its own.
void TestReport::whatReportsShareIsDrawnOnceUnderEachPage() {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const auto make = [&logo](const QString& name, const QString& label) {
        Report report;
        ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait));
        page.addBox(u"fondo"_s, {30, 30, 500, 200}).fill = QColor(0xE6, 0xE6, 0xFA);
        page.addMemo(u"fisso"_s, {40, 40, 300, 20}).text = label;
        ReportMemo& own = page.addMemo(u"proprio"_s, {40, 80, 300, 20});
        own.text = name;
        own.fontPx = 20;
        ReportBox& over = page.addBox(u"sopra"_s, {60, 84, 30, 14});
        over.fill = Qt::white;
        over.frame = QColor();
        page.addLine(u"riga"_s, {40, 150, 400, 0});
        page.addPicture(u"logo"_s, {400, 40, 80, 40}).image = logo;
        return report;
    };
    const QStringList names = {u"Rossi Mario"_s, u"Bianchi Anna"_s, u"Verdi Gino"_s};
    const QStringList labels = {u"Ricevuta d'affitto"_s, u"Ricevuta d'affitto"_s, u"Copia"_s};
    const auto render = [](const QString& file) {
        QProcess process;
        process.start(u"pdftoppm"_s, {u"-r"_s, u"100"_s, u"-png"_s, u"-singlefile"_s, file, file});
        process.waitForFinished(60000);
        return QImage(file + u".png"_s);
    };
    std::vector<Report> reports;
    QStringList titles;
    for (qsizetype r = 0; r < names.size(); ++r) {
        reports.push_back(make(names[r], labels[r]));
        titles << u"Ricevuta di "_s + names[r];
    }
    const QList<QByteArray> documents =
        Report::pdfDocuments(reports, titles, u"Ricevuta d'affitto"_s);
    QCOMPARE(documents.size(), 3);
    for (qsizetype d = 0; d < documents.size(); ++d) {
        // The layer under the page's own content.
        QVERIFY(documents[d].contains("/Contents ["));
        const QString file = path(u"strato%1.pdf"_s.arg(d));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(documents[d]), documents[d].size());
        }
        QString errors;
        const auto info = ReadPdfInfo(file, &errors);
        QCOMPARE(errors, QString());
        QCOMPARE(info.value(u"Title"_s), titles[d]);
        QCOMPARE(info.value(u"Pages"_s), u"1"_s);
        QCOMPARE(PlainTextFault(file), QString());

        Report alone = make(names[d], labels[d]);
        const PdfText single = exportAndRead(alone, u"solo-strato%1.pdf"_s.arg(d));
        QCOMPARE(ReadPdfWords(file).allWords(), single.allWords());
        const QImage together = render(file);
        QVERIFY(!together.isNull());
        QCOMPARE(together, render(path(u"solo-strato%1.pdf"_s.arg(d))));
    }
}

void TestReport::printGoesThroughTheDialog() {
    const QString file = path(QStringLiteral("printed.pdf"));
    const QStringList rows = numberedRows(100);
    {
        ScriptedDialogs dialogs;
        dialogs.printFile = file;
        dialogs.acceptPrint = false;
        PrintList(nullptr, QStringLiteral("Stampa annullata"), rows);
        QCOMPARE(dialogs.printDialogs, 1);
    }
    QVERIFY(!QFile::exists(file));
    {
        ScriptedDialogs dialogs;
        dialogs.printFile = file;
        dialogs.acceptPrint = true;
        PrintList(nullptr, QStringLiteral("Tabella Codici Tributo"), rows);
        QCOMPARE(dialogs.printDialogs, 1);
    }
    const PdfText pdf = ReadPdfWords(file);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QVERIFY(pdf.pages.size() >= 2);
    QCOMPARE(pdf.pages.first().toSize(), QSize(842, 595));
    QCOMPARE(rowKeys(pdf), keysOf(rows));
    // A file printed from the dialog copies its blanks as blanks, as the PDF export does.
    QCOMPARE(PlainTextFault(file), QString());
    // The printer and the PDF export put the same row in the same place.
    Report report = BuildListReport(QStringLiteral("Tabella Codici Tributo"), rows);
    const PdfText exported = exportAndRead(report, QStringLiteral("exported.pdf"));
    const PdfWord* printedRow = pdf.find(QStringLiteral("R057"));
    const PdfWord* exportedRow = exported.find(QStringLiteral("R057"));
    QVERIFY(printedRow && exportedRow);
    QCOMPARE(printedRow->page, exportedRow->page);
    QVERIFY(qAbs(printedRow->xMin - exportedRow->xMin) < 0.5);
    QVERIFY(qAbs(printedRow->yMin - exportedRow->yMin) < 0.5);
}

void TestReport::previewIsModalAndShowsEveryPage() {
    Report report = BuildListReport(QStringLiteral("Anteprima"), numberedRows(100));
    report.prepare();
    int shownPages = -1;
    bool wasModalPreview = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        wasModalPreview = dialog != nullptr;
        if (!dialog)
            return;
        if (auto* widget = dialog->findChild<QPrintPreviewWidget*>())
            shownPages = widget->pageCount();
        dialog->reject();
    });
    report.preview(nullptr);
    QVERIFY(wasModalPreview);
    QCOMPARE(shownPages, int(report.preparedPages().size()));
}

// On a 1366 x 768 screen the preview takes the whole screen and shows the page as wide as the
// view, a size at which it can be read.
void TestReport::previewOpensMaximisedAtPageWidth() {
    Report report = BuildListReport(QStringLiteral("Anteprima"), numberedRows(10));
    report.prepare();
    bool maximised = false;
    QRect geometry;
    QRect area;
    QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::CustomZoom;
    int pageWidth = -1;
    int viewWidth = -1;
    RunModal([&] { report.preview(nullptr); },
             [&](QWidget* window) {
                 maximised = window->isMaximized();
                 geometry = window->frameGeometry();
                 area = window->screen()->availableGeometry();
                 auto* preview = window->findChild<QPrintPreviewWidget*>();
                 auto* view = preview ? preview->findChild<QGraphicsView*>() : nullptr;
                 if (!view || view->items().isEmpty())
                     return;
                 mode = preview->zoomMode();
                 // The page as the view shows it, with the shadow the preview draws around it.
                 const QGraphicsItem* page = view->items().constLast();
                 pageWidth = view->mapFromScene(page->sceneBoundingRect()).boundingRect().width();
                 viewWidth = view->viewport()->width();
             });
    QVERIFY(maximised);
    QCOMPARE(geometry, area);
    QCOMPARE(mode, QPrintPreviewWidget::FitToWidth);
    QVERIFY2(viewWidth > 1000 && qAbs(pageWidth - viewWidth) <= 3,
             qPrintable(QStringLiteral("page %1, view %2").arg(pageWidth).arg(viewWidth)));
}

void TestReport::previewKeepsTheChosenZoom_data() {
    QTest::addColumn<QString>("choice"); // a fit button of the dialog, or a zoom typed in
    QTest::newRow("zoom typed in") << QStringLiteral("150%");
    QTest::newRow("whole page") << QStringLiteral("fitPageAction");
    QTest::newRow("back to the page width") << QStringLiteral("fitWidthAction");
}

// The zoom the user leaves a preview at is the zoom of the next preview of the run, with the
// dialog's fit buttons showing it.
void TestReport::previewKeepsTheChosenZoom() {
    QFETCH(QString, choice);
    Report report = BuildListReport(QStringLiteral("Anteprima"), numberedRows(10));
    report.prepare();
    QPrintPreviewWidget::ZoomMode chosenMode = QPrintPreviewWidget::CustomZoom;
    qreal chosenFactor = 0;
    RunModal([&] { report.preview(nullptr); },
             [&](QWidget* window) {
                 auto* preview = window->findChild<QPrintPreviewWidget*>();
                 QVERIFY(preview);
                 if (choice.endsWith(u'%')) {
                     // Typed into the dialog's zoom box.
                     auto* zoom = window->findChild<QComboBox*>();
                     QVERIFY(zoom && zoom->lineEdit());
                     zoom->lineEdit()->selectAll();
                     QTest::keyClicks(zoom->lineEdit(), choice);
                     QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
                     QVERIFY(qAbs(preview->zoomFactor() - choice.chopped(1).toDouble() / 100) <
                             0.001);
                 } else {
                     auto* action = window->findChild<QAction*>(choice);
                     QVERIFY(action);
                     action->trigger();
                 }
                 chosenMode = preview->zoomMode();
                 chosenFactor = preview->zoomFactor();
             });
    bool widthPressed = false;
    bool pagePressed = false;
    QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::CustomZoom;
    qreal factor = 0;
    RunModal([&] { report.preview(nullptr); },
             [&](QWidget* window) {
                 auto* preview = window->findChild<QPrintPreviewWidget*>();
                 QVERIFY(preview);
                 mode = preview->zoomMode();
                 factor = preview->zoomFactor();
                 widthPressed =
                     window->findChild<QAction*>(QStringLiteral("fitWidthAction"))->isChecked();
                 pagePressed =
                     window->findChild<QAction*>(QStringLiteral("fitPageAction"))->isChecked();
             });
    QCOMPARE(mode, chosenMode);
    QCOMPARE(widthPressed, mode == QPrintPreviewWidget::FitToWidth);
    QCOMPARE(pagePressed, mode == QPrintPreviewWidget::FitInView);
    if (mode == QPrintPreviewWidget::CustomZoom)
        QVERIFY2(qAbs(factor - chosenFactor) < 0.001,
                 qPrintable(QStringLiteral("%1, chosen %2").arg(factor).arg(chosenFactor)));
}

TAVOREDO_TEST_MAIN_ON_SCREEN(TestReport, 1366, 768)
#include "tst_report.moc"
