#include "f24/f24formdrawing.h"

#include "platform/reportrenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavoredo {

// All geometry below is in points (1/72 in) from the top-left corner of the model's A4 page,
// as measured on the official model; the painter is scaled to points once.

namespace {

constexpr double kA4WidthPt = 595.2756;

// The memos were laid out over pictures of the form that sat a little away from the model's own
// coordinates, and the PDF page's character boxes sit about 1 mm further right than those of the
// printed copies; moving the whole drawing by this much puts every printed value inside its box
// (the tests check every memo against its box).
constexpr QPointF kPrintOffsetPx(1.05, 0.30);
constexpr QPointF kPdfOffsetPx(3.18, 0.30);

// The standard character cell and the rows of SEZIONE ERARIO ED ALTRO.
constexpr double kCell = 14.40;
constexpr double kFirstLineTop = 312.05;
constexpr double kLinePitch = 12.00;
constexpr int kPaymentLines = 28;
// The printed decimal comma of every amount box, and where its ink ends.
constexpr double kCommaX = 558.18;
constexpr double kCommaInkEnd = kCommaX + 2.2;
constexpr double kCentTick = 568.10;
constexpr double kAmountEnd = 575.89;

// The boxes of one payment line, left to right.
constexpr double kTipoX0 = 32.53, kTipoX1 = 46.93;
constexpr double kElementiX0 = 57.71, kElementiHeight = 11.85;
constexpr int kElementiCells = 17;
constexpr double kCodiceX0 = 309.70, kCodiceX1 = 352.90;
constexpr double kAnnoX0 = 360.11, kAnnoX1 = 403.31;
constexpr double kImportoX0 = 410.51, kImportoX1 = 576.15;

// SALDO FINALE.
constexpr double kTotaleTop = 696.06, kTotaleBottom = 708.06;
constexpr double kTotaleSignEnd = 417.61;

enum class Ink { Full, Half, Tint, White, Black, LogoLight, LogoDark };

// The spot colour of the model at 100 %, 50 % and 20 %, and its near-black text.
QColor Colour(Ink ink) {
    switch (ink) {
    case Ink::Full:
        return QColor(0x41, 0xC4, 0xDC);
    case Ink::Half:
        return QColor(0xAA, 0xDF, 0xEC);
    case Ink::Tint:
        return QColor(0xDB, 0xF1, 0xF6);
    case Ink::White:
        return Qt::white;
    case Ink::Black:
        return QColor(0x23, 0x1F, 0x20);
    case Ink::LogoLight:
        return QColor(0x8B, 0x8D, 0x90);
    case Ink::LogoDark:
        return QColor(0x3E, 0x3D, 0x3F);
    }
    return Qt::black;
}

enum class Copies { All, FirstOnly };

struct Area {
    double x0, y0, x1, y1;
    Ink ink;
};

struct Rule {
    double x0, y0, x1, y1;
    double weight;
    Ink ink;
    Copies copies = Copies::All;
};

// A run of character cells: a white box of `cells` cells of kCell from x0, with 0.5 pt ticks
// rising `tick` points from its bottom between the cells. `memo` names the memos that print into
// its cells (prefix + two-digit number), empty when the card has nothing for it; `writeTop` is
// where writing may start, under captions printed inside the box.
struct CharBox {
    const char* memo;
    double x0, y0, y1;
    int cells;
    double tick;
    double writeTop;
    bool whiteBox;
};

const CharBox kCharBoxes[] = {
    {"txtCodFiscCont", 115.42, 105.39, 119.79, 16, 7.92, 105.39, true},
    {"txtDataNasc", 115.42, 153.39, 167.79, 8, 7.92, 158.40, true},
    {"txtProvNasc", 540.02, 153.39, 167.79, 2, 7.92, 153.39, true},
    {"txtProvDom", 331.42, 177.39, 191.79, 2, 7.92, 177.39, true},
    {"txtCodFiscCoob", 187.42, 201.39, 215.79, 16, 7.92, 201.39, true},
    {"txtIdentificativo", 540.02, 201.39, 215.79, 2, 7.92, 201.39, true},
    {"", 32.08, 264.39, 276.39, 3, 7.92, 264.39, true}, // codice ufficio
    // DATA of ESTREMI DEL VERSAMENTO, inside the white left panel, under giorno mese anno.
    {"txtData", 28.90, 756.06, 780.06, 8, 13.48, 764.20, false},
};

// A box the card writes whole text into.
struct FreeBox {
    const char* memo;
    double x0, y0, x1, y1;
};

// The heading boxes are parts of the 20 % DELEGA strip, not white boxes of their own.
const FreeBox kFreeBoxes[] = {
    {"txtDelegato", 338.32, 36.06, 575.92, 60.06},
    {"txtAgenzia", 338.32, 60.06, 503.12, 84.06},
    {"txtProvAg", 523.85, 60.06, 575.92, 84.06},
    {"txtCognomeCont", 115.42, 129.39, 410.62, 143.89},
    {"txtNomeCont", 417.82, 129.39, 569.01, 143.79},
    {"txtSesso", 245.05, 153.39, 259.45, 167.79},
    {"txtComuneNasc", 273.82, 153.39, 532.09, 167.79},
    {"txtComuneDom", 115.42, 177.39, 324.21, 191.79},
    {"txtViaDom", 367.42, 177.39, 569.02, 191.79},
};

// Painted first, in this order: the 20 % tint, then the 50 % bars and frames, then the white
// boxes (the payment lines and the character boxes are added from their own tables).
const Area kAreas[] = {
    {338.32, 36.06, 575.92, 84.06, Ink::Tint},   // DELEGA
    {21.09, 93.05, 577.47, 783.05, Ink::Tint},   // body
    {21.20, 92.59, 577.64, 104.59, Ink::Half},   // CONTRIBUENTE
    {21.20, 240.05, 577.64, 252.05, Ink::Half},  // SEZIONE ERARIO ED ALTRO
    {21.66, 684.06, 317.66, 696.06, Ink::Half},  // FIRMA
    {323.76, 684.06, 576.15, 696.06, Ink::Half}, // SALDO FINALE
    {21.70, 720.06, 576.15, 732.06, Ink::Half},  // ESTREMI DEL VERSAMENTO
    {21.80, 730.70, 28.80, 780.90, Ink::Half},
    {569.20, 730.70, 576.20, 780.90, Ink::Half},
    {21.80, 779.60, 576.20, 784.60, Ink::Half},
    {115.42, 129.39, 410.62, 143.89, Ink::White}, // cognome
    {417.82, 129.39, 569.01, 143.79, Ink::White}, // nome
    {245.05, 153.39, 259.45, 167.79, Ink::White}, // sesso
    {273.82, 153.39, 532.09, 167.79, Ink::White}, // comune di nascita
    {115.42, 177.39, 324.21, 191.79, Ink::White}, // comune di domicilio
    {367.42, 177.39, 569.02, 191.79, Ink::White}, // via e numero civico
    {87.19, 264.39, 246.09, 276.39, Ink::White},  // codice atto
    {43.31, 696.06, 317.70, 720.06, Ink::White},  // signature
    {kImportoX0, kTotaleTop, kImportoX1, kTotaleBottom, Ink::White},
    {28.90, 732.06, 317.70, 780.06, Ink::White},  // ESTREMI, left panel
    {324.10, 732.06, 568.90, 780.06, Ink::White}, // ESTREMI, right panel
    {21.60, 783.00, 576.80, 805.80, Ink::White},  // Autorizzo addebito strip
};

// Lines other than the ticks of the character boxes and the payment lines.
const Rule kRules[] = {
    // Frame of the title, and the white line splitting the DELEGA strip in two rows.
    {412.76, 23.22, 575.23, 23.22, 1.0, Ink::Full},
    {575.23, 23.22, 575.23, 35.61, 1.0, Ink::Full},
    {575.23, 35.61, 412.76, 35.61, 1.0, Ink::Full},
    {412.76, 35.61, 412.76, 23.22, 1.0, Ink::Full},
    {338.32, 60.06, 575.92, 60.06, 1.5, Ink::White},
    // data di nascita: full dividers between day, month and year.
    {144.21, 153.39, 144.21, 167.79, 0.5, Ink::Full},
    {173.01, 153.39, 173.01, 167.79, 0.5, Ink::Full},
    // codice atto: the first cell is 14.9 wide, the others 14.4.
    {102.09, 268.47, 102.09, 276.39, 0.5, Ink::Full},
    // SALDO FINALE: sign cell, cent tick and the line closing the box.
    {kTotaleSignEnd, kTotaleTop, kTotaleSignEnd, kTotaleBottom, 0.5, Ink::Full},
    {568.11, 704.18, 568.11, 707.68, 0.5, Ink::Full},
    {575.88, kTotaleTop, 575.88, kTotaleBottom, 0.5, Ink::Full},
    // ESTREMI DEL VERSAMENTO, left panel.
    {28.19, 780.06, 568.90, 780.06, 0.5, Ink::Full},
    {28.18, 756.06, 317.70, 756.06, 0.5, Ink::Full},
    {57.70, 758.72, 57.70, 780.15, 1.0, Ink::Full},
    {86.50, 758.72, 86.50, 780.15, 1.0, Ink::Full},
    {144.10, 732.80, 144.10, 779.95, 0.5, Ink::Full},
    {144.38, 744.06, 317.69, 744.06, 0.5, Ink::Full},
    {232.78, 744.06, 232.78, 780.06, 0.5, Ink::Full},
    // ESTREMI DEL VERSAMENTO, right panel: the rules to write the cheque on.
    {352.90, 756.06, 468.10, 756.06, 1.0, Ink::Black},
    {399.47, 768.06, 476.47, 768.06, 1.0, Ink::Black},
    {483.78, 768.06, 565.58, 768.06, 1.0, Ink::Black},
    // Outline of the Autorizzo addebito strip, and its rules on the first copy.
    {21.60, 783.00, 21.60, 805.80, 1.0, Ink::Tint},
    {21.60, 805.80, 576.80, 805.80, 1.0, Ink::Tint},
    {576.80, 805.80, 576.80, 783.00, 1.0, Ink::Tint},
    {102.83, 802.27, 200.03, 802.27, 1.0, Ink::Black, Copies::FirstOnly},
    {235.88, 802.21, 278.21, 802.21, 1.0, Ink::Black, Copies::FirstOnly},
    {300.88, 802.21, 343.21, 802.21, 1.0, Ink::Black, Copies::FirstOnly},
    {365.08, 801.66, 565.66, 801.66, 1.0, Ink::Black, Copies::FirstOnly},
};

// Check squares of the cheque.
const QRectF kSquares[] = {
    QRectF(QPointF(475.55, 733.31), QPointF(489.45, 744.81)),
    QRectF(QPointF(475.55, 746.31), QPointF(489.45, 757.81)),
};

// Futura on the model; URW Gothic (the Avant Garde design) is the nearest geometric face a
// Debian system has, with Liberation Sans behind it.
enum class Face { Light, Regular, Bold, Heavy, TimesBold, CourierBold };

// Left: starts at x. Right: ends at x1. Centre: centred between x and x1. Each is squeezed when
// the face standing in for Futura is wider than the room the model gives (x to x1, when x1 is
// set). Fit: spans x to x1, as measured on the model.
enum class Anchor { Left, Right, Centre, Fit };

struct Label {
    const char16_t* text;
    Face face;
    double size;
    double x, x1, baseline;
    Anchor anchor;
    Ink ink = Ink::Black;
    Copies copies = Copies::All;
};

const Label kLabels[] = {
    // Heading.
    {u"MODELLO DI PAGAMENTO", Face::Heavy, 12, 22.62, 0, 70.6, Anchor::Left},
    {u"UNIFICATO", Face::Heavy, 12, 22.62, 0, 84.6, Anchor::Left},
    {u"Mod.", Face::Regular, 7, 414.86, 431.5, 33.4, Anchor::Left},
    {u"F24", Face::Bold, 10, 433.8, 456.4, 33.4, Anchor::Fit, Ink::Full},
    {u"Versamenti con elementi identificativi", Face::Regular, 7, 460.99, 573.0, 33.4,
     Anchor::Left},
    {u"DELEGA IRREVOCABILE A:", Face::Light, 8, 0, 334.95, 56.3, Anchor::Right},
    {u"AGENZIA", Face::Light, 8, 0, 334.95, 80.9, Anchor::Right},
    {u"PROV.", Face::Light, 7, 503.12, 522.5, 81.2, Anchor::Left},
    {u"PER L\u2019ACCREDITO ALLA TESORERIA COMPETENTE", Face::Light, 8, 245.57, 576.0, 92.5,
     Anchor::Left},
    // CONTRIBUENTE.
    {u"CONTRIBUENTE", Face::Bold, 9, 26.42, 0, 102.4, Anchor::Left, Ink::White},
    {u"CODICE FISCALE", Face::Bold, 8, 31.22, 112.0, 116.7, Anchor::Left},
    {u"cognome, denominazione o ragione sociale", Face::Light, 6.5, 116.41, 0, 127.4, Anchor::Left},
    {u"nome", Face::Light, 6.5, 418.83, 0, 127.6, Anchor::Left},
    {u"DATI ANAGRAFICI", Face::Bold, 8, 31.22, 112.0, 140.5, Anchor::Left},
    {u"data di nascita", Face::Light, 6.5, 115.42, 0, 152.0, Anchor::Left},
    {u"giorno", Face::Light, 5, 122.97, 0, 157.3, Anchor::Left},
    {u"mese", Face::Light, 5, 153.59, 0, 157.3, Anchor::Left},
    {u"anno", Face::Light, 5, 195.75, 0, 157.3, Anchor::Left},
    {u"sesso (M o F)", Face::Light, 6.5, 235.52, 271.0, 151.9, Anchor::Left},
    {u"comune (o Stato estero) di nascita", Face::Light, 6.5, 274.82, 0, 151.6, Anchor::Left},
    {u"prov.", Face::Light, 6.5, 547.69, 0, 151.3, Anchor::Left},
    {u"comune", Face::Light, 6.5, 116.41, 0, 175.4, Anchor::Left},
    {u"prov.", Face::Light, 6.5, 339.16, 0, 175.4, Anchor::Left},
    {u"via e numero civico", Face::Light, 6.5, 368.52, 0, 175.4, Anchor::Left},
    {u"DOMICILIO FISCALE", Face::Bold, 8, 31.22, 112.0, 188.6, Anchor::Left},
    {u"CODICE FISCALE", Face::Bold, 8, 31.18, 0, 205.5, Anchor::Left},
    {u"genitore, tutore o curatore fallimentare", Face::Heavy, 7.5, 31.18, 184.0, 213.5,
     Anchor::Left},
    {u"codice identificativo", Face::Light, 6.5, 480.99, 535.04, 211.9, Anchor::Fit},
    // SEZIONE ERARIO ED ALTRO.
    {u"SEZIONE ERARIO ED ALTRO", Face::Bold, 9, 26.32, 0, 249.5, Anchor::Left, Ink::White},
    {u"codice ufficio", Face::Light, 6.5, 35.56, 0, 261.8, Anchor::Left},
    {u"codice atto", Face::Light, 6.5, 88.22, 0, 261.9, Anchor::Left},
    {u"tipo", Face::Light, 6.5, 34.79, 0, 302.3, Anchor::Left},
    {u"elementi identificativi", Face::Light, 6.5, kElementiX0, kElementiX0 + kCell* kElementiCells,
     302.3, Anchor::Centre},
    {u"codice", Face::Light, 6.5, 322.22, 0, 302.4, Anchor::Left},
    {u"anno di", Face::Light, 6.5, kAnnoX0, kAnnoX1, 293.4, Anchor::Centre},
    {u"riferimento", Face::Light, 6.5, kAnnoX0, kAnnoX1, 302.4, Anchor::Centre},
    {u"importi a debito versati", Face::Light, 6.5, kImportoX0, kImportoX1, 302.4, Anchor::Centre},
    // FIRMA and SALDO FINALE.
    {u"FIRMA", Face::Bold, 9, 26.23, 0, 693.8, Anchor::Left, Ink::White, Copies::FirstOnly},
    {u"SALDO FINALE", Face::Bold, 9, 332.09, 0, 693.7, Anchor::Left, Ink::White},
    {u"EURO", Face::Bold, 8, 385.23, 408.39, 704.8, Anchor::Fit},
    {u"+", Face::Light, 6, 411.86, 415.58, 703.7, Anchor::Centre},
    // ESTREMI DEL VERSAMENTO.
    {u"ESTREMI DEL VERSAMENTO", Face::Bold, 9, 26.21, 157.0, 730.1, Anchor::Left, Ink::White},
    {u"(DA COMPILARE A CURA DI BANCA/POSTE/AGENTE DELLA RISCOSSIONE)", Face::Bold, 6, 160.19, 470.0,
     730.1, Anchor::Left, Ink::White},
    {u"DATA", Face::Light, 7, 28.90, 144.10, 747.4, Anchor::Centre},
    {u"giorno", Face::Light, 5, 35.53, 0, 763.0, Anchor::Left},
    {u"mese", Face::Light, 5, 67.16, 0, 763.0, Anchor::Left},
    {u"anno", Face::Light, 5, 110.28, 0, 763.0, Anchor::Left},
    {u"CODICE BANCA/POSTE/AGENTE DELLA RISCOSSIONE", Face::Light, 7, 145.95, 316.03, 741.2,
     Anchor::Left},
    {u"AZIENDA", Face::Light, 5, 144.10, 232.78, 751.7, Anchor::Centre},
    {u"CAB/SPORTELLO", Face::Light, 5, 232.78, 317.70, 751.9, Anchor::Centre},
    {u"Pagamento effettuato con assegno", Face::Light, 7, 337.70, 472.0, 743.7, Anchor::Left},
    {u"bancario/postale", Face::Light, 7, 495.57, 567.0, 741.2, Anchor::Left},
    {u"circolare/vaglia postale", Face::Light, 7, 495.56, 567.0, 753.3, Anchor::Left},
    {u"n.ro", Face::Light, 7, 336.70, 351.5, 755.3, Anchor::Left},
    {u"tratto / emesso su", Face::Light, 7, 336.70, 398.0, 767.9, Anchor::Left},
    {u"cod. ABI", Face::Light, 6, 427.18, 0, 777.4, Anchor::Left},
    {u"CAB", Face::Light, 6, 518.76, 0, 777.4, Anchor::Left},
    // Autorizzo addebito, on the first copy only.
    {u"Autorizzo addebito su", Face::Light, 7, 22.87, 0, 793.1, Anchor::Left, Ink::Black,
     Copies::FirstOnly},
    {u"conto corrente bancario n\u00B0", Face::Light, 7, 22.87, 101.5, 802.4, Anchor::Left,
     Ink::Black, Copies::FirstOnly},
    {u"cod. ABI", Face::Light, 7, 208.80, 234.5, 802.8, Anchor::Left, Ink::Black,
     Copies::FirstOnly},
    {u"CAB", Face::Light, 7, 285.85, 299.5, 802.8, Anchor::Left, Ink::Black, Copies::FirstOnly},
    {u"firma", Face::Light, 7, 349.35, 364.0, 802.4, Anchor::Left, Ink::Black, Copies::FirstOnly},
};

// A face of the form at a size in points. The font itself is ReportRenderer::kTextPixels high
// and every text is drawn with the painter scaled down to the size, which keeps fractional sizes
// (6.5, 7.5, 12.26 pt) exact: a font loaded at the size itself would be rounded to whole points.
struct FormType {
    QFont font;
    double scale; // points per font pixel

