/*
 * Builds the print report of an F24 form and fills it with a card's values, either as three copies
 * or as a single PDF page. One table gives the geometry, the source field and the text-splitting
 * rule of each memo; the layout code and the text code both walk it and derive memo names the same
 * way, which is how a text later finds its box. The report is laid out first, with the drawn form
 * as page background, and filled afterwards by memo name. Both steps must be given the same PDF
 * flag, because it decides the pages, the name suffixes, the positions and the amount texts.
 */
#include "f24/f24formtemplate.h"

#include "f24/f24formdrawing.h"
#include "platform/report.h"
#include "platform/reportrenderer.h"
#include "storage/windows1252.h"

#include <QFontMetricsF>
#include <QStringList>

namespace tavoredo {

namespace {

// The rule also fixes how many entries `lefts` needs: Whole and Integer write only the first box,
// Cents writes exactly two, and Chars writes one for each left edge.
enum class Fill {
    Whole,   // the trimmed text
    // Needs as many `positions` as `lefts`, since both are read with the same index. Characters of
    // the value that no position names are not printed.
    Chars,   // one character per box, from `positions` of the text padded to `capacity`
    Cents,   // box k takes character k of the last two
    // Cuts the last three characters, so the value must end in a separator and two decimals. A row
    // of this kind shares its `field` with a Cents row, which prints the part cut off here.
    Integer, // the integer part, right-aligned against the decimal boxes
};

// What moves on the copies and on the PDF page.
enum class Moves {
    // `pdfShift` and `pdfWidth` are not read for these rows; the shift comes from the distance
    // between the two drawings.
    WithForm,  // free text memos of the heading and of CONTRIBUENTE: only with the drawing
    OnPdf,     // on the PDF page only
    // For example, the first box of txtCodFiscCont at 154.58 goes to 154.96 on the second and
    // third copies, and to 158.36 on the PDF page through its `pdfShift` of 3.78.
    Everywhere // also 0.38 px on pages 2 and 3: the taxpayer's code and the payment lines
};

// One row describes a single memo or a run of boxes with the same top, size and font size. Left
// edges are those of the first copy; the other pages are derived from them. The table fills this
// struct by position, so a new member or a changed order must be carried into each row.
struct MemoRow {
    const char* name; // the memo, or the prefix of its numbered boxes
    QList<double> lefts;
    double top, width, height, size;
    F24Align align;
    const char* field;
    Fill fill;
    int capacity;
    QList<int> positions; // 1-based characters of the padded text, one per box
    Moves moves;
    double pdfShift; // the PDF page's shift to the right
    double pdfWidth; // the PDF page's width, when it differs (amounts: see PdfAmountWidth)
};

// Skips characters 3 and 6, the separators of a ten-character date: "31/12/2024" puts 3, 1, 1, 2,
// 2, 0, 2, 4 into the eight boxes.
const QList<int> kDatePositions = {1, 2, 4, 5, 7, 8, 9, 10};

// Gives 1 to n for boxes that take consecutive characters; n must match the number of left edges
// in the row.
QList<int> FirstPositions(int n) {
    QList<int> positions;
    for (int k = 1; k <= n; ++k)
        positions << k;
    return positions;
}

// Shared by the two txtElementi rows, which differ in their top edge and source field. Its 17
// entries go with the capacity of 17 and FirstPositions(17) there. The table copies this list when
// it is first built, so Rows() must not be called before this file's globals are initialised.
const QList<double> kElementiLefts = {78.61,  97.89,  117.17, 136.06, 154.96, 174.24,
                                      193.13, 212.41, 232.82, 251.72, 270.61, 289.89,
                                      309.17, 328.06, 346.96, 366.24, 385.89};

// The single source for both memo positions and memo texts, so a row added here is laid out and
// filled without further code. Names must stay unique once the box numbers are added, because the
// texts are stored in a hash under them. The row order is also the order in which memos are added
// to a page.
const QList<MemoRow>& Rows() {
    using A = F24Align;
    // Built on the first call and kept for the life of the program, which makes it valid to return
    // by reference.
    static const QList<MemoRow> rows = {
        {"txtDelegato",
         {457.32},
         55.18,
         302.36,
         18.90,
         10,
         A::Left,
         "txtDelegato",
         Fill::Whole,
         0,
         {},
         Moves::WithForm,
         0,
         0},
        {"txtAgenzia",
         {457.32},
         89.95,
         204.09,
         18.90,
         10,
         A::Left,
         "txtAgenzia",
         Fill::Whole,
         0,
         {},
         Moves::WithForm,
         0,
         0},
        {"txtProvAg",
         {706.77},
         89.95,
         52.91,
         18.90,
         10,
         A::Left,
         "txtProvAg",
         Fill::Whole,
         0,
         {},
         Moves::WithForm,
         0,
         0},
        {"txtCodFiscCont",
         {154.58, 173.86, 192.76, 212.41, 232.06, 253.23, 272.13, 291.02, 309.92, 328.82, 347.72,
          366.61, 385.51, 404.41, 425.57, 444.47},
         142.11,
         15.12,
         18.14,
         10,
         A::Centre,
         "txtCodFiscCont",
         Fill::Chars,
         16,
         FirstPositions(16),
         Moves::Everywhere,
         3.78,
         0},
        {"txtCognomeCont",
         {154.96},
         173.86,
         389.29,
         18.90,
         10,
         A::Left,
         "txtCognomeCont",
         Fill::Whole,
         0,
         {},
         Moves::WithForm,
         0,
         0},
        {"txtNomeCont",
         {558.61},
         173.86,
         197.29,
         18.90,
         10,
         A::Left,
         "txtNomeCont",
         Fill::Whole,
         0,
         {},
         Moves::WithForm,
         0,
         0},
        {"txtDataNasc",
         {154.96, 173.86, 194.27, 213.17, 233.57, 252.09, 270.99, 290.27},
         210.90,
         15.12,
         15.87,
         8,
         A::Centre,
         "txtDataNasc",
         Fill::Chars,
         10,
         kDatePositions,
         Moves::OnPdf,
         3.78,
         0},
        {"txtSesso",
         {328.44},
         207.87,
         15.12,
         17.39,
         9,
         A::Centre,
         "txtSesso",
         Fill::Whole,
         0,
         {},
         Moves::OnPdf,
         3.78,
         0},
        {"txtComuneNasc",
         {366.61},
         207.87,
         340.16,
         17.39,
         9,
         A::Left,
         "txtComuneNasc",
         Fill::Whole,
         0,
         {},
         Moves::WithForm,
         0,
         0},
        {"txtProvNasc",
         {721.51, 741.54},
         207.87,
         15.12,
         17.39,
         9,
         A::Centre,
         "txtProvNasc",
         Fill::Chars,
         2,
         FirstPositions(2),
         Moves::OnPdf,
         3.78,
         0},
        {"txtComuneDom",
         {154.96},
         238.11,
         276.66,
         18.90,
         10,
         A::Left,
         "txtComuneDom",
         Fill::Whole,
         0,
         {},
         Moves::WithForm,
         0,
         0},
        {"txtProvDom",
         {443.34, 463.37},
         238.11,
         15.12,
         17.39,
         9,
         A::Centre,
         "txtProvDom",
         Fill::Chars,
         2,
         FirstPositions(2),
         Moves::OnPdf,
         3.78,
         0},
        {"txtViaDom",
         {491.34},
         238.11,
         265.32,
         18.90,
         10,
         A::Left,
         "txtViaDom",
         Fill::Whole,
         0,
         {},
         Moves::WithForm,
         0,
         0},
        {"txtCodFiscCoob",
         {251.34, 270.61, 289.51, 308.79, 328.44, 349.23, 368.13, 387.02, 405.92, 424.82, 443.72,
          462.61, 481.51, 500.41, 521.57, 540.47},
         270.61,
         15.12,
         18.14,
         10,
         A::Centre,
         "txtCodFiscCoob",
         Fill::Chars,
         16,
         FirstPositions(16),
         Moves::OnPdf,
         3.78,
         0},
        {"txtIdentificativo",
         {721.89, 741.92},
         270.61,
         15.12,
         17.39,
         9,
         A::Centre,
         "txtIdentificativo",
         Fill::Chars,
         2,
         FirstPositions(2),
         Moves::OnPdf,
         3.78,
         0},
        {"txtTipo01",
         {44.98},
         416.88,
         15.12,
         15.87,
         8,
         A::Centre,
         "txtTipo01",
         Fill::Whole,
         0,
         {},
         Moves::Everywhere,
         3.78,
         0},
        {"txtTipo02",
         {44.98},
         433.13,
         15.12,
         15.87,
         8,
         A::Centre,
         "txtTipo02",
         Fill::Whole,
         0,
         {},
         Moves::Everywhere,
         3.78,
         0},
        {"txtElementiA_", kElementiLefts, 416.88, 15.12, 15.87, 8, A::Centre, "txtElementi01",
         Fill::Chars, 17, FirstPositions(17), Moves::Everywhere, 3.78, 0},
        {"txtElementiB_", kElementiLefts, 433.13, 15.12, 15.87, 8, A::Centre, "txtElementi02",
         Fill::Chars, 17, FirstPositions(17), Moves::Everywhere, 3.78, 0},
        {"txtCodice01",
         {411.97},
         416.88,
         57.45,
         15.87,
         8,
         A::Centre,
         "txtCodice01",
         Fill::Whole,
         0,
         {},
         Moves::Everywhere,
         3.78,
         53.67},
        {"txtAnnoRif01",
         {480.00},
         416.88,
         57.45,
         15.87,
         8,
         A::Centre,
         "txtAnnoRif01",
         Fill::Whole,
         0,
         {},
         Moves::Everywhere,
         3.78,
         53.67},
        {"txtCodice02",
         {411.97},
         433.13,
         57.45,
         15.87,
         8,
         A::Centre,
         "txtCodice02",
         Fill::Whole,
         0,
         {},
         Moves::Everywhere,
         3.78,
         53.67},
        {"txtAnnoRif02",
         {480.00},
         433.13,
         57.45,
         15.87,
         8,
         A::Centre,
         "txtAnnoRif02",
         Fill::Whole,
         0,
         {},
         Moves::Everywhere,
         3.78,
         53.67},
        {"txtCentA_",
         {747.59, 756.66},
         419.53,
         9.83,
         12.09,
         8,
         A::Centre,
         "txtImporto01",
         Fill::Cents,
         0,
         {},
         Moves::Everywhere,
         4.54,
         0},
        {"txtCentB_",
         {747.59, 756.66},
         434.65,
         9.83,
         12.09,
         8,
         A::Centre,
         "txtImporto02",
         Fill::Cents,
         0,
         {},
         Moves::Everywhere,
         4.54,
         0},
        {"txtImporto01",
         {551.81},
         419.53,
         195.02,
         12.09,
         8,
         A::Right,
         "txtImporto01",
         Fill::Integer,
         0,
         {},
         Moves::Everywhere,
         0,
         0},
        {"txtImporto02",
         {551.81},
         434.65,
         195.02,
         12.09,
         8,
         A::Right,
         "txtImporto02",
         Fill::Integer,
         0,
         {},
         Moves::Everywhere,
         0,
         0},
        {"txtCentTot_",
         {748.35, 757.42},
         929.76,
         9.83,
         12.09,
         8,
         A::Centre,
         "txtTotale",
         Fill::Cents,
         0,
         {},
         Moves::OnPdf,
         3.78,
         0},
        {"txtTotale",
         {570.71},
         929.76,
         176.13,
         12.09,
         8,
         A::Right,
         "txtTotale",
         Fill::Integer,
         0,
         {},
         Moves::OnPdf,
         3.78,
         0},
        {"txtData",
         {40.06, 58.96, 78.61, 97.51, 117.17, 136.44, 155.34, 174.24},
         1021.98,
         15.12,
         15.87,
         8,
         A::Centre,
         "txtData",
         Fill::Chars,
         10,
         kDatePositions,
         Moves::OnPdf,
         3.78,
         0},
    };
    return rows;
}

// Boxes whose shift on the PDF page differs from the rest of their row.
double PdfShift(const QString& name, double rowShift) {
    // Keys are full box names with their number but no page suffix. A renamed or renumbered row
    // must be changed here too, or the box silently falls back to the shift of its row.
    static const QHash<QString, double> exceptions = {
        {QStringLiteral("txtElementiA_16"), 2.65},
        {QStringLiteral("txtElementiB_16"), 2.65},
        {QStringLiteral("txtData05"), 4.16},
        {QStringLiteral("txtCentTot_01"), 4.53},
    };
    // For example, txtElementiA_16 moves from 366.24 to 368.89, while its neighbours move by 3.78.
    return exceptions.value(name, rowShift);
}

// The PDF page draws the form further right than the copies do, as its character boxes lie
// 1 mm further right; its free texts move with the drawing, so they keep the copies' margin in
// their white boxes.
double PdfDrawingShift() {
    // Taken from the drawing's own offsets, so the free texts follow if those are changed.
    return F24FormOffset(true).x() - F24FormOffset(false).x();
}

// On the PDF page an amount's integer text ends in a blank. Its memo ends that blank (and the
// drawing's shift) further right than on the first copy, so the euros end as close to the printed
// comma as they do there; the memo's left edge stays.
double PdfAmountWidth(const MemoRow& row, double left) {
    // The blank has to be measured in the font the renderer prints with, or the right-aligned
    // digits would not end where this calculation puts them.
    const QFont font = ReportRenderer::textFont(QFont(QStringLiteral("Arial")));
    // The advance is measured at the renderer's fixed text size and scaled down or up to the point
    // size of the row.
    const double blank = QFontMetricsF(font).horizontalAdvance(u' ') *
                         ReportUnits::ptToPx(row.size) / ReportRenderer::kTextPixels;
    // `left` is the edge already shifted for the PDF page. Subtracting it keeps the right edge at
    // the first copy's right edge plus drawing shift and blank, whatever shift the row itself has:
    // 746.83 plus both for txtImporto01, which stays at 551.81, and 746.84 plus both for
    // txtTotale, which moves by 3.78.
    return row.lefts.at(0) + row.width + PdfDrawingShift() + blank - left;
}

// A row of one memo keeps its name; a row of boxes numbers them from 01.
QString BoxName(const MemoRow& row, qsizetype index) {
    // The number of left edges decides, not the fill rule, so giving a one-box row a second left
    // edge renames its first memo as well.
    if (row.lefts.size() == 1)
        return QLatin1StringView(row.name);
    // The index counts from 0 and the number is padded to two digits: index 8 of txtElementiA_
    // gives "txtElementiA_09".
    return QLatin1StringView(row.name) +
           QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

// Keeps memo names distinct across the three copies of one report: txtTotale, txtTotaleX and
// txtTotaleY. The first copy and the PDF page can share the empty suffix because they are never in
// the same report.
QString F24PageSuffix(F24Page page) {
    switch (page) {
    case F24Page::Second:
        return QStringLiteral("X");
    case F24Page::Third:
        return QStringLiteral("Y");
    case F24Page::First:
    case F24Page::Pdf:
        break;
    }
    return {};
}

// Works out name, rectangle, size and alignment of the memos on one page. Tops and heights are the
// same on each kind of page; only left edges and widths change.
QList<F24Memo> F24PageMemos(F24Page page) {
    const bool pdf = page == F24Page::Pdf;
    const bool copy = page == F24Page::Second || page == F24Page::Third;
    const QString suffix = F24PageSuffix(page);
    QList<F24Memo> memos;
    for (const MemoRow& row : Rows()) {
        for (qsizetype i = 0; i < row.lefts.size(); ++i) {
            const QString name = BoxName(row, i);
            double left = row.lefts.at(i);
            double width = row.width;
            // Rows marked OnPdf or WithForm keep the first copy's position on the other two
            // copies.
            if (copy && row.moves == Moves::Everywhere)
                left += 0.38;
            if (pdf && row.moves == Moves::WithForm)
                left += PdfDrawingShift();
            if (pdf && row.moves != Moves::WithForm) {
                // The lookup uses the name before the suffix is added. The shift must be applied
                // before the width is worked out, since PdfAmountWidth measures from the shifted
                // edge.
                left += PdfShift(name, row.pdfShift);
                // Amounts get a computed width; elsewhere a `pdfWidth` of 0 means the width is
                // unchanged. For txtCodice01 the shift of 3.78 and the width of 53.67 instead of
                // 57.45 leave the right edge at 469.42.
                if (row.fill == Fill::Integer)
                    width = PdfAmountWidth(row, left);
                else if (row.pdfWidth > 0)
                    width = row.pdfWidth;
            }
            memos.append(
                {name + suffix, QRectF(left, row.top, width, row.height), row.size, row.align});
        }
    }
    return memos;
}

// Splits the card's values into one text per memo, under names without a page suffix, so that one
// result serves the three copies. Empty values still produce entries, made of blanks except for
// Whole, which gives an empty text.
QHash<QString, QString> F24MemoTexts(const F24CardTexts& card, bool pdfPage) {
    QHash<QString, QString> texts;
    for (const MemoRow& row : Rows()) {
        const QString value = TrimControl(card.value(QLatin1StringView(row.field)));
        switch (row.fill) {
        case Fill::Whole:
            texts.insert(BoxName(row, 0), value);
            break;
        case Fill::Chars: {
            // The padding guarantees a character at each position: a two-letter value in a 16-box
            // row leaves boxes 3 to 16 with a blank.
            const QString padded = value + QString(row.capacity, u' ');
            for (qsizetype i = 0; i < row.lefts.size(); ++i)
                texts.insert(BoxName(row, i), padded.mid(row.positions.at(i) - 1, 1));
            break;
        }
        case Fill::Cents: {
            // The blanks in front make two characters available even for an empty value.
            // "1.234,56" gives "5" and "6".
            const QString cents = (QString(15, u' ') + value).right(2);
            texts.insert(BoxName(row, 0), cents.left(1));
            texts.insert(BoxName(row, 1), cents.right(1));
            break;
        }
        case Fill::Integer: {
            // The last 15 characters are taken and the final three dropped: "1.234,56" becomes
            // seven blanks and "1.234". A value longer than 15 characters loses its leading ones.
            QString integer = (QString(15, u' ') + value).right(15).left(12);
            // This blank is the one PdfAmountWidth allows for. Changing only one of the two would
            // move the euros away from the printed comma.
            if (pdfPage)
                integer += u' ';
            texts.insert(BoxName(row, 0), integer);
            break;
        }
        }
    }
    return texts;
}

namespace {

// Used for both building and filling, so the two go through the same pages. The order matters too:
// the report numbers the pages by it and picks the copy line from that number.
QList<F24Page> ReportPages(bool pdf) {
    if (pdf)
        return {F24Page::Pdf};
    return {F24Page::First, F24Page::Second, F24Page::Third};
}

// Text is set against the top of its box in each case, so the `top` values of the table decide the
// vertical position.
Qt::Alignment MemoAlignment(F24Align align) {
    switch (align) {
    case F24Align::Centre:
        return Qt::AlignHCenter | Qt::AlignTop;
    case F24Align::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case F24Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

} // namespace

// Creates the pages with their memos in place but without texts; FillF24Report puts those in.
Report F24Report(bool pdf) {
    Report report;
    int copy = 0;
    for (F24Page kind : ReportPages(pdf)) {
        ReportPage page = ReportPage::a4(QPageLayout::Portrait);
        // The counter goes up here, before the copy line is chosen, so the first page is 1, as
        // F24CopyLine expects.
        page.name = QStringLiteral("Page%1").arg(++copy);
        // The empty line is what makes PaintF24Form draw the PDF page, with the offset that the
        // PDF memo positions assume.
        const QString copyLine = pdf ? QString() : F24CopyLine(copy);
        // The line is captured by value because the callback is kept in the page and outlives this
        // pass of the loop.
        page.background = [copyLine](QPainter& painter, const QRectF& pageRect) {
            PaintF24Form(painter, pageRect, copyLine);
        };
        for (const F24Memo& memo : F24PageMemos(kind)) {
            ReportMemo& object = page.addMemo(memo.name, memo.rect);
            object.fontFamily = QStringLiteral("Arial");
            object.setFontPt(memo.fontSize);
            object.color = Qt::black;
            object.alignment = MemoAlignment(memo.align);
            // Keeps a value on one line even when it is wider than its box.
            object.wordWrap = false;
        }
        report.addPage(std::move(page));
    }
    return report;
}

// Expects a report made by F24Report with the same `pdf` value. With true on a three-copy report
// only the first copy would be filled; with false on a PDF report the names ending in X and Y
// would have no memo.
void FillF24Report(Report& report, const F24CardTexts& card, bool pdf) {
    report.page(0).setOrientation(QPageLayout::Portrait);
    const QHash<QString, QString> texts = F24MemoTexts(card, pdf);
    for (F24Page kind : ReportPages(pdf)) {
        const QString suffix = F24PageSuffix(kind);
        // Goes through the whole set of texts, blank ones included, so filling a report again also
        // replaces values that the new card leaves empty.
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            report.memo(it.key() + suffix).setText(it.value());
    }
}

} // namespace tavoredo
