#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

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