    FormType(Face face, double size) : scale(size / ReportRenderer::kTextPixels) {
        switch (face) {
        case Face::Light:
        case Face::Regular:
        case Face::Bold:
        case Face::Heavy:
            font.setFamilies({QStringLiteral("URW Gothic"), QStringLiteral("Liberation Sans")});
            font.setWeight(face == Face::Bold || face == Face::Heavy ? QFont::DemiBold
                                                                     : QFont::Normal);
            break;
        case Face::TimesBold:
            font.setFamilies(
                {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")});
            font.setWeight(QFont::Bold);
            break;
        case Face::CourierBold:
            font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")});
            font.setWeight(QFont::Bold);
            break;
        }
        font = ReportRenderer::textFont(font);
        font.setKerning(true);
    }

    double width(const QString& text) const {
        return QFontMetricsF(font).horizontalAdvance(text) * scale;
    }

    // Draws the text from `baseline`, its width stretched by `stretch`.
    void draw(QPainter& painter, QPointF baseline, const QString& text,
              double stretch = 1.0) const {
        painter.save();
        painter.translate(baseline);
        painter.scale(stretch * scale, scale);
        painter.setFont(font);
        painter.drawText(QPointF(0, 0), text);
        painter.restore();
    }
};

void DrawLabel(QPainter& painter, const Label& label) {
    const QString text = QString::fromUtf16(label.text);
    const FormType type(label.face, label.size);
    const double width = type.width(text);
    if (width <= 0)
        return;
    const double room = label.x1 - label.x;
    double stretch = label.x1 > 0 && label.x1 > label.x && width > room ? room / width : 1.0;
    double x = label.x;
    switch (label.anchor) {
    case Anchor::Left:
        break;
    case Anchor::Right:
        x = label.x1 - width * stretch;
        break;
    case Anchor::Centre:
        x = (label.x + label.x1 - width * stretch) / 2;
        break;
    case Anchor::Fit:
        stretch = std::clamp(room / width, 0.6, 1.4);
        break;
    }
    painter.setPen(Colour(label.ink));
    type.draw(painter, QPointF(x, label.baseline), text, stretch);
}

void FillArea(QPainter& painter, double x0, double y0, double x1, double y1, Ink ink) {
    painter.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)), Colour(ink));
}

