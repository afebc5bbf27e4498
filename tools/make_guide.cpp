// Renders the user guide, written in Markdown, into Guida.pdf: a title page, a contents page
// and the numbered chapters, on A4 with a footer on every page after the title.
//
//   make_guide <guide.md> <output.pdf>
//
// The lines before the first "## " heading make the title page: the "# " line is the title, the
// other lines its subtitles. Each "## " heading starts a numbered chapter.

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
constexpr int kDpi = 300;
const QColor kNavy{0x14, 0x3A, 0x66};
const QColor kAmber{0xF2, 0xA9, 0x00};
const QColor kGrey{0x5A, 0x5A, 0x5A};
const QString kFooter = u"Tavoredo 5.0 — Guida all'utilizzo del software"_s;

// Points to device pixels of the PDF writer, for what the painter draws.
qreal pt(qreal points) {
    return points * kDpi / 72.0;
}

// Points to the 96-dpi pixels in which the text layout takes margins, paddings and borders
// (it scales them to the device itself).
qreal px(qreal points) {
    return points * 96.0 / 72.0;
}

QFont textFont(qreal points, bool bold = false) {
    QFont font;
    font.setFamilies({u"Liberation Sans"_s, u"DejaVu Sans"_s});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

struct Guide {
    QString title;
    QStringList subtitles;
    QString body; // Markdown of the chapters, numbered
    QStringList chapters;
};

Guide parse(const QString& markdown) {
    Guide guide;
    const QStringList lines = markdown.split(u'\n');
    qsizetype line = 0;
    for (; line < lines.size() && !lines[line].startsWith(u"## "_s); ++line) {
        const QString text = lines[line].trimmed();
        if (text.startsWith(u"# "_s))
            guide.title = text.mid(2).trimmed();
        else if (!text.isEmpty())
            guide.subtitles << text;
    }
    QStringList body;
    for (; line < lines.size(); ++line) {
        if (lines[line].startsWith(u"## "_s)) {
            const QString chapter = lines[line].mid(3).trimmed();
            guide.chapters << chapter;
            body << u"## %1. %2"_s.arg(guide.chapters.size()).arg(chapter);
        } else {
            body << lines[line];
        }
    }
    guide.body = body.join(u'\n');
    return guide;
}

void styleTable(QTextTable* table) {
    QTextTableFormat format = table->format();
    format.setBorder(px(0.5));
    format.setBorderBrush(QColor(0xB0, 0xB8, 0xC4));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(px(3));
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setTopMargin(px(4));
    format.setBottomMargin(px(8));
    table->setFormat(format);
    for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(0, column);
        QTextCharFormat header = cell.format();
        header.setBackground(QColor(0xE4, 0xEC, 0xF6));
        cell.setFormat(header);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(kNavy);
        cursor.mergeCharFormat(bold);
    }
}

// Colours, sizes and spacing in device pixels, since the layout works at the writer's dpi.
void styleDocument(QTextDocument& document) {
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() > 0) {
            format.setTopMargin(px(block == document.begin() ? 0 : 16));
            format.setBottomMargin(px(6));
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            cursor.setBlockFormat(format);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat heading;
            heading.setFont(textFont(format.headingLevel() <= 2 ? 15 : 12, true));
            heading.setForeground(kNavy);
            cursor.mergeCharFormat(heading);
        } else if (cursor.currentTable()) {
            format.setTopMargin(0);
            format.setBottomMargin(0);
            format.setAlignment(Qt::AlignLeft);
            cursor.setBlockFormat(format);
        } else {
            format.setBottomMargin(px(block.textList() ? 3 : 7));
            format.setLineHeight(112, QTextBlockFormat::ProportionalHeight);
            format.setAlignment(block.textList() ? Qt::AlignLeft : Qt::AlignJustify);
            cursor.setBlockFormat(format);
        }
    }
    QList<QTextFrame*> frames{document.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeFirst();
        if (auto* table = qobject_cast<QTextTable*>(frame))
            styleTable(table);
        frames.append(frame->childFrames());
    }
}

// Moves a heading left at the foot of a page, or a table that a page break would cut, to the
// top of the next page. Each move can shift what follows, so it runs until nothing moves.
void keepTogether(QTextDocument& document) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const qreal pageHeight = document.pageSize().height();
    const auto pageOf = [&](qreal y) { return int(y / pageHeight); };
    for (int pass = 0; pass < 100; ++pass) {
        bool moved = false;
        for (QTextBlock block = document.begin(); block.isValid() && !moved; block = block.next()) {
            QTextCursor cursor(block);
            if (auto* table = cursor.currentTable()) {
                const QRectF box = layout->frameBoundingRect(table);
                QTextFrameFormat format = table->frameFormat();
                if (box.height() < pageHeight && pageOf(box.top()) != pageOf(box.bottom()) &&
                    format.pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore) {
                    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    table->setFrameFormat(format);
                    moved = true;
                }
                continue;
            }
            QTextBlockFormat format = block.blockFormat();
            if (format.headingLevel() == 0 ||
                format.pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore)
                continue;
            // A heading needs a few lines of its text below it on the same page.
            const QRectF box = layout->blockBoundingRect(block);
            if (pageOf(box.top()) != pageOf(box.bottom() + pt(48))) {
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                format.setTopMargin(0);
                cursor.setBlockFormat(format);
                moved = true;
            }
        }
        if (!moved)
            return;
    }
}

