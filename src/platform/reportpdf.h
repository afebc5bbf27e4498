#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class QPrinter;

namespace tavoredo {

// Qt's PDF writer sets the title but has no document subject. This writes the whole document
// information dictionary anew as an incremental update appended to the finished file (a new
// version of the information object, a one-entry cross-reference section and a trailer pointing
// back to the old one), so no byte Qt wrote moves and every offset stays right.
struct PdfDocumentInfo {
    QString title;
    QString subject;
    QString creator;
    QString producer;
    QDateTime created;
};

// False, leaving the data as it was, when the end of the file is not a classic cross-reference
// table and trailer naming the information dictionary.
bool AppendPdfInfo(QByteArray& pdf, const PdfDocumentInfo& info);

// Cuts a document of Qt's PDF writer into several: the first pagesEach[0] pages make the first
// document, the next pagesEach[1] the second and so on, each with its own information
// dictionary (infos[i]). Every document holds the objects its pages use (fonts, pictures, colour
// spaces), renumbered, so the fonts and pictures the writer embedded once serve each of them as
// they are. An empty list when the document is not laid out as Qt writes it (a classic
// cross-reference table, one page tree), when the counts do not add up to its pages or when
// infos does not have one entry per document.
QList<QByteArray> SplitPdfPages(const QByteArray& pdf, const QList<int>& pagesEach,
                                const QList<PdfDocumentInfo>& infos);

// The same for a document whose first page is a layer drawn under every other page (what
// these have in common): each later page becomes a document of its own (infos[i] for the page
// after the layer by i), its content the layer's, with the graphics state saved around it, and
// then its own, its resources both pages'. An empty list as above, or when two pages give one
// resource name to two things.
QList<QByteArray> SplitPdfPagesOver(const QByteArray& pdf, const QList<PdfDocumentInfo>& infos);

// Qt's PDF writer gives each embedded font a map from glyphs back to characters that names, for
// each glyph, the lowest character the font draws with it. Fonts without a tab draw U+0009 with
// the blank glyph, so every blank of the document copies and searches as a tab. This rewrites
// those entries to U+0020 in place: the maps are uncompressed and the new entry has the old one's
// length, so no byte moves. Returns how many entries it changed.
int FixPdfBlanks(QByteArray& pdf);

// The same for a document the printer has just written as a PDF file (printing to a file from
// the print dialog goes through the same writer): rewrites the file with its blanks fixed. True
// when the printer wrote no PDF file or the file needed nothing; false when it could not be read
// or written again.
bool FixPrintedPdfBlanks(const QPrinter& printer);

} // namespace tavoredo