void DrawRule(QPainter& painter, double x0, double y0, double x1, double y1, double weight,
              Ink ink) {
    QPen pen(Colour(ink), weight);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

// 0.5 pt ticks rising from `bottom` at x, x + pitch, ...
void DrawTicks(QPainter& painter, double x, double pitch, int count, double bottom, double height) {
    for (int k = 0; k < count; ++k)
        DrawRule(painter, x + pitch * k, bottom - height, x + pitch * k, bottom, 0.5, Ink::Full);
}

double LineTop(int line) {
    return kFirstLineTop + kLinePitch * (line - 1);
}

void PaintPaymentLineBoxes(QPainter& painter) {
    for (int line = 1; line <= kPaymentLines; ++line) {
        const double top = LineTop(line);
        const double bottom = top + kLinePitch;
        FillArea(painter, kTipoX0, top, kTipoX1, bottom, Ink::White);
        FillArea(painter, kElementiX0, top, kElementiX0 + kCell * kElementiCells,
                 top + kElementiHeight, Ink::White);
        FillArea(painter, kCodiceX0, top, kCodiceX1, bottom, Ink::White);
        FillArea(painter, kAnnoX0, top, kAnnoX1, bottom, Ink::White);
        FillArea(painter, kImportoX0, top, kImportoX1, bottom, Ink::White);
    }
}

void PaintPaymentLineRules(QPainter& painter) {
    const FormType comma(Face::TimesBold, 10);
    for (int line = 1; line <= kPaymentLines; ++line) {
        const double top = LineTop(line);
        const double bottom = top + kLinePitch;
        DrawTicks(painter, kElementiX0 + kCell, kCell, kElementiCells - 1, top + kElementiHeight,
                  5.5);
        DrawRule(painter, kCentTick, bottom - 3.75, kCentTick, bottom, 0.5, Ink::Full);
        DrawRule(painter, kAmountEnd, bottom - 3.75, kAmountEnd, bottom, 0.5, Ink::Full);
        DrawRule(painter, 32.51, bottom, 576.10, bottom, 0.5, Ink::Full);
        painter.setPen(Colour(Ink::Black));
        comma.draw(painter, QPointF(kCommaX, top + 10.75), QStringLiteral(","));
    }
    comma.draw(painter, QPointF(kCommaX, 706.8), QStringLiteral(","));
}

// The agency's mark: a large A and E, each followed by the rest of its word.
void PaintAgencyLogo(QPainter& painter) {
    QFont initials;
    initials.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    initials.setWeight(QFont::Black);
    initials.setPointSizeF(19.0 * 72.0 / painter.device()->logicalDpiY());
    painter.save();
    painter.setPen(Qt::NoPen);
    QPainterPath a;
    a.addText(0, 0, initials, QStringLiteral("A"));
    QPainterPath e;
    e.addText(0, 0, initials, QStringLiteral("E"));
    const auto place = [&painter](const QPainterPath& glyph, const QRectF& box, Ink ink) {
        const QRectF ink_ = glyph.boundingRect();
        QTransform t;
        t.translate(box.left(), box.top());
        t.scale(box.width() / ink_.width(), box.height() / ink_.height());
        t.translate(-ink_.left(), -ink_.top());
        painter.setBrush(Colour(ink));
        painter.drawPath(t.map(glyph));
    };
    place(a, QRectF(QPointF(22.7, 22.4), QPointF(47.6, 48.2)), Ink::LogoLight);
    place(e, QRectF(QPointF(42.4, 35.8), QPointF(53.4, 48.2)), Ink::LogoDark);
    painter.restore();

    painter.setPen(Colour(Ink::LogoLight));
    FormType(Face::CourierBold, 12.26)
        .draw(painter, QPointF(48.37, 34.5), QStringLiteral("genzia"));
    painter.setPen(Colour(Ink::LogoDark));
    FormType(Face::CourierBold, 15.09)
        .draw(painter, QPointF(54.49, 47.7), QStringLiteral("ntrate"));
}

QPolygonF Star(QPointF centre, double outer, double inner) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 ? inner : outer;
        star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return star;
}

