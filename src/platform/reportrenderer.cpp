#include "platform/reportrenderer.h"

#include "common/clock.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tavoredo {

namespace {

// A device at exactly 96 dots per inch, where font pixels and report pixels are the same: text is
// laid out against it whatever the output, so the printer, the preview and the PDF break lines
// alike.
const QPaintDevice& referenceDevice() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(3780); // 96.01 dpi, which Qt rounds to 96
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

// The memo's font at ReportRenderer::kTextPixels; memoScale() brings it to the memo's size.
QFont memoFont(const ReportMemo& memo) {
    QFont font(memo.fontFamily);
    font.setBold(memo.bold);
    font.setItalic(memo.italic);
    return ReportRenderer::textFont(font);
}

qreal memoScale(const ReportMemo& memo) {
    return memo.fontPx / qreal(ReportRenderer::kTextPixels);
}

struct Paragraph {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    int rawStart = 0; // where the paragraph starts in the memo's text
};

bool matchesTag(const QString& text, qsizetype at, QLatin1StringView tag) {
    return QStringView(text).mid(at, tag.size()).compare(tag, Qt::CaseInsensitive) == 0;
}

// Splits the text into printed paragraphs, at most `limit` of them when it is not negative.
// With markup, <b> and <i> (and their closing tags) become formats and vanish from the text, and
// "&amp;" and "&lt;", which ReportMemo::literal() writes for a value's "&" and "<", print as
// those; nothing else is interpreted.
std::vector<Paragraph> paragraphs(const ReportMemo& memo, qsizetype limit = -1) {
    std::vector<Paragraph> out;
    const QString& raw = memo.text;
    if (raw.isEmpty())
        return out;
    Paragraph current;
    int bold = 0;
    int italic = 0;
    qsizetype runStart = 0; // start of the current run of equal style in current.text
    auto closeRun = [&] {
        const qsizetype length = current.text.size() - runStart;
        if (length > 0 && (bold > 0 || italic > 0)) {
            QTextCharFormat format;
            if (bold > 0)
                format.setFontWeight(QFont::Bold);
            if (italic > 0)
                format.setFontItalic(true);
            current.formats.append({int(runStart), int(length), format});
        }
        runStart = current.text.size();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('\n')) {
            closeRun();
            if (current.text.endsWith(QLatin1Char('\r')))
                current.text.chop(1);
            out.push_back(std::move(current));
            if (limit >= 0 && qsizetype(out.size()) >= limit)
                return out;
            current = Paragraph();
            current.rawStart = int(i + 1);
            runStart = 0;
            continue;
        }
        if (memo.allowMarkup && c == QLatin1Char('<')) {
            struct Tag {
                QLatin1StringView text;
                int* depth;
                int step;
            };
            const Tag tags[] = {{QLatin1StringView("<b>"), &bold, 1},
                                {QLatin1StringView("</b>"), &bold, -1},
                                {QLatin1StringView("<i>"), &italic, 1},
                                {QLatin1StringView("</i>"), &italic, -1}};
            bool consumed = false;
            for (const Tag& tag : tags) {
                if (matchesTag(raw, i, tag.text)) {
                    closeRun();
                    *tag.depth = std::max(0, *tag.depth + tag.step);
                    i += tag.text.size() - 1;
                    consumed = true;
                    break;
                }
            }
            if (consumed)
                continue;
        }
        if (memo.allowMarkup && c == QLatin1Char('&')) {
            const std::pair<QLatin1StringView, QChar> escapes[] = {
                {QLatin1StringView("&amp;"), QLatin1Char('&')},
                {QLatin1StringView("&lt;"), QLatin1Char('<')}};
            bool consumed = false;
            for (const auto& [escape, character] : escapes) {
                if (QStringView(raw).mid(i, escape.size()) == escape) {
                    current.text += character;
                    i += escape.size() - 1;
                    consumed = true;
                    break;
                }
            }
            if (consumed)
                continue;
        }
        current.text += c;
    }
    closeRun();
    if (current.text.endsWith(QLatin1Char('\r')))
        current.text.chop(1);
    // A text ending with a line break has no further line after it.
    if (!(current.text.isEmpty() && raw.endsWith(QLatin1Char('\n'))))
        out.push_back(std::move(current));
    return out;
}

struct LaidOutLine {
    QTextLayout* layout = nullptr;
    QTextLine line;
    bool empty = false;
};

struct LaidOutText {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<LaidOutLine> lines;
    std::vector<int> rawStarts;
};

