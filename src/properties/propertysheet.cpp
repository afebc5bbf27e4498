#include "properties/propertysheet.h"

#include "common/clock.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/report.h"
#include "properties/propertyexportrows.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
struct LineSource {
    const char* title;
    const char* value; // a property text: fields in braces, joining texts around them
};

constexpr std::array<LineSource, 24> kLines = {{
    {"Descrizione immobile:", "{txtImmobile}"},
    {"Tipologia:", "{txtTipologia}"},
    {"Indirizzo:", "{txtVia01} {txtIndirizzo01} {txtCivico01}"},
    {"Comune:", "{txtCap01} {txtComune01} {txtProv01}"},
    {"Anno costruzione:", "{txtAnnoCostruz01}"},
    {"Utilizzo:", "{txtUtilizzo}"},
    {"Costituzione:", "Volume: {txtVolume}  Superficie: {txtSuperficie}  Vani: {txtVani}"},
    {"Accessori:", "{txtAccessori}"},
    {"Valore di mercato:", "€ {txtMercato}"},
    {"Dati in tabelle millesimali:", "{txtCondominio}"},
    {"Tasse comunali:", "{txtTasse}"},
    {"Dati catastali:",
     "Comune: {txtCodComune01}  Sez. urb. {txtSezUrb01}  Foglio: {txtFoglio01}  Part. "
     "{txtParticellaA01} / {txtParticellaB01}  Sub. {txtSubalterno01}"},
    {"Categoria catastale:", "{txtCategoria01}"},
    {"Rendita catastale:", "€ {txtImpRend01},{txtCentRend01}"},
    {"Locatore:", "{txtCognomeLoc01} {txtNomeLoc01}  C.F. {txtCodFiscLoc01}"},
    {"Percentuale di possesso:", "{txtImpPoss01},{txtCentPoss01}"},
    {"Tel. cellulare Locatore:", "{txtTelCelLoc01}"},
    {"Comproprietari:", "{txtComproprietari}"},
    {"Conduttore:", "{txtCognomeCon01} {txtNomeCon01}  C.F. {txtCodFiscCon01}"},
    {"Tel. cellulare Conduttore:", "{txtTelCelCon01}"},
    {"Persone conviventi:", "{txtConviventi}"},
    {"Codice ID Contratto:", "{txtCodContratto}"},
    {"Periodicità rata canone:", "{txtPeriodicita}"},
    {"Importo rata canone:", "€ {txtImpRata},{txtCentRata}"},
}};

// The template's places and looks, in pixels at 96 per inch from the printable area.
constexpr qreal kLeft = 11.34;
constexpr qreal kTitleLeft = 86.93;
constexpr qreal kTitleWidth = 623.62;
constexpr qreal kFieldTitleWidth = 196.54;
constexpr qreal kValueLeft = 226.77;
constexpr qreal kValueWidth = 487.56;
constexpr qreal kLineHeight = 22.68;
constexpr qreal kFirstLineTop = 90.71;
constexpr qreal kLineStep = 37.795; // one centimetre
constexpr qreal kFullWidth = 699.21;

const QColor kDarkOrange(0xFF, 0x8C, 0x00);
const QColor kTeal(0x00, 0x80, 0x80);

QString numbered(const QString& stem, int n) {
    return stem + u"%1"_s.arg(n, 2, 10, QLatin1Char('0'));
}

// Fills and prepares a sheet at the moment of the click.
Report preparedSheet(const PropertyCardTexts& card) {
    Report report = PropertySheetReport();
    FillPropertySheet(report, card, Clock::now());
    return report;
}
} // namespace

QList<PropertySheetLine> PropertySheetLines(const PropertyCardTexts& card) {
    QList<PropertySheetLine> lines;
    const auto fieldText = [&card](const QString& name) { return card.value(name); };
    for (const LineSource& source : kLines) {
        lines.append({QString::fromUtf8(source.title),
                      ExpandPropertyText(ParsePropertyText(source.value), fieldText)});
    }
    return lines;
}

QString PropertySheetFooter(const QDateTime& moment) {
    return u"Stampa eseguita in data "_s + moment.date().toString(u"dd/MM/yyyy"_s) +
           u" alle ore "_s + moment.time().toString(u"HH:mm:ss"_s);
}