// The emblem of the Republic in line art: a star over a cogwheel, between an olive and an oak
// branch tied by a ribbon.
void PaintEmblem(QPainter& painter) {
    const QPointF centre(124.15, 33.6);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 0.45);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::white);

    // Cogwheel with 12 teeth.
    QPolygonF wheel;
    const int teeth = 12;
    for (int i = 0; i < teeth * 4; ++i) {
        const double angle = 2 * std::numbers::pi * i / (teeth * 4) + std::numbers::pi / 24;
        const double r = (i % 4 == 1 || i % 4 == 2) ? 8.2 : 6.9;
        wheel << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    painter.drawPolygon(wheel);
    painter.drawEllipse(centre, 5.2, 5.2);
    painter.setBrush(Qt::black);
    painter.drawPolygon(Star(centre + QPointF(0, -0.2), 5.0, 2.0));
    painter.setBrush(Qt::white);
    painter.drawPolygon(Star(centre + QPointF(0, -0.2), 3.9, 1.5));

    // The two branches around the wheel, with their leaves.
    painter.setBrush(Qt::NoBrush);
    QPainterPath left;
    left.moveTo(121.0, 46.8);
    left.cubicTo(113.6, 44.2, 112.2, 33.0, 115.6, 24.4);
    QPainterPath right;
    right.moveTo(127.3, 46.8);
    right.cubicTo(134.7, 44.2, 136.1, 33.0, 132.7, 24.4);
    painter.drawPath(left);
    painter.drawPath(right);
    painter.setBrush(Qt::white);
    for (int side = -1; side <= 1; side += 2) {
        const QPainterPath& branch = side < 0 ? left : right;
        for (int i = 1; i <= 6; ++i) {
            const double t = i / 7.0;
            const QPointF at = branch.pointAtPercent(t);
            const double angle = branch.angleAtPercent(t);
            painter.save();
            painter.translate(at);
            painter.rotate(-angle + side * 35);
            painter.drawEllipse(QPointF(side * -1.6, 0), 1.7, 0.8);
            painter.restore();
        }
    }
    // The ribbon under the wheel.
    QPainterPath ribbon;
    ribbon.moveTo(114.0, 44.6);
    ribbon.quadTo(124.15, 50.4, 134.3, 44.6);
    ribbon.lineTo(134.8, 46.8);
    ribbon.quadTo(124.15, 52.6, 113.5, 46.8);
    ribbon.closeSubpath();
    painter.drawPath(ribbon);
    painter.restore();
}