void drawFooter(QPainter& painter, const QRectF& page, int number) {
    const qreal top = page.bottom() - pt(16);
    painter.setPen(QPen(QColor(0xB0, 0xB8, 0xC4), pt(0.5)));
    painter.drawLine(QPointF(page.left(), top), QPointF(page.right(), top));
    painter.setFont(textFont(8));
    painter.setPen(kGrey);
    const QRectF line(page.left(), top + pt(3), page.width(), pt(12));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, kFooter);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, u"Pagina %1"_s.arg(number));
}

void drawTitlePage(QPainter& painter, const QRectF& page, const Guide& guide) {
    const QRectF band(page.left(), page.top() + page.height() * 0.22, page.width(),
                      page.height() * 0.2);
    painter.fillRect(band, kNavy);
    painter.fillRect(QRectF(band.left(), band.bottom(), band.width(), pt(5)), kAmber);
    painter.setPen(Qt::white);
    painter.setFont(textFont(40, true));
    painter.drawText(band, Qt::AlignCenter, guide.title);

    qreal y = band.bottom() + pt(40);
    for (qsizetype i = 0; i < guide.subtitles.size(); ++i) {
        painter.setFont(textFont(i == 0 ? 20 : 13, i == 0));
        painter.setPen(i == 0 ? kNavy : kGrey);
        const qreal height = pt(i == 0 ? 30 : 20);
        painter.drawText(QRectF(page.left(), y, page.width(), height), Qt::AlignCenter,
                         guide.subtitles[i]);
        y += height + pt(6);
    }
}

void drawContents(QPainter& painter, const QRectF& page, const Guide& guide,
                  const QList<int>& pages) {
    painter.setPen(kNavy);
    painter.setFont(textFont(18, true));
    painter.drawText(QRectF(page.left(), page.top(), page.width(), pt(30)),
                     Qt::AlignLeft | Qt::AlignVCenter, u"Indice"_s);
    qreal y = page.top() + pt(46);
    const QFont entry = textFont(11.5);
    const qreal lineHeight = pt(22);
    for (qsizetype i = 0; i < guide.chapters.size(); ++i) {
        const QString title = u"%1.  %2"_s.arg(i + 1).arg(guide.chapters[i]);
        const QString number = QString::number(pages.value(i));
        painter.setFont(entry);
        painter.setPen(Qt::black);
        const QRectF row(page.left(), y, page.width(), lineHeight);
        QRectF used;
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, title, &used);
        QRectF numberRect;
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, number, &numberRect);
        // Dotted leader between the title and its page.
        painter.setPen(QPen(QColor(0x9A, 0xA4, 0xB0), pt(0.8), Qt::DotLine));
        const qreal base = row.center().y() + pt(4);
        if (numberRect.left() - used.right() > pt(12))
            painter.drawLine(QPointF(used.right() + pt(4), base),
                             QPointF(numberRect.left() - pt(4), base));
        y += lineHeight;
    }
}
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_guide <guide.md> <output.pdf>\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "make_guide: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const Guide guide = parse(QString::fromUtf8(source.readAll()));

    QPdfWriter writer(args[2]);
    writer.setResolution(kDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(22, 20, 22, 14), QPageLayout::Millimeter));
    writer.setTitle(guide.title + u" - "_s + guide.subtitles.value(0));
    writer.setCreator(u"Tavoredo"_s);
    const QRectF page(QPointF(0, 0), writer.pageLayout().paintRectPixels(kDpi).size());
    const qreal footerSpace = pt(24);
    const QSizeF bodySize(page.width(), page.height() - footerSpace);

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(textFont(11));
    document.setDocumentMargin(0);
    document.setIndentWidth(px(16));
    document.setMarkdown(guide.body, QTextDocument::MarkdownDialectGitHub);
    styleDocument(document);
    document.setPageSize(bodySize);
    keepTogether(document);

    // The title page and the contents page come before the chapters.
    constexpr int kFrontPages = 2;
    QList<int> chapterPages;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2) {
            const qreal top = document.documentLayout()->blockBoundingRect(block).top();
            chapterPages << kFrontPages + 1 + int(top / bodySize.height());
        }
    }

    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "make_guide: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    drawTitlePage(painter, page, guide);
    writer.newPage();
    drawContents(painter, page, guide, chapterPages);
    drawFooter(painter, page, 2);

    for (int index = 0; index < document.pageCount(); ++index) {
        writer.newPage();
        painter.save();
        const QRectF clip(0, index * bodySize.height(), bodySize.width(), bodySize.height());
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        drawFooter(painter, page, kFrontPages + 1 + index);
    }
    return painter.end() ? 0 : 1;
}