// Lays the text out in the memo's font at kTextPixels, so widths and positions are in that
// font's units: memoScale() turns them into report pixels.
LaidOutText layOut(const ReportMemo& memo, qsizetype limit = -1) {
    LaidOutText out;
    const QFont font = memoFont(memo);
    const qreal width =
        std::max<qreal>(0.0, memo.rect.width() - 2 * memo.paddingX) / memoScale(memo);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(memo.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                     : QTextOption::NoWrap);
    for (Paragraph& paragraph : paragraphs(memo, limit)) {
        if (limit >= 0 && qsizetype(out.lines.size()) >= limit)
            break;
        if (paragraph.text.isEmpty()) {
            out.lines.push_back({nullptr, QTextLine(), true});
            out.rawStarts.push_back(paragraph.rawStart);
            continue;
        }
        auto layout = std::make_unique<QTextLayout>(paragraph.text, font, &referenceDevice());
        layout->setTextOption(option);
        layout->setFormats(paragraph.formats);
        // Keeps the glyphs once laid out: without it the layout lets them go at its end and
        // drawing each line shapes its text again.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, 0));
            out.lines.push_back({layout.get(), line, false});
            out.rawStarts.push_back(paragraph.rawStart + line.textStart());
        }
        layout->endLayout();
        out.layouts.push_back(std::move(layout));
    }
    return out;
}

// The laid-out texts of the innermost LayoutCache of this thread, by what shapes them.
struct LaidOutTexts {
    static constexpr qsizetype kMost = 1024;
    QHash<QString, std::shared_ptr<const LaidOutText>> texts;
};
thread_local ReportRenderer::LayoutCache* activeCache = nullptr;
thread_local std::vector<std::unique_ptr<LaidOutTexts>> cacheStack;

std::shared_ptr<const LaidOutText> sharedLayOut(const ReportMemo& memo) {
    if (!activeCache || cacheStack.empty())
        return std::make_shared<const LaidOutText>(layOut(memo));
    LaidOutTexts& cache = *cacheStack.back();
    const QString key = memo.fontFamily + QChar(u'\x1f') +
                        QString::number(memo.bold * 1 + memo.italic * 2 + memo.wordWrap * 4 +
                                        memo.allowMarkup * 8) +
                        QChar(u'\x1f') + QString::number(memo.fontPx, 'g', 17) + QChar(u'\x1f') +
                        QString::number(memo.rect.width(), 'g', 17) + QChar(u'\x1f') +
                        QString::number(memo.paddingX, 'g', 17) + QChar(u'\x1f') + memo.text;
    if (const auto found = cache.texts.constFind(key); found != cache.texts.constEnd())
        return found.value();
    if (cache.texts.size() >= LaidOutTexts::kMost)
        cache.texts.clear();
    auto laid = std::make_shared<const LaidOutText>(layOut(memo));
    cache.texts.insert(key, laid);
    return laid;
}

