#include "common/clock.h"
#include "platform/appcontext.h"
#include "platform/report.h"
#include "platform/reportrenderer.h"
#include "receipts/logo.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptprint.h"
#include "receipts/receiptprintwindows.h"

#include "support/pdfwords.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <functional>
#include <memory>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {

constexpr double kPxToPt = 0.75;

// A receipt of 779,75 euro: the March rent and the condominium charges, no ISTAT update.
ReceiptCardTexts SampleCard() {
    return {
        {u"txtNumRic"_s, u"12"_s},
        {u"txtData"_s, u"05/03/2026"_s},
        {u"txtUfficioTer"_s, u"Ufficio di Sondrio"_s},
        {u"txtDataStipula"_s, u"01/02/2025"_s},
        {u"txtDataReg"_s, u"10/02/2025"_s},
        {u"txtCodContratto"_s, u"TJR25T001234000AB"_s},
        {u"txtDurataCon"_s, u"4+4 anni"_s},
        {u"txtCognomeLoc01"_s, u"ROSSI"_s},
        {u"txtNomeLoc01"_s, u"MARIO"_s},
        {u"txtCodFiscLoc01"_s, u"RSSMRA70A01F205X"_s},
        {u"txtCognomeCon01"_s, u"BIANCHI"_s},
        {u"txtNomeCon01"_s, u"LUCA"_s},
        {u"txtCodFiscCon01"_s, u"BNCLCU85M10I829K"_s},
        {u"txtImmobile"_s, u"Appartamento in via Stelvio 12, Sondrio"_s},
        {u"txtNote"_s, u"Pagamento con bonifico"_s},
        {u"txtCausale01"_s, u"Canone di locazione marzo 2026"_s},
        {u"txtImporto01"_s, u"750,00"_s},
        {u"txtPercIstat"_s, QString()},
        {u"txtIstat"_s, QString()},
        {u"txtCausale02"_s, u"Spese condominiali"_s},
        {u"txtImporto02"_s, u"29,75"_s},
        {u"txtImpLettere"_s, u"SETTECENTOSETTANTANOVE"_s},
        {u"txtCents"_s, u"75"_s},
        {u"txtTotRicevuta"_s, u"779,75"_s},
        {u"txtTotImporti"_s, u"779,75"_s},
        {u"txtBollo"_s, u"Documento soggetto a imposta di bollo in base alle normative vigenti."_s},
    };
}

QList<const ReportMemo*> Memos(const Report& report) {
    QList<const ReportMemo*> out;
    for (const ReportItem& item : report.page(0).items) {
        if (const auto* memo = std::get_if<ReportMemo>(&item))
            out << memo;
    }
    return out;
}

template <typename T> const T* Find(const Report& report, const QString& name) {
    for (const ReportItem& item : report.page(0).items) {
        if (const auto* object = std::get_if<T>(&item); object && object->name == name)
            return object;
    }
    return nullptr;
}

QRectF RectOf(const Report& report, const QString& name) {
    for (const ReportItem& item : report.page(0).items) {
        const QRectF rect =
            std::visit([&name](const auto& o) { return o.name == name ? o.rect : QRectF(); }, item);
        if (!rect.isNull())
            return rect;
    }
    return {};
}

// The words of the page whose centre lies in a rectangle of page pixels, left to right.
QList<const PdfWord*> WordsAt(const PdfText& pdf, const QRectF& px) {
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

QString TextAt(const PdfText& pdf, const QRectF& px) {
    QStringList texts;
    for (const PdfWord* word : WordsAt(pdf, px))
        texts << word->text;
    return texts.join(u' ');
}

// The text of a memo as it prints: markers taken out when the memo honours them.
QString Printed(const ReportMemo& memo) {
    QString text = memo.text;
    if (memo.allowMarkup)
        text.remove(QRegularExpression(u"</?[bi]>"_s));
    return text;
}

QFont StyleOf(const ReportMemo& memo) {
    QFont font(u"Arial"_s);
    font.setPixelSize(1000);
    font.setBold(memo.allowMarkup && memo.text.startsWith(u"<b>"));
    font.setItalic(memo.allowMarkup && memo.text.startsWith(u"<i>"));
    return ReportRenderer::textFont(font); // shaped as the engine shapes it: without kerning
}

// pdftotext gives each word the height of its font's ascent plus descent from the face's
// horizontal header: the size a word is set at is that height over this.
double HeightPerPoint(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray hhea = raw.fontTable("hhea");
    if (hhea.size() < 8 || raw.unitsPerEm() <= 0)
        return 1.0;
    const auto ascender = qFromBigEndian<qint16>(hhea.constData() + 4);
    const auto descender = qFromBigEndian<qint16>(hhea.constData() + 6);
    return (ascender - descender) / raw.unitsPerEm();
}

// Points a text takes in the memo's font.
double WidthPt(const ReportMemo& memo, const QString& text) {
    return QFontMetricsF(StyleOf(memo)).horizontalAdvance(text) * memo.fontPx / 1000 * kPxToPt;
}

// Paints the prepared page on an image at 2 pixels per report pixel.
QImage PaintPage(Report& report) {
    report.prepare();
    const PreparedPage& page = report.preparedPages().front();
    QImage image((page.sizePx() * 2).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(2, 2);
    ReportRenderer::paintPage(painter, page);
    return image;
}

// The bounding rectangle, in report pixels, of the pixels inside `px` that are not white.
QRectF InkIn(const QImage& image, const QRectF& px, int tolerance = 30) {
    const QRect area = QRectF(px.topLeft() * 2, px.size() * 2).toAlignedRect() & image.rect();
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 255 - tolerance || c.green() < 255 - tolerance ||
                c.blue() < 255 - tolerance)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.isNull() ? QRectF() : QRectF(QPointF(ink.topLeft()) / 2, QSizeF(ink.size()) / 2);
}

// Runs act on the modal window as soon as it shows, while the opener waits in its exec().
void WhenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        act(QApplication::activeModalWidget());
    });
}

