#include "common/clock.h"
#include "platform/appcontext.h"
#include "platform/launcher.h"
#include "platform/report.h"
#include "properties/propertycard.h"
#include "properties/propertysheet.h"
#include "support/files.h"
#include "support/modalwindow.h"
#include "support/pdfwords.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
using CardFields = QList<std::pair<QString, QString>>;

constexpr double kPxToPt = 0.75;
// The printable area starts 10 mm from the page's corner.
constexpr double kMargin = 10.0 * 96 / 25.4;

// The full card of the checks: every field the sheet prints.
const CardFields kFullCard = {
    {u"txtImmobile"_s, u"Appartamento al secondo piano"_s},
    {u"txtTipologia"_s, u"Appartamento"_s},
    {u"txtVia01"_s, u"Via"_s},
    {u"txtIndirizzo01"_s, u"Garibaldi"_s},
    {u"txtCivico01"_s, u"12"_s},
    {u"txtCap01"_s, u"40121"_s},
    {u"txtComune01"_s, u"Bologna"_s},
    {u"txtProv01"_s, u"BO"_s},
    {u"txtAnnoCostruz01"_s, u"1968"_s},
    {u"txtUtilizzo"_s, u"Abitazione"_s},
    {u"txtVolume"_s, u"240"_s},
    {u"txtSuperficie"_s, u"80"_s},
    {u"txtVani"_s, u"4"_s},
    {u"txtAccessori"_s, u"Cantina"_s},
    {u"txtMercato"_s, u"180.000"_s},
    {u"txtCondominio"_s, u"85,20"_s},
    {u"txtTasse"_s, u"IMU"_s},
    {u"txtCodComune01"_s, u"A944"_s},
    {u"txtSezUrb01"_s, u"B"_s},
    {u"txtFoglio01"_s, u"211"_s},
    {u"txtParticellaA01"_s, u"321"_s},
    {u"txtParticellaB01"_s, u"4"_s},
    {u"txtSubalterno01"_s, u"9"_s},
    {u"txtCategoria01"_s, u"A/2"_s},
    {u"txtImpRend01"_s, u"1020"_s},
    {u"txtCentRend01"_s, u"50"_s},
    {u"txtCognomeLoc01"_s, u"Rossi"_s},
    {u"txtNomeLoc01"_s, u"Maria"_s},
    {u"txtCodFiscLoc01"_s, u"RSSMRA70A41F205Z"_s},
    {u"txtImpPoss01"_s, u"100"_s},
    {u"txtCentPoss01"_s, u"00"_s},
    {u"txtTelCelLoc01"_s, u"3471234567"_s},
    {u"txtComproprietari"_s, u"Nessuno"_s},
    {u"txtCognomeCon01"_s, u"Bianchi"_s},
    {u"txtNomeCon01"_s, u"Luca"_s},
    {u"txtCodFiscCon01"_s, u"BNCLCU85M10A944K"_s},
    {u"txtTelCelCon01"_s, u"3337654321"_s},
    {u"txtConviventi"_s, u"Anna"_s},
    {u"txtCodContratto"_s, u"TNU15T000123000AB"_s},
    {u"txtPeriodicita"_s, u"Mensile"_s},
    {u"txtImpRata"_s, u"350"_s},
    {u"txtCentRata"_s, u"50"_s},
};

const QStringList kTitles = {
    u"Descrizione immobile:"_s,
    u"Tipologia:"_s,
    u"Indirizzo:"_s,
    u"Comune:"_s,
    u"Anno costruzione:"_s,
    u"Utilizzo:"_s,
    u"Costituzione:"_s,
    u"Accessori:"_s,
    u"Valore di mercato:"_s,
    u"Dati in tabelle millesimali:"_s,
    u"Tasse comunali:"_s,
    u"Dati catastali:"_s,
    u"Categoria catastale:"_s,
    u"Rendita catastale:"_s,
    u"Locatore:"_s,
    u"Percentuale di possesso:"_s,
    u"Tel. cellulare Locatore:"_s,
    u"Comproprietari:"_s,
    u"Conduttore:"_s,
    u"Tel. cellulare Conduttore:"_s,
    u"Persone conviventi:"_s,
    u"Codice ID Contratto:"_s,
    u"Periodicità rata canone:"_s,
    u"Importo rata canone:"_s,
};

