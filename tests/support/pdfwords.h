#pragma once

// Reads a PDF back for checks: its words with their boxes (pdftotext -bbox), its document
// information (pdfinfo) and its fonts (pdffonts), all from poppler-utils, and the characters its
// fonts' ToUnicode maps give for their glyphs, which is what copying and searching yield.

#include <QFile>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

struct PdfWord {
    int page = 0; // from 0
    QString text;
    // Points from the page's top-left corner.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfText {
    bool ok = false;
    QString error;
    QList<QSizeF> pages; // in points
    QList<PdfWord> words;

    QStringList wordsOn(int page) const {
        QStringList out;
        for (const PdfWord& w : words) {
            if (w.page == page)
                out << w.text;
        }
        return out;
    }
    QStringList allWords() const {
        QStringList out;
        for (const PdfWord& w : words)
            out << w.text;
        return out;
    }
    // The first word with this text (on this page, unless page is -1); nullptr when absent.
    const PdfWord* find(const QString& text, int page = -1) const {
        for (const PdfWord& w : words) {
            if (w.text == text && (page < 0 || w.page == page))
                return &w;
        }
        return nullptr;
    }
};

inline QString RunPoppler(const QString& program, const QStringList& arguments,
                          QString* error = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error) {
            *error = program + QStringLiteral(" failed: ") +
                     QString::fromLocal8Bit(process.readAllStandardError());
        }
        return {};
    }
    if (error)
        *error = QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline PdfText ReadPdfWords(const QString& pdfPath) {
    PdfText out;
    QString error;
    const QString xhtml =
        RunPoppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")}, &error);
    if (xhtml.isEmpty()) {
        out.error = error;
        return out;
    }
    QXmlStreamReader xml(xhtml);
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        auto number = [&](const char* name) {
            return attributes.value(QLatin1StringView(name)).toDouble();
        };
        if (xml.name() == QLatin1StringView("page")) {
            ++page;
            out.pages << QSizeF(number("width"), number("height"));
        } else if (xml.name() == QLatin1StringView("word")) {
            PdfWord word;
            word.page = page;
            word.xMin = number("xMin");
            word.yMin = number("yMin");
            word.xMax = number("xMax");
            word.yMax = number("yMax");
            word.text = xml.readElementText();
            out.words << word;
        }
    }
    out.ok = !xml.hasError();
    if (xml.hasError())
        out.error = xml.errorString();
    return out;
}

// pdfinfo's fields ("Title", "Subject", "Pages", "Page size" ...), with blanks trimmed.
inline QMap<QString, QString> ReadPdfInfo(const QString& pdfPath, QString* errors = nullptr) {
    QMap<QString, QString> out;
    const QString text = RunPoppler(QStringLiteral("pdfinfo"), {pdfPath}, errors);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            out.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return out;
}

// The names of the fonts the PDF uses, without subset prefixes ("LiberationSans-Bold").
inline QStringList ReadPdfFonts(const QString& pdfPath) {
    QStringList out;
    const QStringList lines =
        RunPoppler(QStringLiteral("pdffonts"), {pdfPath}).split(QLatin1Char('\n'));
    static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+"));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = lines.at(i).section(QLatin1Char(' '), 0, 0);
        name.remove(subset);
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

// Every character (or string, for a glyph read as several) that the file's uncompressed ToUnicode
// maps give for a glyph, in file order. Lines of a bfchar section are a glyph code and its
// text; lines of a bfrange section two glyph codes and then the text of the first glyph (the
// others follow it) or an array of texts, one per glyph.
inline QStringList ReadPdfGlyphTexts(const QString& pdfPath) {
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString pdf = QString::fromLatin1(file.readAll());
    static const QRegularExpression sectionRx(QStringLiteral("begin(bfchar|bfrange)(.*?)end\\1"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression codeRx(QStringLiteral("<([0-9A-Fa-f]*)>"));
    QStringList out;
    for (const auto& section : sectionRx.globalMatch(pdf)) {
        const int glyphs = section.captured(1) == u"bfrange" ? 2 : 1;
        for (const QString& line : section.captured(2).split(QLatin1Char('\n'))) {
            int k = 0;
            for (const auto& code : codeRx.globalMatch(line)) {
                if (k++ < glyphs)
                    continue;
                const QString hex = code.captured(1);
                QString text;
                for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                    text += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
                out << text;
            }
        }
    }
    return out;
}

// What keeps the text of a PDF from copying and searching as written, as read from its glyph
// texts: blanks that read as tabs, ligature characters (U+FB00 to U+FB06), no blank at all, or
// no ToUnicode map to read. Empty when the text is plain.
inline QString PlainTextFault(const QString& pdfPath) {
    const QStringList texts = ReadPdfGlyphTexts(pdfPath);
    if (texts.isEmpty())
        return QStringLiteral("no ToUnicode map");
    QStringList faults;
    if (!texts.contains(QStringLiteral(" ")))
        faults << QStringLiteral("no blank");
    for (const QString& text : texts) {
        for (const QChar c : text) {
            if (c == u'\t' || (c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06))
                faults << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return faults.join(QLatin1Char(' '));
}
