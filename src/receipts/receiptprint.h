#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace tavoredo {

class Report;

// The printed rent receipt: the large format, one receipt on a portrait A4 sheet with the privacy
// notice, and the small format, two copies side by side on a landscape A4 sheet (the tenant's at
// the left, the landlord's at the right). Both are filled from the texts of the receipt card.

// The card's texts by control name ("txtNumRic" -> "12", ...), including the hidden
// txtTotImporti. A missing text counts as empty; every text is trimmed before it prints.
using ReceiptCardTexts = QHash<QString, QString>;

enum class ReceiptFormat {
    Large, // repDocumento
    Small, // repDuplice
};

// How far the landlord's copy of the small format lies right of the tenant's, in pixels.
inline constexpr double kSecondCopyShift = 529.1;

// The suffixes of the copies: "" for the large format, "_A" and "_B" for the small one.
QStringList ReceiptCopySuffixes(ReceiptFormat format);

// The text of every object the program writes, by its name without the copy suffix, from the
// card's texts: headings and labels with their bold and italic markers, values as the card shows
// them.
QHash<QString, QString> ReceiptMemoTexts(const ReceiptCardTexts& card, ReceiptFormat format);

// The template with its fixed texts and empty values: frame lines, boxes, the logo picture and
// the text objects, at their places on the page. Only the objects that the program fills with
// markers interpret <b> and <i>.
Report ReceiptReport(ReceiptFormat format);

// Writes the card and the logo into every copy of a report made by ReceiptReport(format).
void FillReceiptReport(Report& report, ReceiptFormat format, const ReceiptCardTexts& card,
                       const QImage& logo);

} // namespace tavoredo