const QStringList kFullValues = {
    u"Appartamento al secondo piano"_s,
    u"Appartamento"_s,
    u"Via Garibaldi 12"_s,
    u"40121 Bologna BO"_s,
    u"1968"_s,
    u"Abitazione"_s,
    u"Volume: 240  Superficie: 80  Vani: 4"_s,
    u"Cantina"_s,
    u"€ 180.000"_s,
    u"85,20"_s,
    u"IMU"_s,
    u"Comune: A944  Sez. urb. B  Foglio: 211  Part. 321 / 4  Sub. 9"_s,
    u"A/2"_s,
    u"€ 1020,50"_s,
    u"Rossi Maria  C.F. RSSMRA70A41F205Z"_s,
    u"100,00"_s,
    u"3471234567"_s,
    u"Nessuno"_s,
    u"Bianchi Luca  C.F. BNCLCU85M10A944K"_s,
    u"3337654321"_s,
    u"Anna"_s,
    u"TNU15T000123000AB"_s,
    u"Mensile"_s,
    u"€ 350,50"_s,
};

// An empty card: the joining texts alone.
const QStringList kEmptyValues = {
    {},
    {},
    u"  "_s,
    u"  "_s,
    {},
    {},
    u"Volume:   Superficie:   Vani: "_s,
    {},
    u"€ "_s,
    {},
    {},
    u"Comune:   Sez. urb.   Foglio:   Part.  /   Sub. "_s,
    {},
    u"€ ,"_s,
    u"   C.F. "_s,
    u","_s,
    {},
    {},
    u"   C.F. "_s,
    {},
    {},
    {},
    {},
    u"€ ,"_s,
};

const QDateTime kMoment(QDate(2026, 3, 5), QTime(9, 41, 7));
const QString kFooter = u"Stampa eseguita in data 05/03/2026 alle ore 09:41:07"_s;

// The boxes of line n (from 1) and of the printing line, in pixels from the page's corner.
QRectF TitleBox(int n) {
    return QRectF(kMargin + 11.34, kMargin + 90.71 + (n - 1) * 37.795, 196.54, 22.68);
}
QRectF ValueBox(int n) {
    return QRectF(kMargin + 226.77, kMargin + 90.71 + (n - 1) * 37.795, 487.56, 22.68);
}
QRectF FooterBox() {
    return QRectF(kMargin + 11.34, kMargin + 1016.69, 699.21, 22.68);
}

// The words whose centre lies in a rectangle of page pixels, left to right.
QList<const PdfWord*> WordsInBox(const PdfText& pdf, const QRectF& px) {
    const QRectF pt(px.topLeft() * kPxToPt, px.size() * kPxToPt);
    QList<const PdfWord*> found;
    for (const PdfWord& word : pdf.words) {
        const QPointF centre((word.xMin + word.xMax) / 2, (word.yMin + word.yMax) / 2);
        if (word.page == 0 && pt.contains(centre))
            found << &word;
    }
    std::sort(found.begin(), found.end(),
              [](const PdfWord* a, const PdfWord* b) { return a->xMin < b->xMin; });
    return found;
}
QString WordsIn(const PdfText& pdf, const QRectF& px) {
    QStringList texts;
    for (const PdfWord* word : WordsInBox(pdf, px))
        texts << word->text;
    return texts.join(u' ');
}

// Every title and value in its box, left-aligned and centred in its height; the heading and
// the printing line in theirs; nothing else on the page.
void VerifySheet(const QString& path, const QStringList& values) {
    const PdfText pdf = ReadPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    QVERIFY(qAbs(pdf.pages[0].width() - 595.28) < 0.5 &&
            qAbs(pdf.pages[0].height() - 841.89) < 0.5);
    int words = 0;
    for (int n = 1; n <= 24; ++n) {
        const QString where = u"line %1"_s.arg(n);
        QCOMPARE(WordsIn(pdf, TitleBox(n)), kTitles.at(n - 1));
        QCOMPARE(WordsIn(pdf, ValueBox(n)), values.at(n - 1).simplified());
        // A text that starts with a blank (the joining texts of an empty card) starts later.
        const bool flushLeft[] = {true, !values.at(n - 1).startsWith(u' ')};
        const QRectF boxes[] = {TitleBox(n), ValueBox(n)};
        for (int k = 0; k < 2; ++k) {
            const QRectF& box = boxes[k];
            const QList<const PdfWord*> line = WordsInBox(pdf, box);
            words += int(line.size());
            if (line.isEmpty())
                continue;
            if (flushLeft[k])
                QVERIFY2(qAbs(line.first()->xMin - (box.left() + 2) * kPxToPt) < 1.0,
                         qPrintable(where));
            for (const PdfWord* word : line) {
                const double middle = (word->yMin + word->yMax) / 2;
                QVERIFY2(qAbs(middle - box.center().y() * kPxToPt) < 1.5, qPrintable(where));
            }
        }
    }
    QCOMPARE(WordsIn(pdf, QRectF(kMargin + 86.93, kMargin + 11.34, 623.62, 34.02)),
             u"SCHEDA DATI IMMOBILE"_s);
    QCOMPARE(WordsIn(pdf, FooterBox()), kFooter);
    QCOMPARE(int(pdf.words.size()), words + 3 + int(kFooter.split(u' ').size()));
}

