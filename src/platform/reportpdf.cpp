#include "platform/reportpdf.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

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

// An indirect reference "N G R" in the dictionary part of an object: where it lies and N.
struct PdfRef {
    qsizetype start;
    qsizetype end;
    int number;
};

bool pdfBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool pdfDelimiter(char c) {
    return pdfBlank(c) || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')' ||
           c == '/' || c == '{' || c == '}' || c == '%';
}
bool pdfDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every "N G R" of a dictionary (no stream data: the caller cuts it off).
QList<PdfRef> pdfRefs(QByteArrayView text) {
    QList<PdfRef> refs;
    const qsizetype n = text.size();
    for (qsizetype at = 0; at < n; ++at) {
        if (text[at] != 'R' || (at + 1 < n && !pdfDelimiter(text[at + 1])))
            continue;
        qsizetype p = at - 1;
        if (p < 0 || !pdfBlank(text[p]))
            continue;
        while (p >= 0 && pdfBlank(text[p]))
            --p;
        const qsizetype genEnd = p + 1;
        while (p >= 0 && pdfDigit(text[p]))
            --p;
        if (p + 1 == genEnd || p < 0 || !pdfBlank(text[p]))
            continue;
        while (p >= 0 && pdfBlank(text[p]))
            --p;
        const qsizetype numEnd = p + 1;
        while (p >= 0 && pdfDigit(text[p]))
            --p;
        if (p + 1 == numEnd || (p >= 0 && !pdfDelimiter(text[p])))
            continue;
        bool ok = false;
        const int number = text.sliced(p + 1, numEnd - p - 1).toInt(&ok);
        if (ok)
            refs.append({p + 1, at + 1, number});
    }
    return refs;
}

// One object of the file: its dictionary (or whole value) and, for a stream, the bytes from the
// keyword "stream" up to "endobj", kept as they are, both seen in the file's own bytes.
struct PdfObject {
    qsizetype offset = 0;
    QByteArrayView head;
    QByteArrayView stream;
};

// The head with its references renumbered through the map (numbers missing from it stay).
QByteArray renumbered(QByteArrayView head, const std::map<int, int>& numbers) {
    QByteArray out;
    qsizetype from = 0;
    for (const PdfRef& ref : pdfRefs(head)) {
        const auto it = numbers.find(ref.number);
        if (it == numbers.end())
            continue;
        out.append(head.sliced(from, ref.start - from));
        out += QByteArray::number(it->second) + " 0 R";
        from = ref.end;
    }
    out.append(head.sliced(from));
    return out;
}

// The objects of a file from its classic cross-reference table, by number; empty when the file
// is not laid out so. trailer gets the trailer dictionary. The objects are views into pdf.
std::map<int, PdfObject> pdfObjects(const QByteArray& pdf, QByteArray& trailer) {
    std::map<int, PdfObject> objects;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return {};
    bool ok = false;
    const qsizetype xref =
        pdf.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= startxref || !pdf.mid(xref).startsWith("xref"))
        return {};
    const qsizetype trailerAt = pdf.indexOf("trailer", xref);
    if (trailerAt < 0 || trailerAt > startxref)
        return {};
    trailer = pdf.mid(trailerAt + 7, startxref - trailerAt - 7);
    const QList<QByteArray> words = pdf.mid(xref + 4, trailerAt - xref - 4).simplified().split(' ');
    // Sections: first number and count, then three words per entry.
    std::map<qsizetype, int> byOffset;
    for (qsizetype w = 0; w + 1 < words.size();) {
        const int first = words[w].toInt(&ok);
        const int count = ok ? words[w + 1].toInt(&ok) : 0;
        if (!ok || count < 0 || w + 2 + 3 * qsizetype(count) > words.size())
            return {};
        w += 2;
        for (int e = 0; e < count; ++e, w += 3) {
            if (words[w + 2] != "n")
                continue;
            const qsizetype offset = words[w].toLongLong(&ok);
            if (!ok || offset <= 0 || offset >= xref)
                return {};
            byOffset[offset] = first + e;
        }
    }
    for (auto it = byOffset.begin(); it != byOffset.end(); ++it) {
        const auto next = std::next(it);
        const qsizetype end = next == byOffset.end() ? xref : next->first;
        const QByteArrayView bytes = QByteArrayView(pdf).sliced(it->first, end - it->first);
        const QByteArray opening = QByteArray::number(it->second) + " 0 obj";
        const qsizetype close = bytes.lastIndexOf("endobj");
        if (!bytes.startsWith(opening) || close < 0)
            return {};
        const QByteArrayView body = bytes.sliced(opening.size(), close - opening.size());
        PdfObject object;
        object.offset = it->first;
        qsizetype stream = body.indexOf("stream");
        while (stream >= 0 &&
               !(stream > 0 && (pdfBlank(body[stream - 1]) || body[stream - 1] == '>') &&
                 stream + 6 < body.size() &&
                 (body[stream + 6] == '\n' || body[stream + 6] == '\r')))
            stream = body.indexOf("stream", stream + 1);
        if (stream >= 0) {
            object.head = body.first(stream);
            object.stream = body.sliced(stream);
        } else {
            object.head = body;
        }
        objects[it->second] = std::move(object);
    }
    return objects;
}

