#include "platform/reportpdf.h"

#include <QRegularExpression>

namespace {

// A text string as UTF-16BE in hexadecimal, so no character needs escaping.
QByteArray pdfText(const QString& text) {
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    out += '>';
    return out;
}

QByteArray pdfDate(const QDateTime& moment) {
    return "(D:" + moment.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

} // namespace

bool AppendPdfInfo(QByteArray& pdf, const PdfDocumentInfo& info) {
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = startxref < 0 ? -1 : pdf.lastIndexOf("trailer", startxref);
    if (trailerAt < 0)
        return false;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startxref - trailerAt));
    const QString tail = QString::fromLatin1(pdf.mid(startxref));

    static const QRegularExpression sizeRx(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootRx(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R"));
    static const QRegularExpression infoRx(QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R"));
    static const QRegularExpression idRx(QStringLiteral("/ID\\s*\\[[^\\]]*\\]"));
    static const QRegularExpression xrefRx(QStringLiteral("^startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const auto size = sizeRx.match(trailer);
    const auto root = rootRx.match(trailer);
    const auto infoRef = infoRx.match(trailer);
    const auto previous = xrefRx.match(tail);
    if (!size.hasMatch() || !root.hasMatch() || !infoRef.hasMatch() || !previous.hasMatch())
        return false;
    const int infoObject = infoRef.captured(1).toInt();
    const int infoGeneration = infoRef.captured(2).toInt();
    const int objects = std::max(size.captured(1).toInt(), infoObject + 1);

    QByteArray update;
    if (!pdf.endsWith('\n'))
        update += '\n';
    const qsizetype objectAt = pdf.size() + update.size();
    update +=
        QByteArray::number(infoObject) + ' ' + QByteArray::number(infoGeneration) + " obj\n<<\n";
    update += "/Title " + pdfText(info.title) + '\n';
    update += "/Subject " + pdfText(info.subject) + '\n';
    update += "/Creator " + pdfText(info.creator) + '\n';
    update += "/Producer " + pdfText(info.producer) + '\n';
    if (info.created.isValid())
        update += "/CreationDate " + pdfDate(info.created) + '\n';
    update += ">>\nendobj\n";

    const qsizetype xrefAt = pdf.size() + update.size();
    update += "xref\n" + QByteArray::number(infoObject) + " 1\n";
    // Each entry is exactly 20 bytes: offset, generation, type, two-character line end.
    update += QByteArray::number(objectAt).rightJustified(10, '0') + ' ' +
              QByteArray::number(infoGeneration).rightJustified(5, '0') + " n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(objects) + "\n/Root " +
              root.captured(1).toLatin1() + " R\n/Info " + QByteArray::number(infoObject) + ' ' +
              QByteArray::number(infoGeneration) + " R\n";
    const auto id = idRx.match(trailer);
    if (id.hasMatch())
        update += id.captured(0).toLatin1() + '\n';
    update += "/Prev " + previous.captured(1).toLatin1() + "\n>>\nstartxref\n" +
              QByteArray::number(xrefAt) + "\n%%EOF\n";
    pdf += update;
    return true;
}