void Click(QWidget* window, const char* name) {
    auto* button = window->findChild<QAbstractButton*>(QLatin1StringView(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestReceiptPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void texts_data();
    void texts();
    void templateObjects_data();
    void templateObjects();
    void markupOnlyWhereFilledWithIt();
    void valuesPrintAsTyped();
    void printedTextsAtTheirPlaceAndSize_data();
    void printedTextsAtTheirPlaceAndSize();
    void amountLineBoldAndCentred();
    void bothCopiesCarryTheSameTexts();
    void longValuesAreCutAtTheBoxEdge();
    void logo_data();
    void logo();
    void windows_data();
    void windows();
    void printWindowOutcomes_data();
    void printWindowOutcomes();
    void cardPrintsWhatItShows();
    void cardPreview();
    void renderScreenshots();

private:
    // Prints through the print window with the given choice into a PDF and reads it back.
    PdfText printThroughWindow(const ReceiptCardTexts& card, bool two, const QString& file);

    std::unique_ptr<QTemporaryDir> dir_;
    AppContext context_;
};

void TestReceiptPrint::init() {
    Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    context_ = AppContext{dir_->path(), {}, {}, {}, {}};
}

void TestReceiptPrint::cleanup() {
    dir_.reset();
    Clock::reset();
}

PdfText TestReceiptPrint::printThroughWindow(const ReceiptCardTexts& card, bool two,
                                             const QString& file) {
    const QString path = QDir(dir_->path()).filePath(file);
    ScriptedDialogs dialogs;
    dialogs.printFile = path;
    dialogs.acceptPrint = true;
    bool closed = false;
    WhenModal([&](QWidget* window) {
        if (two)
            Click(window, "optDue");
        Click(window, "btnStampa");
        closed = !window->isVisible();
    });
    OpenReceiptPrint(nullptr, context_, card);
    [&] {
        QVERIFY(closed);
        QCOMPARE(dialogs.printDialogs, 1);
    }();
    return ReadPdfWords(path);
}

void TestReceiptPrint::texts_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field"); // a card text to replace first
    QTest::addColumn<QString>("value");
    const int large = int(ReceiptFormat::Large), small = int(ReceiptFormat::Small);
    const auto row = [](const char* name, int format, const char* object, const QString& text,
                        const QString& field = {}, const QString& value = {}) {
        QTest::newRow(name) << format << QString::fromLatin1(object) << text << field << value;
    };
    row("number", large, "txtNumRic", u"<b>Ricevuta d'affitto n. 12</b>"_s);
    row("date", small, "txtData", u"<b>Data emissione:  05/03/2026</b>"_s);
    row("amount line", large, "txtTotRicevuta",
        u"<b>€  779,75   dicasi euro   SETTECENTOSETTANTANOVE/75</b>"_s);
    row("total", small, "txtTotale", u"<b>779,75 </b>"_s);
    row("landlord", large, "txtLocatore", u"ROSSI MARIO"_s);
    row("tenant code", small, "txtCodFiscCon01", u"C.F.  BNCLCU85M10I829K"_s);
    row("empty percentage", large, "txtPercIstat", u"%"_s);
    row("empty line", large, "txtCausale05", QString());
    row("stamp duty", small, "txtBollo",
        u"Documento soggetto a imposta di bollo in base alle normative vigenti."_s);
    row("declaration, large", large, "titTitoli01",
        u"<i>Con la presente, in riferimento al contratto di locazione di cui sopra, il "
        u"Locatore dichiara di aver ricevuto dal Conduttore</i>"_s);
    row("declaration 2, large", large, "titTitoli02", u"<i>la somma di</i>"_s);
    row("declaration, small", small, "titTitoli01",
        u"<i>Con la presente, in riferimento al contratto di locazione di cui sopra, il "
        u"Locatore dichiara di aver</i>"_s);
    row("declaration 2, small", small, "titTitoli02",
        u"<i>ricevuto dal Conduttore la somma di</i>"_s);
    row("privacy", large, "titPrivacy02", u"<i>o utilizzati per l'invio di pubblicità.</i>"_s);
    row("unit heading", small, "titDescImmobile", u"<b>UNITA' IMMOBILIARE LOCATA</b>"_s);
    // Values print trimmed and on one line.
    row("blanks around", large, "txtNote", u"Saldo"_s, u"txtNote"_s, u"  Saldo \t"_s);
    row("line breaks", small, "txtImmobile", u"Box auto  piano -1"_s, u"txtImmobile"_s,
        u"Box auto\r\npiano -1"_s);
    row("no first name", large, "txtConduttore", u"BIANCHI "_s, u"txtNomeCon01"_s, QString());
    row("empty tax code", small, "txtCodFiscLoc01", u"C.F.  "_s, u"txtCodFiscLoc01"_s, u" "_s);
}

void TestReceiptPrint::texts() {
    QFETCH(int, format);
    QFETCH(QString, object);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, value);
    ReceiptCardTexts card = SampleCard();
    if (!field.isEmpty())
        card.insert(field, value);
    const auto fmt = ReceiptFormat(format);
    const QHash<QString, QString> texts = ReceiptMemoTexts(card, fmt);
    QVERIFY2(texts.contains(object), qPrintable(object));
    QCOMPARE(texts.value(object), text);
    // What the report holds after filling, in every copy.
    Report report = ReceiptReport(fmt);
    FillReceiptReport(report, fmt, card, DefaultLogo());
    for (const QString& suffix : ReceiptCopySuffixes(fmt))
        QCOMPARE(Find<ReportMemo>(report, object + suffix)->text, text);
    // The small format has no privacy notice.
    QCOMPARE(texts.contains(u"titPrivacy01"_s), fmt == ReceiptFormat::Large);
}

