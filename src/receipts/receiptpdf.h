#pragma once

#include "receipts/receiptprint.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace tavoredo {

// The rent receipt as a PDF file: the same drawing as the printed one, large or small format,
// its text copying and searching as typed. Needs only QtGui, so it serves the card, the print
// window and every batch that writes receipts by the dozen.

// The PDF document of the receipt, filled from the card's texts and the logo.
QByteArray ReceiptPdfData(const ReceiptCardTexts& card, ReceiptFormat format, const QImage& logo);

// The PDF documents of several receipts, one each in the order of cards, the same as
// ReceiptPdfData gives one by one but drawn in one go, so the fonts and the logo are embedded
// once for all of them: the pack of the year makes its thousands of receipts this way.
QList<QByteArray> ReceiptPdfBatch(const QList<ReceiptCardTexts>& cards, ReceiptFormat format,
                                  const QImage& logo);

// Writes the receipt's PDF at path, creating its folder when missing, through a temporary file
// beside it that is renamed over the name only once whole: a full disk or a folder without write
// permission leaves no half-written file (and an existing file as it was). An existing file is
// replaced: asking first is the caller's part. False, with the reason in Italian in error (the
// path, then what went wrong, ready to show), when the file could not be written.
bool WriteReceiptPdf(const ReceiptCardTexts& card, ReceiptFormat format, const QImage& logo,
                     const QString& path, QString* error = nullptr);

// "Ricevuta 12-2026 Rossi Mario.pdf": the receipt's number, its year and the tenant as typed.
// Characters a file name cannot hold on the disks and systems the file may travel to
// (/ \ : * ? " < > | and control characters) become "_", runs of blanks one blank, and blanks
// and dots at the ends go; a missing number or tenant leaves its part out. The name stays
// within 255 bytes, the longest most file systems take.
QString ReceiptPdfFileName(const QString& number, const QString& year, const QString& tenant);

// The same from the card: txtNumRic, the year of txtData (dd/MM/yyyy) or fallbackYear when the
// date has none, and the first tenant's surname and name.
QString ReceiptPdfFileName(const ReceiptCardTexts& card, int fallbackYear);

} // namespace tavoredo