// The page at 96 dpi: one pixel per report unit.
QImage RenderPage(const QString& pdf, const QString& folder) {
    const QString stem = QDir(folder).filePath(u"page"_s);
    QProcess render;
    render.start(u"pdftoppm"_s, {u"-r"_s, u"96"_s, u"-png"_s, u"-singlefile"_s, pdf, stem});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    return QImage(stem + u".png"_s).convertToFormat(QImage::Format_RGB32);
}

// Pixels darker than the paper in a rectangle.
int InkIn(const QImage& image, const QRect& rect) {
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    return ink;
}
} // namespace

class TestPropertySheet : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    AppContext context_;
    QStringList opened_;

    QString pdfPath() const { return context_.filePath(u"Immobile.pdf"_s); }
    static void fill(PropertyCard& card, const CardFields& texts) {
        for (const auto& [name, text] : texts)
            card.setText(name, text);
    }
    static void press(PropertyCard& card, const QString& command) {
        card.findChild<QToolButton*>(command)->click();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        context_.programFolder = dir_.path();
        TMisc::setOpener([this](const QString& target) { opened_ << target; });
        Clock::setFixed(kMoment);
    }
    void cleanupTestCase() {
        TMisc::setOpener({});
        Clock::reset();
    }
    void init() {
        opened_.clear();
        QFile::remove(pdfPath());
        QDir(dir_.path()).rmdir(u"Immobile.pdf"_s);
    }

    // The 24 lines from the card's texts, trimmed, the joining texts always in place.
    void lines_data() {
        QTest::addColumn<CardFields>("texts");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("full card") << kFullCard << kFullValues;
        QTest::newRow("empty card") << CardFields{} << kEmptyValues;
        QStringList padded = kEmptyValues;
        padded[0] = u"Box"_s;
        padded[23] = u"€ 350,"_s;
        QTest::newRow("texts trimmed, amount without cents")
            << CardFields{{u"txtImmobile"_s, u"  Box\t "_s}, {u"txtImpRata"_s, u" 350"_s}}
            << padded;
    }
    void lines() {
        QFETCH(CardFields, texts);
        QFETCH(QStringList, values);
        PropertyCardTexts card;
        for (const auto& [name, text] : texts)
            card.insert(name, text);
        const QList<PropertySheetLine> lines = PropertySheetLines(card);
        QCOMPARE(lines.size(), 24);
        QStringList titles, got;
        for (const PropertySheetLine& line : lines) {
            titles << line.title;
            got << line.value;
        }
        QCOMPARE(titles, kTitles);
        QCOMPARE(got, values);
    }

    // The card's PDF command: Immobile.pdf with every value at its place, title and subject
    // "Scheda informativa", an earlier file replaced; Yes opens it, No does not.
    void pdfOfFullAndEmptyCard_data() {
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("open");
        QTest::newRow("full card, open") << true << true;
        QTest::newRow("empty card, do not open") << false << false;
    }
    void pdfOfFullAndEmptyCard() {
        QFETCH(bool, full);
        QFETCH(bool, open);
        WriteFile(pdfPath(), QByteArray(50000, 'x'));
        ScriptedDialogs dialogs;
        dialogs.answers << open;
        PropertyCard card(context_);
        card.show();
        if (full)
            fill(card, kFullCard);
        press(card, u"cmdPDF"_s);

        QCOMPARE(dialogs.texts(),
                 QStringList{u"L'esportazione della scheda in PDF è terminata con successo.\r\n\r\n"
                             u"Si vuole aprire il file?"_s});
        QCOMPARE(dialogs.last().kind, MessageKind::Question);
        QCOMPARE(opened_, open ? QStringList{pdfPath()} : QStringList{});
        VerifySheet(pdfPath(), full ? kFullValues : kEmptyValues);
        const QMap<QString, QString> info = ReadPdfInfo(pdfPath());
        QCOMPARE(info.value(u"Title"_s), u"Scheda informativa"_s);
        QCOMPARE(info.value(u"Subject"_s), u"Scheda informativa"_s);
    }

    // A PDF that cannot be written is told by the engine, and nothing is offered to open.
    void pdfThatCannotBeWritten() {
        QVERIFY(QDir(dir_.path()).mkdir(u"Immobile.pdf"_s));
        ScriptedDialogs dialogs;
        PropertyCard card(context_);
        card.show();
        press(card, u"cmdPDF"_s);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.last().kind, MessageKind::Error);
        QVERIFY(opened_.isEmpty());
    }

    // Printing goes through the print dialog, unsaved texts included; cancelling prints nothing.
    void printThroughTheDialog() {
        const QString printed = dir_.filePath(u"printed.pdf"_s);
        ScriptedDialogs dialogs;
        dialogs.printFile = printed;
        dialogs.printAnswers << false << true;
        PropertyCard card(context_);
        card.show();
        fill(card, kFullCard);
        press(card, u"cmdStampa"_s);
        QCOMPARE(dialogs.printDialogs, 1);
        QVERIFY(!QFileInfo::exists(printed));
        press(card, u"cmdStampa"_s);
        QCOMPARE(dialogs.printDialogs, 2);
        VerifySheet(printed, kFullValues);
        QCOMPARE(PlainTextFault(printed), QString()); // blanks copy as blanks
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(pdfPath()));
    }

    void previewShowsTheSheet() {
        ScriptedDialogs dialogs;
        PropertyCard card(context_);
        card.show();
        fill(card, kFullCard);
        int pages = -1;
        const QString name =
            RunModal([&card] { press(card, u"cmdAnteprima"_s); },
                     [&pages](QWidget* window) {
                         if (auto* view = window->findChild<QPrintPreviewWidget*>())
                             pages = view->pageCount();
                         window->close();
                     });
        QCOMPARE(name, u"QPrintPreviewDialog"_s);
        QCOMPARE(pages, 1);
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(pdfPath()));
    }

    // A value wider than its box is cut at the box's right edge and never wraps onto a second
    // line; the pictures and lines of the template are drawn where they stand.
    void drawnAsTheTemplateSays() {
        CardFields texts = kFullCard;
        texts.append({u"txtImmobile"_s, u"Appartamento signorile "_s.repeated(10).trimmed()});
        ScriptedDialogs dialogs;
        dialogs.answers << false;
        PropertyCard card(context_);
        card.show();
        fill(card, texts);
        press(card, u"cmdPDF"_s);
        const QImage page = RenderPage(pdfPath(), dir_.path());
        QVERIFY(!page.isNull());
        QCOMPARE(page.size(), QSize(794, 1123));

        const QRect value = ValueBox(1).toRect();
        QVERIFY(InkIn(page, QRect(value.right() - 30, value.top(), 28, value.height())) > 0);
        QCOMPARE(InkIn(page, QRect(value.right() + 2, value.top(), 30, value.height())), 0);
        // Between the first and the second line: nothing.
        QCOMPARE(InkIn(page, QRect(value.left(), value.bottom() + 2, value.width(), 12)), 0);

        const auto colour = [&page](double x, double y) {
            return QColor(page.pixel(int(kMargin + x), int(kMargin + y)));
        };
        QCOMPARE(colour(90, 14), QColor(0xFF, 0x8C, 0x00));   // the heading's band
        QCOMPARE(colour(14, 92), QColor(0x00, 0x80, 0x80));   // a title's band
        QCOMPARE(colour(14, 1019), QColor(0xFF, 0x8C, 0x00)); // the printing line's band
        QVERIFY(qGray(colour(400, 60.47).rgb()) < 128);       // linSepara01
        QVERIFY(qGray(colour(400, 1001.58).rgb()) < 128);     // linSepara02
        const QColor folder = colour(11.34 + 32, 11.34 + 36); // the folder's front
        QVERIFY2(folder.red() > 200 && folder.green() > 150 && folder.blue() < 120,
                 qPrintable(folder.name()));
    }

    // Not a check: writes the sheet of a filled card as Immobile.pdf into the folder named by
    // PROPERTY_RENDER_DIR, for scripts/render-properties.sh.
    void renderSheet() {
        const QString dir = qEnvironmentVariable("PROPERTY_RENDER_DIR");
        if (dir.isEmpty())
            QSKIP("PROPERTY_RENDER_DIR not set");
        QVERIFY(QDir().mkpath(dir));
        PropertyCardTexts card;
        for (const auto& [name, text] : kFullCard)
            card.insert(name, text);
        Report report = PropertySheetReport();
        FillPropertySheet(report, card, kMoment);
        QVERIFY(report.exportPdf(QDir(dir).filePath(u"scheda_immobile.pdf"_s),
                                 u"Scheda informativa"_s, u"Scheda informativa"_s));
    }
};

QTEST_MAIN(TestPropertySheet)
#include "tst_propertysheet.moc"
