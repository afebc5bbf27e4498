#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

namespace tavoredo {

class Report;

// The memos that write the card's data into the printed F24 ELIDE form, and how they are filled.

// The card's 27 box texts by box name ("txtCodFiscCont" -> "RSSMRA70A01H501S", ...).
using F24CardTexts = QHash<QString, QString>;

// The three copies of the print and preview, and the single page of the PDF.
enum class F24Page { First, Second, Third, Pdf };

enum class F24Align { Left, Centre, Right };

struct F24Memo {
    QString name;    // as in the report: the page-1 name, with "X" on page 2 and "Y" on page 3
    QRectF rect;     // pixels at 96 dpi from the page's top-left corner
    double fontSize; // points, Arial
    F24Align align;
};

// The memos of a page, in a fixed order.
QList<F24Memo> F24PageMemos(F24Page page);

// "", "X", "Y" or "" appended to the page-1 names.
QString F24PageSuffix(F24Page page);

// The text of every memo by its page-1 name, from the card's texts: whole memos take the trimmed
// text; character boxes one character each of the text padded with blanks to the field's
// capacity (dates without their slashes); amounts their last two characters in the decimal boxes
// and the integer part, with leading blanks, in the integer memo, which on the PDF page ends in
// one more blank. A missing card text counts as empty.
QHash<QString, QString> F24MemoTexts(const F24CardTexts& card, bool pdfPage);

// The report of the F24 ELIDE form, with empty memos: the three copies for print and preview,
// or the single page of the PDF. Every memo is Arial, black, one line, without frame or fill;
// each page draws the form under its memos.
Report F24Report(bool pdf);

// Writes the card into every memo of the report made by F24Report(pdf).
void FillF24Report(Report& report, const F24CardTexts& card, bool pdf);

} // namespace tavoredo
