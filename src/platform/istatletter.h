#pragma once

#include "platform/appcontext.h"

#include <QDate>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

class QWidget;

namespace tavoredo {

class Report;

// The letter repComunicazioneIstat: one A4 page telling the tenant the rent updated by the ISTAT
// index, with the months and their index values, the variation, the share applied, the old and
// the new rent and the day from which the new one is due.
struct IstatLetter {
    QString landlord;  // "Rossi Mario"
    QString tenant;    // "Bianchi Anna"
    QString property;  // the property's description
    QString fromMonth; // "febbraio 2025"
    QString fromIndex; // "120,1 (base 2015=100)"
    QString toMonth;   // "febbraio 2026"
    QString toIndex;   //
    QString link;      // the linking coefficient line, empty without a base change
    QString variation; // "+1,4 %"
    QString share;     // "75 %"
    QString percent;   // "1,05 %"
    QString rentLabel; // "Canone annuo", "Importo della rata"
    QString oldRent;   // "€ 1.000,00"
    QString newRent;   // "€ 1.010,50"
    QDate appliesFrom; // null: the line is left out
    QDate writtenOn;   // the letter's date
    bool signatureLine = false;
};

// The paragraphs of the letter, in order, as they print: the heading, the addressee, the body
// lines and the closing; with the signature line when asked for.
QStringList IstatLetterLines(const IstatLetter& letter);

// The template filled with the letter and prepared.
Report IstatLetterReport(const IstatLetter& letter);

inline constexpr QLatin1StringView kIstatLetterPdfName("ComunicazioneIstat.pdf");

// Preview, print dialog, and the PDF written to ComunicazioneIstat.pdf in the program folder
// (replacing an earlier one, the user asked whether to open it), as the other documents.
void PreviewIstatLetter(QWidget* parent, const IstatLetter& letter);
void PrintIstatLetter(QWidget* parent, const IstatLetter& letter);
bool ExportIstatLetterPdf(QWidget* parent, const AppContext& context, const IstatLetter& letter);

} // namespace tavoredo