void TestReceiptPrint::templateObjects_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("pt");     // texts only
    QTest::addColumn<int>("align");     // texts only
    QTest::addColumn<QColor>("fill");   // boxes only
    QTest::addColumn<QString>("fixed"); // the template's own text
    const int L = int(ReceiptFormat::Large), S = int(ReceiptFormat::Small);
    const int left = int(Qt::AlignLeft | Qt::AlignTop),
              centre = int(Qt::AlignHCenter | Qt::AlignTop),
              right = int(Qt::AlignRight | Qt::AlignTop), middle = int(Qt::AlignCenter);
    const QColor white(Qt::white), none, lavender(0xE6, 0xE6, 0xFA), lightBlue(0xAD, 0xD8, 0xE6),
        beige(0xF5, 0xF5, 0xDC);
    const auto row = [](int format, const char* name, QRectF rect, double pt, int align,
                        QColor fill, const QString& fixed = {}) {
        QTest::newRow(name) << format << QString::fromLatin1(name) << rect << pt << align << fill
                            << fixed;
    };
    row(L, "lineBottom", {37.8, 1088.5, 718.1, 0}, 0, 0, none);
    row(L, "lineRight", {755.9, 37.8, 0, 1050.7}, 0, 0, none);
    row(L, "imgLogo", {52.9, 56.7, 291.0, 143.6}, 0, 0, none);
    row(L, "shpNumFatt", {378.0, 52.9, 362.8, 45.4}, 0, 0, lavender);
    row(L, "txtData", {389.3, 77.5, 340.2, 15.1}, 9, left, none);
    row(L, "icoBollo", {532.9, 113.4, 207.9, 151.2}, 0, 0, white);
    row(L, "titBollo", {536.7, 173.9, 200.3, 24.6}, 8, middle, none, u"BOLLO VIGENTE"_s);
    row(L, "txtBollo", {52.9, 249.4, 472.4, 15.1}, 7, left, none);
    row(L, "titDurataCon", {60.5, 400.6, 253.2, 15.1}, 9, left, none);
    row(L, "txtDataReg", {325.0, 355.3, 412.0, 15.1}, 9, left, none);
    row(L, "titDescImmobile", {56.7, 446.0, 680.3, 15.1}, 9, centre, none);
    row(L, "txtCodFiscCon01", {570.7, 525.4, 166.3, 15.1}, 9, left, none);
    row(L, "titTitoli01", {52.9, 589.6, 699.2, 15.1}, 9, left, none);
    row(L, "txtCausale07", {60.5, 861.7, 506.5, 15.1}, 9, left, none);
    row(L, "txtImporto08", {578.3, 884.4, 155.0, 15.1}, 9, right, none);
    row(L, "shpImporto", {574.5, 718.1, 166.3, 189.0}, 0, 0, white);
    row(L, "lineFirma", {68.0, 1001.6, 328.8, 0}, 0, 0, none);
    row(L, "shpTotale", {419.5, 1005.4, 321.3, 22.7}, 0, 0, white);
    row(L, "txtPercIstat", {579.8, 948.7, 155.0, 15.1}, 9, right, none);
    row(L, "Memo10", {56.7, 1037.9, 676.5, 11.3}, 6, left, none,
        u"Tutti gli importi sono espressi in euro e centesimi di euro."_s);
    row(L, "titPrivacy02", {52.9, 1071.9, 695.4, 12.1}, 7, left, none);
    row(S, "lineTop_A", {37.8, 37.8, 510.2, 0}, 0, 0, none);
    row(S, "lineRight_A", {548.0, 37.8, 0, 718.1}, 0, 0, none);
    row(S, "lineRight_B", {1077.2, 37.8, 0, 718.1}, 0, 0, none);
    row(S, "lineLeft_B", {566.9, 37.8, 0, 718.1}, 0, 0, none);
    row(S, "imgLogo_B", {574.5, 45.4, 226.8, 143.6}, 0, 0, none);
    row(S, "shpNumRic_A", {279.7, 45.4, 260.8, 41.6}, 0, 0, lightBlue);
    row(S, "shpNumRic_B", {808.8, 45.4, 260.8, 41.6}, 0, 0, beige);
    row(S, "icoBollo_A", {332.6, 94.5, 207.9, 151.2}, 0, 0, none);
    row(S, "shpCopia_A", {45.4, 223.0, 272.1, 22.7}, 0, 0, lightBlue);
    row(S, "shpCopia_B", {574.5, 223.0, 272.1, 22.7}, 0, 0, beige);
    row(S, "titCopia_A", {49.1, 226.8, 263.8, 14.4}, 8, centre, none, u"COPIA PER IL CONDUTTORE"_s);
    row(S, "titCopia_B", {578.2, 226.8, 263.8, 14.4}, 8, centre, none, u"COPIA PER IL LOCATORE"_s);
    row(S, "txtUfficioTer_B", {795.9, 272.9, 269.1, 12.1}, 7, left, none);
    row(S, "titNote_A", {52.9, 427.1, 132.3, 12.1}, 7, left, none);
    row(S, "txtConduttore_A", {192.8, 412.0, 189.0, 12.1}, 7, left, none);
    row(S, "titTitoli02_B", {574.5, 461.9, 495.1, 13.6}, 8, left, none);
    row(S, "txtTotRicevuta_A", {49.1, 483.8, 486.8, 15.1}, 8, centre, none);
    row(S, "txtImporto_B", {926.0, 529.1, 139.8, 15.1}, 8, centre, none);
    row(S, "txtCausale08_A", {52.9, 664.4, 325.0, 12.1}, 7, left, none);
    row(S, "txtImporto03_B", {926.0, 581.3, 136.1, 12.1}, 7, right, none);
    row(S, "shpQuietanza_A", {294.8, 687.9, 245.7, 60.5}, 0, 0, white);
    row(S, "titTotale_A", {298.6, 734.0, 124.7, 12.1}, 7, left, none);
    row(S, "txtPercIstat_B", {956.2, 705.3, 105.8, 12.1}, 7, right, none);
    row(S, "txtBollo_B", {566.9, 759.7, 510.2, 15.1}, 7, left, none);
}

