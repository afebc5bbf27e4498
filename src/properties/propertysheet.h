#pragma once

#include "platform/appcontext.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QLatin1StringView>
#include <QList>
#include <QString>

class QWidget;

namespace tavoredo {

class Report;

// The property sheet repScheda: one A4 page that sums up the card on screen, a title, 24
// labelled lines and the moment of printing. The card's three commands preview it, print it
// and write it to Immobile.pdf; all three fill the sheet from the card's texts as they stand.

// The card's texts by field name ("txtImmobile" -> "Appartamento ...").
using PropertyCardTexts = QHash<QString, QString>;

struct PropertySheetLine {
    QString title;
    QString value;
};

// The 24 lines: each title, and each value built from the card's texts, trimmed, with its
// joining texts always in place. A missing text counts as empty.
QList<PropertySheetLine> PropertySheetLines(const PropertyCardTexts& card);

// "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss" for that moment.
QString PropertySheetFooter(const QDateTime& moment);

// The folder pictured beside the title.
QImage PropertySheetFolderIcon();

// The template with empty texts: imgLogo, txtTitolo, linSepara01, titCampo01 to titCampo24,
// txtCampo01 to txtCampo24, linSepara02 and txtCalce, at their places on an A4 portrait page
// with margins of 10 mm.
Report PropertySheetReport();

// Fills the template with the card and the printing line of that moment, and prepares it.
void FillPropertySheet(Report& report, const PropertyCardTexts& card, const QDateTime& moment);

inline constexpr QLatin1StringView kPropertySheetPdfName("Immobile.pdf");
inline constexpr QLatin1StringView kPropertySheetPdfTitle("Scheda informativa");

// The card's commands, the moment of printing taken at the click. Preview shows the sheet in
// the print preview; print goes through the print dialog; the PDF is written to Immobile.pdf in
// the program folder, replacing an earlier one, and the user is asked whether to open it.
void PreviewPropertySheet(QWidget* parent, const PropertyCardTexts& card);
void PrintPropertySheet(QWidget* parent, const PropertyCardTexts& card);
void ExportPropertySheetPdf(QWidget* parent, const AppContext& context,
                            const PropertyCardTexts& card);

} // namespace tavoredo