QImage PropertySheetFolderIcon() {
    // 82 x 68, drawn four times as fine so it stays sharp on paper.
    constexpr int kScale = 4;
    QImage image(82 * kScale, 68 * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    const QColor edge(0xB8, 0x7A, 0x0B);
    // The back with its tab.
    QPainterPath back;
    back.moveTo(4, 12);
    back.quadTo(4, 8, 8, 8);
    back.lineTo(28, 8);
    back.lineTo(34, 14);
    back.lineTo(74, 14);
    back.quadTo(78, 14, 78, 18);
    back.lineTo(78, 60);
    back.lineTo(4, 60);
    back.closeSubpath();
    QLinearGradient backFill(0, 8, 0, 60);
    backFill.setColorAt(0, QColor(0xF2, 0xB6, 0x2E));
    backFill.setColorAt(1, QColor(0xE0, 0x9A, 0x12));
    p.setPen(QPen(edge, 1.2));
    p.setBrush(backFill);
    p.drawPath(back);
    // A sheet of paper standing in it.
    p.setPen(QPen(QColor(0xB0, 0xB6, 0xBE), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 18, 58, 30));
    p.setPen(QPen(QColor(0xC8, 0xD0, 0xDB), 1.4));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(17, 24 + i * 5), QPointF(60 - i * 8, 24 + i * 5));
    // The front, leaning forward.
    QPainterPath front;
    front.moveTo(2, 28);
    front.quadTo(2, 24, 6, 24);
    front.lineTo(76, 24);
    front.quadTo(80, 24, 80, 28);
    front.lineTo(77, 62);
    front.quadTo(76.5, 65, 73, 65);
    front.lineTo(9, 65);
    front.quadTo(5.5, 65, 5, 62);
    front.closeSubpath();
    QLinearGradient frontFill(0, 24, 0, 65);
    frontFill.setColorAt(0, QColor(0xFF, 0xE0, 0x6A));
    frontFill.setColorAt(1, QColor(0xF7, 0xC1, 0x2C));
    p.setPen(QPen(edge, 1.2));
    p.setBrush(frontFill);
    p.drawPath(front);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.4));
    p.drawLine(QPointF(7, 28), QPointF(75, 28));
    p.end();
    return image;
}

Report PropertySheetReport() {
    Report report;
    ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait, 10.0));
    page.name = u"Page1"_s;

    ReportPicture& logo = page.addPicture(u"imgLogo"_s, QRectF(kLeft, 11.34, 64.25, 49.13));
    logo.fit = PictureFit::KeepAspect;

    ReportMemo& title = page.addMemo(u"txtTitolo"_s, QRectF(kTitleLeft, 11.34, kTitleWidth, 34.02));
    title.fontPx = 21.33;
    title.color = Qt::white;
    title.fill = kDarkOrange;
    title.alignment = Qt::AlignCenter;

    page.addLine(u"linSepara01"_s, QRectF(kTitleLeft, 60.47, kTitleWidth, 0));

    for (int n = 1; n <= int(kLines.size()); ++n) {
        const qreal top = kFirstLineTop + (n - 1) * kLineStep;
        ReportMemo& caption = page.addMemo(numbered(u"titCampo"_s, n),
                                           QRectF(kLeft, top, kFieldTitleWidth, kLineHeight));
        caption.fontPx = 12.0;
        caption.color = Qt::white;
        caption.fill = kTeal;
        caption.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        ReportMemo& value = page.addMemo(numbered(u"txtCampo"_s, n),
                                         QRectF(kValueLeft, top, kValueWidth, kLineHeight));
        value.fontPx = 13.33;
        value.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }

    page.addLine(u"linSepara02"_s, QRectF(kLeft, 1001.58, kFullWidth, 0));

    ReportMemo& footer =
        page.addMemo(u"txtCalce"_s, QRectF(kLeft, 1016.69, kFullWidth, kLineHeight));
    footer.fontPx = 13.33;
    footer.color = Qt::white;
    footer.fill = kDarkOrange;
    footer.alignment = Qt::AlignCenter;
    return report;
}

void FillPropertySheet(Report& report, const PropertyCardTexts& card, const QDateTime& moment) {
    report.page(0).setOrientation(QPageLayout::Portrait);
    report.picture(u"imgLogo"_s).setImage(PropertySheetFolderIcon());
    report.memo(u"txtTitolo"_s).setText(u"SCHEDA DATI IMMOBILE"_s);
    const QList<PropertySheetLine> lines = PropertySheetLines(card);
    for (int n = 1; n <= lines.size(); ++n) {
        report.memo(numbered(u"titCampo"_s, n)).setText(lines.at(n - 1).title);
        report.memo(numbered(u"txtCampo"_s, n)).setText(lines.at(n - 1).value);
    }
    report.memo(u"txtCalce"_s).setText(PropertySheetFooter(moment));
    report.prepare();
}

void PreviewPropertySheet(QWidget* parent, const PropertyCardTexts& card) {
    Report report = preparedSheet(card);
    report.preview(parent);
}

void PrintPropertySheet(QWidget* parent, const PropertyCardTexts& card) {
    Report report = preparedSheet(card);
    report.print(parent); // a failure is told by the engine
}

void ExportPropertySheetPdf(QWidget* parent, const AppContext& context,
                            const PropertyCardTexts& card) {
    const QString path = context.filePath(kPropertySheetPdfName);
    Report report = preparedSheet(card);
    if (!report.exportPdf(path, QString(kPropertySheetPdfTitle), QString(kPropertySheetPdfTitle),
                          parent))
        return; // the engine has told the user; there is no file to open
    if (AskQuestion(parent, u"L'esportazione della scheda in PDF è terminata con successo.\r\n\r\n"
                            u"Si vuole aprire il file?"_s))
        TMisc::Open(path);
}

} // namespace tavoredo