void TestReceiptPrint::templateObjects() {
    QFETCH(int, format);
    QFETCH(QString, name);
    QFETCH(QRectF, rect);
    QFETCH(double, pt);
    QFETCH(int, align);
    QFETCH(QColor, fill);
    QFETCH(QString, fixed);
    const Report report = ReceiptReport(ReceiptFormat(format));
    const QRectF actual = RectOf(report, name);
    const auto close = [](double a, double b) { return qAbs(a - b) < 0.051; };
    QVERIFY2(close(actual.left(), rect.left()) && close(actual.top(), rect.top()) &&
                 close(actual.width(), rect.width()) && close(actual.height(), rect.height()),
             qPrintable(u"%1,%2 %3x%4"_s.arg(actual.left())
                            .arg(actual.top())
                            .arg(actual.width())
                            .arg(actual.height())));
    if (const ReportMemo* memo = Find<ReportMemo>(report, name)) {
        QCOMPARE(memo->fontFamily, u"Arial"_s);
        QVERIFY(qAbs(memo->fontPx - pt * 96 / 72) < 1e-9);
        QCOMPARE(int(memo->alignment), align);
        QVERIFY(!memo->wordWrap);
        QCOMPARE(memo->color, QColor(Qt::black));
        QVERIFY(!memo->fill.isValid());
        QVERIFY(!memo->frame.isValid());
        QCOMPARE(memo->text, fixed);
    } else if (const ReportBox* box = Find<ReportBox>(report, name)) {
        QCOMPARE(box->fill, fill);
        QCOMPARE(box->frame, QColor(Qt::black));
    } else if (const ReportPicture* picture = Find<ReportPicture>(report, name)) {
        QCOMPARE(picture->fit, PictureFit::KeepAspect);
    } else {
        QVERIFY2(Find<ReportLine>(report, name), qPrintable(name));
    }
    // The page.
    const ReportPage& page = report.page(0);
    QCOMPARE(page.orientation,
             format == int(ReceiptFormat::Large) ? QPageLayout::Portrait : QPageLayout::Landscape);
    QCOMPARE(page.paperMm, QSizeF(210, 297));
    QCOMPARE(page.marginsMm, QMarginsF());
}

// Markers work in the headings and labels; a card value that holds them prints them as typed.
void TestReceiptPrint::markupOnlyWhereFilledWithIt() {
    ReceiptCardTexts card = SampleCard();
    card.insert(u"txtImmobile"_s, u"Box <b>auto</b> <i>n. 3</i>"_s);
    for (const ReceiptFormat format : {ReceiptFormat::Large, ReceiptFormat::Small}) {
        Report report = ReceiptReport(format);
        FillReceiptReport(report, format, card, DefaultLogo());
        for (const ReportMemo* memo : Memos(report)) {
            const bool marked = memo->text.contains(u"<b>") || memo->text.contains(u"<i>");
            const bool value = memo->name.startsWith(u"txtImmobile");
            QVERIFY2(memo->allowMarkup == (marked && !value), qPrintable(memo->name));
        }
    }
    const PdfText pdf = printThroughWindow(card, false, u"markup.pdf"_s);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(TextAt(pdf, QRectF(226.8, 480.0, 510.2, 15.1)), u"Box <b>auto</b> <i>n. 3</i>"_s);
    QCOMPARE(TextAt(pdf, QRectF(60.5, 480.0, 155.0, 15.1)), u"Descrizione immobile:"_s);
}

// What the card holds prints as typed, among the headings' markup too: a tag or an "&lt;" in a
// value is not markup, and "[DATE]" is not today's date.
void TestReceiptPrint::valuesPrintAsTyped() {
    ReceiptCardTexts card = SampleCard();
    card.insert(u"txtNumRic"_s, u"12</b> <i>&lt;"_s);
    card.insert(u"txtNote"_s, u"Rata [DATE] & <b>"_s);
    const PdfText pdf = printThroughWindow(card, false, u"typed.pdf"_s);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(TextAt(pdf, QRectF(389.3, 58.6, 340.2, 15.1)),
             u"Ricevuta d'affitto n. 12</b> <i>&lt;"_s);
    QCOMPARE(TextAt(pdf, QRectF(226.8, 548.0, 510.2, 15.1)), u"Rata [DATE] & <b>"_s);
    QVERIFY(!pdf.find(u"14/03/2026"_s));
    // Printed to a file, blanks copy as blanks.
    QCOMPARE(PlainTextFault(QDir(dir_->path()).filePath(u"typed.pdf"_s)), QString());
}

void TestReceiptPrint::printedTextsAtTheirPlaceAndSize_data() {
    QTest::addColumn<bool>("two");
    QTest::newRow("large, repDocumento") << false;
    QTest::newRow("small, repDuplice") << true;
}