void paintMemo(QPainter& painter, const ReportMemo& memo) {
    const QRectF box = memo.rect;
    if (memo.fill.isValid())
        painter.fillRect(box, memo.fill);

    const std::shared_ptr<const LaidOutText> laid = sharedLayOut(memo);
    const LaidOutText& text = *laid;
    if (!text.lines.empty()) {
        const qreal scale = memoScale(memo);
        const auto metrics = ReportRenderer::lineMetrics(memo);
        const QRectF area =
            box.adjusted(memo.paddingX, memo.paddingY, -memo.paddingX, -memo.paddingY);
        const qreal block = metrics.pitch * qreal(text.lines.size());
        qreal top = area.top();
        if (memo.alignment & Qt::AlignVCenter)
            top = box.center().y() - block / 2;
        else if (memo.alignment & Qt::AlignBottom)
            top = area.bottom() - block;

        // Cut at the box's sides; above and below leave room for accents and descenders of a
        // line that fills a tight box.
        const qreal slack = metrics.pitch * 0.25;
        const QRectF clip = box.adjusted(0, -slack, 0, slack);
        struct Placed {
            const LaidOutLine* line;
            qreal x;
            qreal baseline;
        };
        std::vector<Placed> placed;
        placed.reserve(text.lines.size());
        // A line that keeps a tenth of its height inside the cut on every side needs no cut:
        // then the writer is spared the clip and the state it costs, and the page is the same.
        const qreal margin = memo.fontPx * 0.1;
        bool overflows = false;
        for (size_t k = 0; k < text.lines.size(); ++k) {
            const LaidOutLine& l = text.lines[k];
            if (l.empty)
                continue;
            // Without wrapping the trailing blanks count, so a right-aligned "12 " stands a
            // blank away from the edge.
            const qreal lineWidth =
                scale * (memo.wordWrap
                             ? l.line.naturalTextWidth()
                             : l.line.cursorToX(l.line.textStart() + l.line.textLength()));
            qreal x = area.left();
            if (memo.alignment & Qt::AlignHCenter)
                x = area.left() + (area.width() - lineWidth) / 2;
            else if (memo.alignment & Qt::AlignRight)
                x = area.right() - lineWidth;
            const qreal baseline = top + metrics.pitch * qreal(k) + metrics.ascent;
            const qreal inked = scale * l.line.naturalTextWidth();
            overflows = overflows || x < clip.left() + margin ||
                        x + inked > clip.right() - margin ||
                        baseline - metrics.ascent < clip.top() + margin ||
                        baseline - metrics.ascent + metrics.pitch > clip.bottom() - margin;
            placed.push_back({&l, x, baseline});
        }

        // One transform for the memo's lines, each placed by its own offset: a transform per
        // line would make the PDF writer restate the whole graphics state for each.
        const bool cut = overflows && !painter.hasClipping();
        const bool saved = overflows && !cut;
        if (saved)
            painter.save();
        if (overflows)
            painter.setClipRect(clip, Qt::IntersectClip);
        painter.setPen(memo.color);
        // From the first line's start, so that a memo of one line is placed exactly as it
        // would be by a transform of its own.
        const QTransform base = painter.worldTransform();
        const QPointF origin =
            placed.empty() ? QPointF() : QPointF(placed[0].x, placed[0].baseline);
        painter.setWorldTransform(QTransform::fromScale(scale, scale) *
                                  QTransform::fromTranslate(origin.x(), origin.y()) * base);
        for (const Placed& p : placed)
            p.line->line.draw(&painter,
                              QPointF((p.x - origin.x()) / scale,
                                      (p.baseline - origin.y()) / scale - p.line->line.ascent()));
        painter.setWorldTransform(base);
        if (saved)
            painter.restore();
        else if (cut)
            painter.setClipping(false);
    }

    if (memo.frame.isValid()) {
        painter.save();
        painter.setPen(QPen(memo.frame, memo.frameWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.restore();
    }
}

void paintPicture(QPainter& painter, const ReportPicture& picture) {
    if (picture.image.isNull() || picture.rect.isEmpty())
        return;
    QRectF target = picture.rect;
    if (picture.fit == PictureFit::KeepAspect) {
        const QSizeF size = QSizeF(picture.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), size);
        target.moveCenter(picture.rect.center());
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture.image);
    painter.restore();
}

void paintLine(QPainter& painter, const ReportLine& line) {
    painter.save();
    painter.setPen(QPen(line.color, line.width));
    painter.drawLine(line.rect.topLeft(), line.rect.bottomRight());
    painter.restore();
}

void paintBox(QPainter& painter, const ReportBox& box) {
    if (box.fill.isValid())
        painter.fillRect(box.rect, box.fill);
    if (box.frame.isValid()) {
        painter.save();
        painter.setPen(QPen(box.frame, box.frameWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.rect);
        painter.restore();
    }
}

} // namespace

QFont ReportRenderer::textFont(QFont font) {
    font.setPixelSize(kTextPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Shaping is what joins f and i into one ligature glyph, which a PDF reader gives back as
    // U+FB01, so that a search for "fi" fails; Latin text needs no shaping.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

void ReportRenderer::useReportUnits(QPainter& painter, const QPaintDevice& device) {
    painter.scale(device.logicalDpiX() / ReportUnits::kPixelsPerInch,
                  device.logicalDpiY() / ReportUnits::kPixelsPerInch);
}

QRectF ReportRenderer::itemReach(const ReportItem& item) {
    return std::visit(
        [](const auto& o) -> QRectF {
            using T = std::decay_t<decltype(o)>;
            const QRectF box = o.rect.normalized();
            if constexpr (std::is_same_v<T, ReportMemo>) {
                const qreal pitch = lineMetrics(o).pitch;
                const qreal w = o.frameWidth + 1;
                return box.adjusted(-w, -w - pitch, w, w + pitch);
            } else if constexpr (std::is_same_v<T, ReportPicture>) {
                return box.adjusted(-1, -1, 1, 1);
            } else if constexpr (std::is_same_v<T, ReportLine>) {
                const qreal w = o.width + 1;
                return box.adjusted(-w, -w, w, w);
            } else {
                const qreal w = o.frameWidth + 1;
                return box.adjusted(-w, -w, w, w);
            }
        },
        item);
}

bool ReportRenderer::sameItem(const ReportItem& a, const ReportItem& b) {
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&b](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, ReportMemo>) {
                return x.rect == y.rect && x.text == y.text && x.fontFamily == y.fontFamily &&
                       x.fontPx == y.fontPx && x.bold == y.bold && x.italic == y.italic &&
                       x.color == y.color && x.fill == y.fill && x.frame == y.frame &&
                       x.frameWidth == y.frameWidth && x.alignment == y.alignment &&
                       x.wordWrap == y.wordWrap && x.allowMarkup == y.allowMarkup &&
                       x.hasFields == y.hasFields && x.paddingX == y.paddingX &&
                       x.paddingY == y.paddingY && x.lineHeight == y.lineHeight;
            } else if constexpr (std::is_same_v<T, ReportPicture>) {
                return x.rect == y.rect && x.fit == y.fit &&
                       (x.image.cacheKey() == y.image.cacheKey() || x.image == y.image);
            } else if constexpr (std::is_same_v<T, ReportLine>) {
                return x.rect == y.rect && x.color == y.color && x.width == y.width;
            } else {
                return x.rect == y.rect && x.fill == y.fill && x.frame == y.frame &&
                       x.frameWidth == y.frameWidth;
            }
        },
        a);
}

