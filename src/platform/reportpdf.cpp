#include "platform/reportpdf.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>

namespace tavoredo {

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

// Where the stream of the uncompressed object `number` lies in the file: {start, end}, or
// {-1, -1} when the object is absent or its stream has a filter.
std::pair<qsizetype, qsizetype> uncompressedStream(const QByteArray& pdf,
                                                   const QByteArray& number) {
    const qsizetype object = pdf.indexOf('\n' + number + " 0 obj");
    const qsizetype stream = object < 0 ? -1 : pdf.indexOf("stream", object);
    const qsizetype end = object < 0 ? -1 : pdf.indexOf("endobj", object);
    if (stream < 0 || end < stream || pdf.mid(object, stream - object).contains("/Filter"))
        return {-1, -1};
    const qsizetype start = stream + 6 + (pdf.mid(stream + 6, 2) == "\r\n" ? 2 : 1);
    const qsizetype stop = pdf.indexOf("endstream", start);
    if (stop < 0 || stop > end)
        return {-1, -1};
    return {start, stop};
}

// Turns the tabs of one bfchar or bfrange section of a ToUnicode map into blanks. Each line is
// a glyph code and its character (bfchar), or a first and a last glyph code followed by the
// first character or by an array with one character per glyph (bfrange). A range that maps
// several glyphs from a tab onwards is left alone.
int fixBlankSection(QByteArray& pdf, qsizetype from, qsizetype to, bool ranges) {
    static const QRegularExpression codeRx(QStringLiteral("<([0-9A-Fa-f]*)>"));
    int fixed = 0;
    for (qsizetype line = from; line < to;) {
        qsizetype lineEnd = pdf.indexOf('\n', line);
        if (lineEnd < 0 || lineEnd > to)
            lineEnd = to;
        const QString text = QString::fromLatin1(pdf.mid(line, lineEnd - line));
        QList<QRegularExpressionMatch> codes;
        for (const auto& match : codeRx.globalMatch(text))
            codes << match;
        const qsizetype glyphs = ranges ? 2 : 1;
        const bool oneEach = !ranges || text.contains(QLatin1Char('[')) ||
                             (codes.size() > 1 && codes.at(0).captured(1).toUInt(nullptr, 16) ==
                                                      codes.at(1).captured(1).toUInt(nullptr, 16));
        for (qsizetype k = glyphs; oneEach && k < codes.size(); ++k) {
            if (codes.at(k).captured(1) == u"0009") {
                pdf.replace(line + codes.at(k).capturedStart(1), 4, "0020");
                ++fixed;
            }
        }
        line = lineEnd + 1;
    }
    return fixed;
}

} // namespace

int FixPdfBlanks(QByteArray& pdf) {
    static const QByteArray key = "/ToUnicode ";
    QList<QByteArray> maps;
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        const qsizetype numberEnd = pdf.indexOf(' ', at + key.size());
        const QByteArray number = pdf.mid(at + key.size(), numberEnd - at - key.size());
        if (numberEnd > 0 && !number.isEmpty() && !maps.contains(number))
            maps << number;
    }
    int fixed = 0;
    for (const QByteArray& number : maps) {
        const auto [start, stop] = uncompressedStream(pdf, number);
        if (start < 0)
            continue;
        for (const bool ranges : {false, true}) {
            const QByteArray begin = ranges ? "beginbfrange" : "beginbfchar";
            const QByteArray end = ranges ? "endbfrange" : "endbfchar";
            for (qsizetype at = pdf.indexOf(begin, start); at >= 0 && at < stop;) {
                const qsizetype close = pdf.indexOf(end, at);
                if (close < 0 || close > stop)
                    break;
                fixed += fixBlankSection(pdf, at + begin.size(), close, ranges);
                at = pdf.indexOf(begin, close);
            }
        }
    }
    return fixed;
}

bool FixPrintedPdfBlanks(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return true;
    QFile printed(printer.outputFileName());
    if (!printed.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = printed.readAll();
    printed.close();
    if (FixPdfBlanks(pdf) == 0)
        return true;
    QSaveFile file(printer.outputFileName());
    // The printer could write the file where a new one cannot be made: then it is written over.
    file.setDirectWriteFallback(true);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
}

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

} // namespace tavoredo