// Every text of the sheet, printed through the print window into a PDF, read back word by word:
// the words of each object lie in its box, start (or end, or centre) where its alignment puts
// them, at its type size and in its style.
void TestReceiptPrint::printedTextsAtTheirPlaceAndSize() {
    QFETCH(bool, two);
    const ReceiptFormat format = two ? ReceiptFormat::Small : ReceiptFormat::Large;
    const PdfText pdf = printThroughWindow(SampleCard(), two, u"printed.pdf"_s);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    const QSizeF a4(595.3, 841.9);
    const QSizeF paper = two ? a4.transposed() : a4;
    QVERIFY(qAbs(pdf.pages[0].width() - paper.width()) < 0.5 &&
            qAbs(pdf.pages[0].height() - paper.height()) < 0.5);

    Report report = ReceiptReport(format);
    FillReceiptReport(report, format, SampleCard(), DefaultLogo());
    int wordsChecked = 0;
    for (const ReportMemo* memo : Memos(report)) {
        const QString expected = Printed(*memo).simplified();
        const QList<const PdfWord*> words = WordsAt(pdf, memo->rect);
        QStringList texts;
        for (const PdfWord* word : words)
            texts << word->text;
        QVERIFY2(texts.join(u' ') == expected, qPrintable(memo->name + u": "_s + texts.join(u' ')));
        if (words.isEmpty())
            continue;
        const QFont style = StyleOf(*memo);
        const double pt = memo->fontPx * 72 / 96;
        for (const PdfWord* word : words) {
            const double size = (word->yMax - word->yMin) / HeightPerPoint(style);
            QVERIFY2(qAbs(size - pt) < 0.02,
                     qPrintable(u"%1 '%2' at %3 pt"_s.arg(memo->name, word->text).arg(size)));
            const double width = WidthPt(*memo, word->text);
            QVERIFY2(qAbs(word->xMax - word->xMin - width) < 0.1 + width * 0.005,
                     qPrintable(u"%1 '%2' %3 pt wide, %4 in its style"_s.arg(memo->name, word->text)
                                    .arg(word->xMax - word->xMin)
                                    .arg(width)));
            ++wordsChecked;
        }
        // Where the alignment puts the text, within a fifth of a point.
        const double first = words.first()->xMin, last = words.last()->xMax;
        const QRectF inner =
            memo->rect.adjusted(memo->paddingX, memo->paddingY, -memo->paddingX, -memo->paddingY);
        const double top = words.first()->yMin / kPxToPt;
        double expectedX = 0, actualX = 0;
        if (memo->alignment & Qt::AlignHCenter) {
            // A centred line ends in no blank here.
            expectedX = inner.center().x();
            actualX = (first + last) / 2 / kPxToPt;
        } else if (memo->alignment & Qt::AlignRight) {
            const double blanks =
                WidthPt(*memo, u" "_s) * (Printed(*memo).size() - Printed(*memo).trimmed().size());
            expectedX = inner.right();
            actualX = (last + blanks) / kPxToPt;
        } else {
            expectedX = inner.left();
            actualX = first / kPxToPt;
        }
        QVERIFY2(
            qAbs(actualX - expectedX) < 0.27,
            qPrintable(u"%1 at x %2, expected %3"_s.arg(memo->name).arg(actualX).arg(expectedX)));
        if (memo->alignment & Qt::AlignVCenter) {
            const double middle = (words.first()->yMin + words.first()->yMax) / 2 / kPxToPt;
            QVERIFY2(qAbs(middle - memo->rect.center().y()) < 0.27, qPrintable(memo->name));
        } else {
            QVERIFY2(
                qAbs(top - inner.top()) < 0.27,
                qPrintable(u"%1 at y %2, expected %3"_s.arg(memo->name).arg(top).arg(inner.top())));
        }
    }
    QVERIFY(wordsChecked > (two ? 160 : 80));
    // Nothing printed outside the objects.
    QCOMPARE(wordsChecked, int(pdf.words.size()));
}

void TestReceiptPrint::amountLineBoldAndCentred() {
    const PdfText pdf = printThroughWindow(SampleCard(), false, u"amount.pdf"_s);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    const QList<const PdfWord*> words = WordsAt(pdf, QRectF(56.7, 638.7, 680.3, 15.1));
    QStringList texts;
    for (const PdfWord* word : words)
        texts << word->text;
    QCOMPARE(texts, QStringList({u"€"_s, u"779,75"_s, u"dicasi"_s, u"euro"_s,
                                 u"SETTECENTOSETTANTANOVE/75"_s}));
    // Two blanks after the euro sign, three around "dicasi euro", in bold.
    ReportMemo bold;
    bold.text = u"<b>x</b>"_s;
    bold.allowMarkup = true;
    bold.setFontPt(9);
    ReportMemo regular = bold;
    regular.allowMarkup = false;
    const double blank = WidthPt(bold, u" "_s);
    const double gaps[] = {2 * blank, 3 * blank, blank, 3 * blank};
    for (int k = 0; k < 4; ++k)
        QVERIFY2(qAbs(words[k + 1]->xMin - words[k]->xMax - gaps[k]) < 0.1, qPrintable(texts[k]));
    for (const PdfWord* word : words) {
        const double boldWidth = WidthPt(bold, word->text);
        QVERIFY2(qAbs(word->xMax - word->xMin - boldWidth) < 0.1, qPrintable(word->text));
    }
    QVERIFY(WidthPt(bold, u"dicasi"_s) - WidthPt(regular, u"dicasi"_s) > 2);
    const double centre = (words.first()->xMin + words.last()->xMax) / 2 / kPxToPt;
    QVERIFY(qAbs(centre - (56.7 + 680.3 / 2)) < 0.27);
}