// The imprint along the left margin, reading upwards.
void PaintImprint(QPainter& painter) {
    const QString text =
        QStringLiteral(u"MOD. F24 VERSAMENTI CON ELEMENTI IDENTIFICATIVI \u2013 2009 EURO");
    const FormType type(Face::Light, 5);
    painter.save();
    painter.translate(20.0, 801.5);
    painter.rotate(-90);
    painter.setPen(Colour(Ink::Black));
    type.draw(painter, QPointF(0, 0), text, std::min(1.0, (801.5 - 645.5) / type.width(text)));
    painter.restore();
}

void PaintCopyLine(QPainter& painter, const QString& copyLine, bool firstCopy) {
    if (copyLine.isEmpty())
        return;
    const FormType type(Face::Light, 7);
    painter.setPen(Colour(Ink::Black));
    type.draw(painter, QPointF(299.3 - type.width(copyLine) / 2, firstCopy ? 826.1 : 825.3),
              copyLine);
}

struct PointsToPixels {
    QPointF offset;
    QRectF operator()(double x0, double y0, double x1, double y1) const {
        const double k = 4.0 / 3.0;
        return QRectF(QPointF(x0 * k, y0 * k) + offset, QPointF(x1 * k, y1 * k) + offset);
    }
};

QString Numbered(const char* prefix, int n) {
    return QLatin1StringView(prefix) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString F24CopyLine(int page) {
    switch (page) {
    case 1:
        return QStringLiteral(u"1\u00AA COPIA PER LA BANCA/POSTE/AGENTE DELLA RISCOSSIONE");
    case 2:
        return QStringLiteral(u"2\u00AA COPIA PER LA BANCA/POSTE/AGENTE DELLA RISCOSSIONE");
    case 3:
        return QStringLiteral("COPIA PER IL SOGGETTO CHE EFFETTUA IL VERSAMENTO");
    default:
        return {};
    }
}

QPointF F24FormOffset(bool pdfPage) {
    return pdfPage ? kPdfOffsetPx : kPrintOffsetPx;
}

void PaintF24Form(QPainter& painter, const QRectF& page, const QString& copyLine) {
    const bool firstCopy = copyLine.isEmpty() || copyLine == F24CopyLine(1);
    const double ptToPage = page.width() / kA4WidthPt;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(page.topLeft() + F24FormOffset(copyLine.isEmpty()) * (ptToPage * 0.75));
    painter.scale(ptToPage, ptToPage);

    for (const Area& area : kAreas)
        FillArea(painter, area.x0, area.y0, area.x1, area.y1, area.ink);
    for (const CharBox& box : kCharBoxes) {
        if (box.whiteBox)
            FillArea(painter, box.x0, box.y0, box.x0 + kCell * box.cells, box.y1, Ink::White);
    }
    PaintPaymentLineBoxes(painter);

    for (const CharBox& box : kCharBoxes)
        DrawTicks(painter, box.x0 + kCell, kCell, box.cells - 1, box.y1, box.tick);
    DrawTicks(painter, 102.09 + kCell, kCell, 9, 276.39, 7.92); // codice atto
    for (const Rule& rule : kRules) {
        if (rule.copies == Copies::All || firstCopy)
            DrawRule(painter, rule.x0, rule.y0, rule.x1, rule.y1, rule.weight, rule.ink);
    }
    painter.setPen(QPen(Colour(Ink::Full), 0.5));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& square : kSquares)
        painter.drawRect(square);
    PaintPaymentLineRules(painter);

    for (const Label& label : kLabels) {
        if (label.copies == Copies::All || firstCopy)
            DrawLabel(painter, label);
    }
    // "CODICE FISCALE" runs on in a heavier, smaller face on the co-obligated party's row.
    {
        const double after = FormType(Face::Bold, 8).width(QStringLiteral("CODICE FISCALE"));
        const Label rest{u" del coobbligato, erede,",
                         Face::Heavy,
                         7.5,
                         31.18 + after,
                         184.0,
                         205.5,
                         Anchor::Left};
        DrawLabel(painter, rest);
    }
    PaintAgencyLogo(painter);
    PaintEmblem(painter);
    PaintImprint(painter);
    PaintCopyLine(painter, copyLine, firstCopy);
    painter.restore();
}