void ReportRenderer::paintPage(QPainter& painter, const PreparedPage& page,
                               const std::vector<bool>* shown) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The PDF writer decides whether it can stroke lines as lines when the pen changes, and a
    // new document starts with the painter's pen already the black one of a frame, which then
    // never tells it: its first page would get every line as a filled outline. A pen set anew
    // here, with nothing drawn in between, makes each page start with the writer's lines.
    painter.setPen(Qt::NoPen);
    painter.setPen(QPen());
    const bool all = !shown || std::find(shown->begin(), shown->end(), false) == shown->end();
    if (page.background && all) {
        painter.save();
        page.background(painter, QRectF(QPointF(0, 0), page.sizePx()));
        painter.restore();
    }
    for (size_t i = 0; i < page.items.size(); ++i) {
        if (shown && !(i < shown->size() && (*shown)[i]))
            continue;
        const ReportItem& item = page.items[i];
        std::visit(
            [&](const auto& object) {
                using T = std::decay_t<decltype(object)>;
                if constexpr (std::is_same_v<T, ReportMemo>)
                    paintMemo(painter, object);
                else if constexpr (std::is_same_v<T, ReportPicture>)
                    paintPicture(painter, object);
                else if constexpr (std::is_same_v<T, ReportLine>)
                    paintLine(painter, object);
                else
                    paintBox(painter, object);
            },
            item);
    }
}

QString ReportRenderer::expandFields(const QString& text) {
    static const QString field = QStringLiteral("[DATE]");
    if (!text.contains(field))
        return text;
    QString out = text;
    return out.replace(field, Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
}

ReportRenderer::LayoutCache::LayoutCache() : outer_(activeCache) {
    activeCache = this;
    cacheStack.push_back(std::make_unique<LaidOutTexts>());
}

ReportRenderer::LayoutCache::~LayoutCache() {
    cacheStack.pop_back();
    activeCache = outer_;
}

ReportRenderer::LineMetrics ReportRenderer::lineMetrics(const ReportMemo& memo) {
    const QFontMetricsF metrics(memoFont(memo));
    const qreal scale = memoScale(memo);
    LineMetrics out;
    out.ascent = metrics.ascent() * scale;
    out.pitch = memo.lineHeight > 0 ? memo.lineHeight : metrics.lineSpacing() * scale;
    return out;
}

QList<int> ReportRenderer::lineStarts(const ReportMemo& memo, qsizetype limit) {
    QList<int> out;
    if (!memo.wordWrap || memo.allowMarkup) {
        // One printed line per paragraph: with markup the tags make text offsets differ from
        // the printed ones, so such memos break only between paragraphs.
        for (const Paragraph& paragraph : paragraphs(memo, limit))
            out.append(paragraph.rawStart);
        return out;
    }
    const LaidOutText text = layOut(memo, limit);
    for (int start : text.rawStarts) {
        if (limit >= 0 && out.size() >= limit)
            break;
        out.append(start);
    }
    return out;
}

} // namespace tavoredo