// The landlord's copy is the tenant's 529.1 px further right, word for word, but for its label.
void TestReceiptPrint::bothCopiesCarryTheSameTexts() {
    const PdfText pdf = printThroughWindow(SampleCard(), true, u"copies.pdf"_s);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    const double middle = (548.0 + 566.9) / 2 * kPxToPt;
    const double shift = kSecondCopyShift * kPxToPt;
    QList<const PdfWord*> left, right;
    for (const PdfWord& word : pdf.words)
        (word.xMin > middle ? right : left) << &word;
    // The copy labels differ; every other word of one copy has its twin in the other.
    const QRectF label(49.1, 226.8, 263.8, 14.4);
    QCOMPARE(TextAt(pdf, label), u"COPIA PER IL CONDUTTORE"_s);
    QCOMPARE(TextAt(pdf, label.translated(kSecondCopyShift, 0)), u"COPIA PER IL LOCATORE"_s);
    const auto inLabel = [&label](const PdfWord* word, double dx) {
        return QRectF(label.topLeft() * kPxToPt, label.size() * kPxToPt)
            .contains(QPointF((word->xMin + word->xMax) / 2 - dx, (word->yMin + word->yMax) / 2));
    };
    left.removeIf([&](const PdfWord* word) { return inLabel(word, 0); });
    right.removeIf([&](const PdfWord* word) { return inLabel(word, shift); });
    QVERIFY(left.size() > 80);
    QCOMPARE(right.size(), left.size());
    for (const PdfWord* word : left) {
        const auto twin = std::find_if(right.cbegin(), right.cend(), [&](const PdfWord* other) {
            return other->text == word->text && qAbs(other->xMin - shift - word->xMin) < 0.1 &&
                   qAbs(other->xMax - shift - word->xMax) < 0.1 &&
                   qAbs(other->yMin - word->yMin) < 0.01 && qAbs(other->yMax - word->yMax) < 0.01;
        });
        QVERIFY2(twin != right.cend(),
                 qPrintable(u"%1 at %2, %3"_s.arg(word->text).arg(word->xMin).arg(word->yMin)));
    }
}

// A value longer than its box ends at the box's edge: not wrapped onto a second line, not set
// smaller.
void TestReceiptPrint::longValuesAreCutAtTheBoxEdge() {
    ReceiptCardTexts card = SampleCard();
    const QString longText =
        QString(u"Appartamento al secondo piano con cantina e box "_s).repeated(5);
    card.insert(u"txtImmobile"_s, longText);
    for (const ReceiptFormat format : {ReceiptFormat::Large, ReceiptFormat::Small}) {
        Report report = ReceiptReport(format);
        FillReceiptReport(report, format, card, ClearedLogo());
        const QImage page = PaintPage(report);
        const QString name = format == ReceiptFormat::Large ? u"txtImmobile"_s : u"txtImmobile_A"_s;
        const QRectF box = RectOf(report, name);
        const QRectF frame = RectOf(
            report, format == ReceiptFormat::Large ? u"shpDatiImmobile"_s : u"shpDatiImmobile_A"_s);
        // Ink up to the box's right edge and none between it and the frame around it.
        const QRectF ink = InkIn(page, box.adjusted(0, 0, 0, 0));
        QVERIFY2(ink.right() > box.right() - 1.5, qPrintable(QString::number(ink.right())));
        QVERIFY(InkIn(page, QRectF(box.right() + 0.5, box.top(), frame.right() - box.right() - 1.5,
                                   box.height()))
                    .isNull());
        // One line, at the size of a short value.
        const double pt = format == ReceiptFormat::Large ? 9 : 7;
        QVERIFY2(ink.height() < pt * 96 / 72 * 1.15, qPrintable(QString::number(ink.height())));
    }
}

void TestReceiptPrint::logo_data() {
    QTest::addColumn<QString>("file"); // written as Logo.bmp; "" none, "garbage" unreadable
    QTest::addColumn<QSizeF>("inkSize");
    QTest::addColumn<bool>("blue");
    // The default euro sign: a blue mark in the middle of the box.
    QTest::newRow("no Logo.bmp") << QString() << QSizeF() << true;
    QTest::newRow("unreadable Logo.bmp") << u"garbage"_s << QSizeF() << true;
    // The eraser's white 2 x 2: an empty box.
    QTest::newRow("cleared") << u"cleared"_s << QSizeF(0, 0) << false;
    // A 600 x 400 picture scaled into 291.0 x 143.6, proportions kept, centred.
    QTest::newRow("600 x 400") << u"red"_s << QSizeF(215.4, 143.6) << false;
}

void TestReceiptPrint::logo() {
    QFETCH(QString, file);
    QFETCH(QSizeF, inkSize);
    QFETCH(bool, blue);
    const QString path = context_.filePath(u"Logo.bmp"_s);
    if (file == u"garbage") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("BM not really a bitmap");
    } else if (file == u"cleared") {
        QVERIFY(ClearedLogo().save(path, "BMP"));
    } else if (file == u"red") {
        QImage red(600, 400, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path, "BMP"));
    }
    ReceiptPrintWindow window(context_);
    Report report = ReceiptReport(ReceiptFormat::Large);
    FillReceiptReport(report, ReceiptFormat::Large, SampleCard(), window.logo());
    const QImage page = PaintPage(report);
    const QRectF box(52.9, 56.7, 291.0, 143.6);
    const QRectF ink = InkIn(page, box);
    if (blue) {
        QCOMPARE(window.logo(), DefaultLogo());
        QVERIFY(!ink.isNull());
        QVERIFY(qAbs(ink.center().x() - box.center().x()) < 10);
        int bluePixels = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                bluePixels += c.blue() > c.red() + 60 ? 1 : 0;
            }
        }
        QVERIFY2(bluePixels > 2000, qPrintable(QString::number(bluePixels)));
    } else if (inkSize.isEmpty()) {
        QVERIFY2(ink.isNull(), qPrintable(u"%1x%2"_s.arg(ink.width()).arg(ink.height())));
    } else {
        QVERIFY2(qAbs(ink.width() - inkSize.width()) < 1.5 &&
                     qAbs(ink.height() - inkSize.height()) < 1.5,
                 qPrintable(u"%1x%2"_s.arg(ink.width()).arg(ink.height())));
        QVERIFY(qAbs(ink.center().x() - box.center().x()) < 1);
    }
    // The small format's two boxes carry the same picture.
    Report small = ReceiptReport(ReceiptFormat::Small);
    FillReceiptReport(small, ReceiptFormat::Small, SampleCard(), window.logo());
    QCOMPARE(Find<ReportPicture>(small, u"imgLogo_A"_s)->image, window.logo());
    QCOMPARE(Find<ReportPicture>(small, u"imgLogo_B"_s)->image, window.logo());
}