QList<F24FormCell> F24FormCells(bool pdfPage) {
    const PointsToPixels PtToPx{F24FormOffset(pdfPage)};
    QList<F24FormCell> cells;
    for (const FreeBox& box : kFreeBoxes)
        cells.append({QLatin1StringView(box.memo), PtToPx(box.x0, box.y0, box.x1, box.y1)});
    for (const CharBox& box : kCharBoxes) {
        if (!*box.memo)
            continue;
        for (int i = 0; i < box.cells; ++i) {
            const double x = box.x0 + kCell * i;
            cells.append({Numbered(box.memo, i + 1), PtToPx(x, box.writeTop, x + kCell, box.y1)});
        }
    }
    for (int line = 1; line <= 2; ++line) {
        const double top = LineTop(line);
        const double bottom = top + kLinePitch;
        const char* suffix = line == 1 ? "01" : "02";
        const auto named = [suffix](const char* name) {
            return QLatin1StringView(name) + QLatin1StringView(suffix);
        };
        cells.append({named("txtTipo"), PtToPx(kTipoX0, top, kTipoX1, bottom)});
        for (int i = 0; i < kElementiCells; ++i) {
            const double x = kElementiX0 + kCell * i;
            cells.append({Numbered(line == 1 ? "txtElementiA_" : "txtElementiB_", i + 1),
                          PtToPx(x, top, x + kCell, top + kElementiHeight)});
        }
        cells.append({named("txtCodice"), PtToPx(kCodiceX0, top, kCodiceX1, bottom)});
        cells.append({named("txtAnnoRif"), PtToPx(kAnnoX0, top, kAnnoX1, bottom)});
        cells.append({named("txtImporto"), PtToPx(kImportoX0, top, kCommaX, bottom)});
        const char* cents = line == 1 ? "txtCentA_" : "txtCentB_";
        cells.append({Numbered(cents, 1), PtToPx(kCommaInkEnd, top, kCentTick, bottom)});
        cells.append({Numbered(cents, 2), PtToPx(kCentTick, top, kAmountEnd, bottom)});
    }
    cells.append(
        {QStringLiteral("txtTotale"), PtToPx(kTotaleSignEnd, kTotaleTop, kCommaX, kTotaleBottom)});
    cells.append(
        {QStringLiteral("txtCentTot_01"), PtToPx(kCommaInkEnd, kTotaleTop, 568.11, kTotaleBottom)});
    cells.append(
        {QStringLiteral("txtCentTot_02"), PtToPx(568.11, kTotaleTop, 575.88, kTotaleBottom)});
    return cells;
}

} // namespace tavoredo