int refAfter(QByteArrayView text, QByteArrayView key) {
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return -1;
    for (const PdfRef& ref : pdfRefs(text.sliced(at)))
        return ref.number;
    return -1;
}

QByteArray infoDictionary(const PdfDocumentInfo& info) {
    QByteArray out = "<<\n";
    out += "/Title " + pdfText(info.title) + '\n';
    out += "/Subject " + pdfText(info.subject) + '\n';
    out += "/Creator " + pdfText(info.creator) + '\n';
    out += "/Producer " + pdfText(info.producer) + '\n';
    if (info.created.isValid())
        out += "/CreationDate " + pdfDate(info.created) + '\n';
    out += ">>\n";
    return out;
}

// The sections of a page's resource dictionary as Qt's writer lays it out, a line each:
// "/ColorSpace <<", then "/Name value" lines, then ">>". False when it is laid out otherwise.
using ResourceSections = std::vector<std::pair<QByteArray, std::vector<QByteArray>>>;
bool resourceSections(QByteArrayView dictionary, ResourceSections& sections) {
    const QList<QByteArray> lines = dictionary.toByteArray().trimmed().split('\n');
    if (lines.size() < 2 || lines.front().trimmed() != "<<" || lines.back().trimmed() != ">>")
        return false;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (!line.startsWith('/') || !line.endsWith("<<"))
            return false;
        sections.emplace_back(line.chopped(2).trimmed(), std::vector<QByteArray>{});
        for (++i; i + 1 < lines.size() && lines[i].trimmed() != ">>"; ++i) {
            const QByteArray entry = lines[i].trimmed();
            if (!entry.startsWith('/') || entry.contains("<<") || entry.contains(">>"))
                return false;
            sections.back().second.push_back(entry);
        }
        if (i + 1 >= lines.size())
            return false;
    }
    return true;
}

// The resources of two pages as one dictionary; empty when a name stands for two things.
QByteArray mergedResources(QByteArrayView first, QByteArrayView second) {
    ResourceSections a;
    ResourceSections b;
    if (!resourceSections(first, a) || !resourceSections(second, b))
        return {};
    const auto nameOf = [](const QByteArray& entry) {
        const qsizetype blank = entry.indexOf(' ');
        return blank < 0 ? entry : entry.left(blank);
    };
    for (const auto& added : b) {
        const QByteArray& key = added.first;
        auto section =
            std::find_if(a.begin(), a.end(), [&key](const auto& s) { return s.first == key; });
        if (section == a.end()) {
            a.push_back(added);
            continue;
        }
        for (const QByteArray& entry : added.second) {
            const auto same =
                std::find_if(section->second.begin(), section->second.end(),
                             [&](const QByteArray& e) { return nameOf(e) == nameOf(entry); });
            if (same == section->second.end())
                section->second.push_back(entry);
            else if (*same != entry)
                return {};
        }
    }
    QByteArray out = "<<\n";
    for (const auto& [key, entries] : a) {
        out += key + " <<\n";
        for (const QByteArray& entry : entries)
            out += entry + '\n';
        out += ">>\n";
    }
    return out + ">>\n";
}