void TestReceiptPrint::windows_data() {
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<QString>("button");
    QTest::newRow("print") << true << u"frmStampaRic"_s << u"Stampa ricevuta d'affitto"_s
                           << u"Stampa ricevuta"_s
                           << u"Questa operazione provvederà a\nstampare su carta il documento "
                              u"con\ni dati immessi nei campi di testo."_s
                           << u"Premere il pulsante Stampa per\ndare avvio alla stampa su carta\n"
                              u"oppure premere Annulla per\nannullare l'operazione."_s
                           << u"Stampa"_s;
    QTest::newRow("preview") << false << u"frmAnteprimaRic"_s << u"Anteprima di stampa"_s
                             << u"Anteprima di stampa"_s
                             << u"Questa operazione consente di\nvisualizzare in anteprima i dati "
                                u"che\nappariranno in stampa."_s
                             << u"Fare clic su Mostra anteprima\nper visualizzare il documento\n"
                                u"sullo schermo prima di eseguire\nla stampa su carta."_s
                             << u"Mostra anteprima"_s;
}

void TestReceiptPrint::windows() {
    QFETCH(bool, print);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, explanation);
    QFETCH(QString, instructions);
    QFETCH(QString, button);
    std::unique_ptr<ReceiptOutputWindow> window;
    if (print)
        window = std::make_unique<ReceiptPrintWindow>(context_);
    else
        window = std::make_unique<ReceiptPreviewWindow>(context_);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->objectName(), name);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->findChild<QLabel*>(u"lblTitolo"_s)->text(), title);
    QCOMPARE(window->findChild<QLabel*>(u"lblDescrizione"_s)->text(), explanation);
    QCOMPARE(window->findChild<QLabel*>(u"lblIstruzioni"_s)->text(), instructions);
    QCOMPARE(window->findChild<QPushButton*>(u"btnStampa"_s)->text(), button);
    QCOMPARE(window->findChild<QPushButton*>(u"btnAnnulla"_s)->text(), u"Annulla"_s);
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                                       Qt::WindowContextHelpButtonHint)));
    auto* optUno = window->findChild<QRadioButton*>(u"optUno"_s);
    auto* optDue = window->findChild<QRadioButton*>(u"optDue"_s);
    QCOMPARE(optUno != nullptr, print);
    if (!print)
        return;
    QCOMPARE(optUno->text(), u"Stampa una ricevuta grande su foglio A4."_s);
    QCOMPARE(optDue->text(), u"Stampa due ricevute piccole su foglio A4."_s);
    auto* memory = window->findChild<QLabel*>(u"lblMemory"_s);
    QVERIFY(memory->isHidden());
    QVERIFY(optUno->isChecked());
    QCOMPARE(memory->text(), u"uno"_s);
    // Chosen from the keyboard: the arrow moves between the two.
    optUno->setFocus();
    QTest::keyClick(optUno, Qt::Key_Down);
    QVERIFY(optDue->isChecked());
    QCOMPARE(memory->text(), u"due"_s);
    QTest::mouseClick(optUno, Qt::LeftButton);
    QCOMPARE(memory->text(), u"uno"_s);
}

void TestReceiptPrint::printWindowOutcomes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("acceptPrint");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("printDialogs");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QStringList>("errors");
    // Annulla prints nothing; a cancelled print dialog closes the window as a print does; a
    // printer that cannot be used is reported and the window stays for another try.
    QTest::newRow("Annulla") << u"btnAnnulla"_s << true << u"never.pdf"_s << 0 << false
                             << QStringList();
    QTest::newRow("print dialog cancelled")
        << u"btnStampa"_s << false << u"never.pdf"_s << 1 << false << QStringList();
    QTest::newRow("printer unusable")
        << u"btnStampa"_s << true << u"no such folder/never.pdf"_s << 1 << true
        << QStringList{u"Impossibile stampare il documento."_s};
}

void TestReceiptPrint::printWindowOutcomes() {
    QFETCH(QString, button);
    QFETCH(bool, acceptPrint);
    QFETCH(QString, file);
    QFETCH(int, printDialogs);
    QFETCH(bool, stays);
    QFETCH(QStringList, errors);
    ScriptedDialogs dialogs;
    dialogs.printFile = QDir(dir_->path()).filePath(file);
    dialogs.acceptPrint = acceptPrint;
    QString shown;
    bool stayed = false;
    WhenModal([&](QWidget* window) {
        shown = window->objectName();
        Click(window, button.toLatin1().constData());
        stayed = window->isVisible();
        window->close();
    });
    OpenReceiptPrint(nullptr, context_, SampleCard());
    QCOMPARE(shown, u"frmStampaRic"_s);
    QCOMPARE(stayed, stays);
    QCOMPARE(dialogs.printDialogs, printDialogs);
    QCOMPARE(dialogs.texts(MessageKind::Error), errors);
    QVERIFY(!QFile::exists(dialogs.printFile));
}

// An unsaved receipt, amounts typed but no total asked for: the card works the total out,
// prints what it shows and stores nothing.
void TestReceiptPrint::cardPrintsWhatItShows() {
    ScriptedDialogs dialogs;
    const QString path = QDir(dir_->path()).filePath(u"card.pdf"_s);
    dialogs.printFile = path;
    dialogs.acceptPrint = true;
    ReceiptCard card(context_);
    card.openYear(dir_->path(), u"2026"_s);
    card.showScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const ReceiptCardTexts sample = SampleCard();
    for (const char* name :
         {"txtNumRic", "txtData", "txtCognomeLoc01", "txtNomeLoc01", "txtCognomeCon01",
          "txtImmobile", "txtCausale01", "txtImporto01", "txtCausale02", "txtImporto02"}) {
        QLineEdit* edit = card.box(QString::fromLatin1(name));
        edit->setFocus();
        QTest::keyClicks(edit, sample.value(QString::fromLatin1(name)));
    }
    card.comboBox(u"txtBollo")->setEditText(u"  Esente da bollo  "_s);
    QCOMPARE(card.box(u"txtTotRicevuta")->text(), u"0,00"_s);
    QString shown;
    WhenModal([&shown](QWidget* window) {
        shown = window->objectName();
        Click(window, "optDue");
        Click(window, "btnStampa");
    });
    QTest::mouseClick(card.button(u"cmdStampa"), Qt::LeftButton);
    QCOMPARE(shown, u"frmStampaRic"_s);
    QCOMPARE(card.box(u"txtTotRicevuta")->text(), u"779,75"_s);
    const PdfText pdf = ReadPdfWords(path);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    for (const double shift : {0.0, kSecondCopyShift}) {
        QCOMPARE(TextAt(pdf, QRectF(49.1 + shift, 483.8, 486.8, 15.1)),
                 u"€ 779,75 dicasi euro SETTECENTOSETTANTANOVE/75"_s);
        QCOMPARE(TextAt(pdf, QRectF(287.2 + shift, 49.1, 245.7, 15.1)),
                 u"Ricevuta d'affitto n. 12"_s);
        QCOMPARE(TextAt(pdf, QRectF(192.8 + shift, 396.9, 189.0, 12.1)), u"ROSSI MARIO"_s);
        QCOMPARE(TextAt(pdf, QRectF(192.8 + shift, 412.0, 189.0, 12.1)), u"BIANCHI"_s);
        QCOMPARE(TextAt(pdf, QRectF(393.1 + shift, 396.9, 143.6, 12.1)), u"C.F."_s);
        QCOMPARE(TextAt(pdf, QRectF(427.1 + shift, 690.9, 105.8, 12.1)), u"779,75"_s);
        QCOMPARE(TextAt(pdf, QRectF(427.1 + shift, 705.3, 105.8, 12.1)), u"%"_s);
        QCOMPARE(TextAt(pdf, QRectF(37.8 + shift, 759.7, 510.2, 15.1)), u"Esente da bollo"_s);
    }
    // Printing stores nothing: the year's archive is not even created.
    QVERIFY(!QFile::exists(card.archivePath()));
    QCOMPARE(card.lblPosizione()->text(), QString());
}

void TestReceiptPrint::cardPreview() {
    ScriptedDialogs dialogs;
    ReceiptCard card(context_);
    card.openYear(dir_->path(), u"2026"_s);
    card.showScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    card.box(u"txtImporto01")->setText(u"10,50"_s);
    QString shown;
    bool previewShown = false;
    bool closed = false;
    WhenModal([&](QWidget* window) {
        shown = window->objectName();
        QTimer::singleShot(0, [&previewShown] {
            QTRY_VERIFY(qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()));
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            previewShown = preview->printer()->pageLayout().orientation() == QPageLayout::Portrait;
            preview->close();
        });
        Click(window, "btnStampa");
        closed = !window->isVisible();
    });
    QTest::mouseClick(card.button(u"cmdAnteprima"), Qt::LeftButton);
    QCOMPARE(shown, u"frmAnteprimaRic"_s);
    QVERIFY(previewShown);
    QVERIFY(closed);
    QCOMPARE(card.box(u"txtTotRicevuta")->text(), u"10,50"_s);
    QCOMPARE(card.box(u"txtImpLettere")->text(), u"DIECI"_s);
    QCOMPARE(dialogs.printDialogs, 0);
}

// Not a check: prints both formats through the print window into the folder named by
// RECEIPT_RENDER_DIR, with pictures of the two windows, for scripts/render-receipts.sh.
void TestReceiptPrint::renderScreenshots() {
    const QString dir = qEnvironmentVariable("RECEIPT_RENDER_DIR");
    if (dir.isEmpty())
        QSKIP("RECEIPT_RENDER_DIR not set");
    QVERIFY(QDir().mkpath(dir));
    for (const bool two : {false, true}) {
        const QString name = two ? u"ricevuta_piccola.pdf"_s : u"ricevuta_grande.pdf"_s;
        QVERIFY(printThroughWindow(SampleCard(), two, name).ok);
        QFile::remove(QDir(dir).filePath(name));
        QVERIFY(QFile::copy(QDir(dir_->path()).filePath(name), QDir(dir).filePath(name)));
    }
    ReceiptPrintWindow print(context_);
    ReceiptPreviewWindow preview(context_);
    const std::pair<QWidget*, const char*> windows[] = {{&print, "ricevuta_stampa.png"},
                                                        {&preview, "ricevuta_anteprima.png"}};
    for (const auto& [window, file] : windows) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->grab().save(QDir(dir).filePath(QLatin1StringView(file))));
    }
}

QTEST_MAIN(TestReceiptPrint)
#include "tst_receiptprint.moc"