// head with the reference after key (the first "N G R" after it) replaced by replacement; empty
// when there is none.
QByteArray replacedRef(QByteArrayView head, QByteArrayView key, const QByteArray& replacement) {
    const qsizetype at = head.indexOf(key);
    if (at < 0)
        return {};
    const QList<PdfRef> refs = pdfRefs(head.sliced(at));
    if (refs.isEmpty())
        return {};
    QByteArray out = head.first(at + refs.front().start).toByteArray();
    out += replacement;
    out.append(head.sliced(at + refs.front().end));
    return out;
}

// Both splits: with layered, the first page is drawn under every other page, each of which is
// a document of its own (pagesEach is then one for each).
QList<QByteArray> splitPages(const QByteArray& pdf, const QList<int>& pagesEach,
                             const QList<PdfDocumentInfo>& infos, bool layered) {
    if (pagesEach.size() != infos.size() || pagesEach.isEmpty())
        return {};
    QByteArray trailer;
    const std::map<int, PdfObject> objects = pdfObjects(pdf, trailer);
    const int rootNumber = refAfter(trailer, "/Root");
    const auto root = objects.find(rootNumber);
    if (root == objects.end())
        return {};
    const int treeNumber = refAfter(root->second.head, "/Pages");
    const auto tree = objects.find(treeNumber);
    if (tree == objects.end() || !tree->second.stream.isEmpty())
        return {};
    const qsizetype kidsAt = tree->second.head.indexOf("/Kids");
    const qsizetype kidsEnd = tree->second.head.indexOf(']', kidsAt);
    if (kidsAt < 0 || kidsEnd < 0)
        return {};
    QList<int> pages;
    for (const PdfRef& ref : pdfRefs(tree->second.head.sliced(kidsAt, kidsEnd - kidsAt)))
        pages.append(ref.number);
    // The layer: its content stream and its resources, which every later page takes too.
    int layerContents = -1;
    QByteArrayView layerResources;
    if (layered) {
        if (pages.isEmpty())
            return {};
        const auto layer = objects.find(pages.takeFirst());
        if (layer == objects.end())
            return {};
        layerContents = refAfter(layer->second.head, "/Contents");
        const auto resources = objects.find(refAfter(layer->second.head, "/Resources"));
        if (layerContents < 0 || resources == objects.end())
            return {};
        layerResources = resources->second.head;
    }
    qsizetype total = 0;
    for (const int n : pagesEach) {
        if (n <= 0)
            return {};
        total += n;
    }
    if (total != pages.size())
        return {};
    for (const int page : pages) {
        const auto it = objects.find(page);
        if (it == objects.end() || !it->second.head.contains("/Page"))
            return {};
    }
    const qsizetype headerEnd = objects.empty() ? 0 : [&] {
        qsizetype first = pdf.size();
        for (const auto& [number, object] : objects)
            first = std::min(first, object.offset);
        return first;
    }();
    const QByteArray fileHeader = pdf.left(headerEnd);

    // Objects made for one document: a layered page's own head, its resources, and the two
    // streams that save and restore the graphics state around the layer, numbered after the
    // file's own and placed after them.
    const int madeFrom = objects.empty() ? 1 : objects.rbegin()->first + 1;
    const int saveState = madeFrom;
    const int restoreState = madeFrom + 1;
    const int madeResources = madeFrom + 2;
    std::map<int, PdfObject> made;
    std::deque<QByteArray> madeBytes;
    const auto keep = [&](int number, QByteArray head, QByteArray stream, qsizetype offset) {
        madeBytes.push_back(std::move(head));
        const QByteArrayView h = madeBytes.back();
        madeBytes.push_back(std::move(stream));
        made[number] = {offset, h, madeBytes.back()};
    };
    const auto find = [&](int n) -> const PdfObject* {
        if (const auto it = made.find(n); it != made.end())
            return &it->second;
        const auto it = objects.find(n);
        return it == objects.end() ? nullptr : &it->second;
    };

    QList<QByteArray> documents;
    qsizetype firstPage = 0;
    for (qsizetype d = 0; d < pagesEach.size(); ++d) {
        // What the pages and the catalog use, but not the page tree nor the old information.
        const QList<int> own = pages.mid(firstPage, pagesEach[d]);
        firstPage += pagesEach[d];
        made.clear();
        madeBytes.clear();
        if (layered) {
            const PdfObject& page = objects.at(own.front());
            const auto resources = objects.find(refAfter(page.head, "/Resources"));
            const int contents = refAfter(page.head, "/Contents");
            if (resources == objects.end() || contents < 0)
                return {};
            const QByteArray merged = mergedResources(layerResources, resources->second.head);
            const QByteArray each = "[" + QByteArray::number(saveState) + " 0 R " +
                                    QByteArray::number(layerContents) + " 0 R " +
                                    QByteArray::number(restoreState) + " 0 R " +
                                    QByteArray::number(contents) + " 0 R]";
            QByteArray head = replacedRef(page.head, "/Contents", each);
            head = replacedRef(head, "/Resources", QByteArray::number(madeResources) + " 0 R");
            if (merged.isEmpty() || head.isEmpty())
                return {};
            keep(own.front(), head, page.stream.toByteArray(), page.offset);
            keep(saveState, "<<\n/Length 2\n>>\n", "stream\nq\nendstream\n", pdf.size());
            keep(restoreState, "<<\n/Length 2\n>>\n", "stream\nQ\nendstream\n", pdf.size() + 1);
            keep(madeResources, merged, {}, pdf.size() + 2);
        }
        std::set<int> used;
        QList<int> todo = own;
        for (const PdfRef& ref : pdfRefs(root->second.head))
            if (ref.number != treeNumber)
                todo.append(ref.number);
        const int oldInfo = refAfter(trailer, "/Info");
        while (!todo.isEmpty()) {
            const int n = todo.takeLast();
            if (n == treeNumber || n == rootNumber || n == oldInfo || used.count(n))
                continue;
            const PdfObject* object = find(n);
            if (!object)
                return {};
            used.insert(n);
            for (const PdfRef& ref : pdfRefs(object->head))
                todo.append(ref.number);
        }
        // New numbers: 1 the information, 2 the catalog, 3 the page tree, then in file order.
        std::map<qsizetype, int> inOrder;
        for (const int n : used)
            inOrder[find(n)->offset] = n;
        std::map<int, int> numbers{{treeNumber, 3}, {rootNumber, 2}};
        int next = 4;
        for (const auto& [offset, n] : inOrder)
            numbers[n] = next++;

        QByteArray out = fileHeader;
        QList<qsizetype> offsets(next, 0);
        const auto add = [&](int number, QByteArrayView head, QByteArrayView stream) {
            if (!out.endsWith('\n'))
                out += '\n';
            offsets[number] = out.size();
            out += QByteArray::number(number) + " 0 obj\n";
            out.append(head).append(stream);
            if (!out.endsWith('\n'))
                out += '\n';
            out += "endobj\n";
        };
        add(1, infoDictionary(infos[d]), {});
        add(2, renumbered(root->second.head, numbers), {});
        QByteArray kids;
        for (const int page : own)
            kids += QByteArray::number(numbers.at(page)) + " 0 R\n";
        add(3,
            "<<\n/Type /Pages\n/Kids \n[\n" + kids + "]\n/Count " + QByteArray::number(own.size()) +
                "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\n",
            {});
        for (const auto& [offset, n] : inOrder) {
            const PdfObject& object = *find(n);
            add(numbers.at(n), renumbered(object.head, numbers), object.stream);
        }
        const qsizetype xrefAt = out.size();
        out += "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f \n";
        for (int n = 1; n < next; ++n)
            out += QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<<\n/Size " + QByteArray::number(next) +
               "\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
               "\n%%EOF\n";
        documents.append(std::move(out));
    }
    return documents;
}

} // namespace

QList<QByteArray> SplitPdfPages(const QByteArray& pdf, const QList<int>& pagesEach,
                                const QList<PdfDocumentInfo>& infos) {
    return splitPages(pdf, pagesEach, infos, false);
}

QList<QByteArray> SplitPdfPagesOver(const QByteArray& pdf, const QList<PdfDocumentInfo>& infos) {
    return splitPages(pdf, QList<int>(infos.size(), 1), infos, true);
}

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
    update += QByteArray::number(infoObject) + ' ' + QByteArray::number(infoGeneration) + " obj\n" +
              infoDictionary(info) + "endobj\n";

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
