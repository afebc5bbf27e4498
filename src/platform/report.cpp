/*
 * Builds report templates, finds their objects by name and lays them out into finished pages.
 * prepare() runs one BandLayout for each template page, which copies the objects to their final
 * page coordinates and appends the result to the shared list of prepared pages. Title bands come
 * first, master-data bands then flow down the page and break onto new ones, and footers close each
 * page. The layout works on copies, so the template can be refilled and prepared again; values
 * have to be filled in before the layout that should show them.
 */
#include "platform/report.h"

#include "platform/reportrenderer.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace tavoredo {

namespace {

// Tolerance in pixels for comparing positions that are sums of fractions, so that a rounding error
// alone does not push a band that just fits onto a new page.
constexpr qreal kEpsilon = 0.001;

QRectF& rectOf(ReportItem& item) {
    return std::visit([](auto& object) -> QRectF& { return object.rect; }, item);
}

const QString& nameOf(const ReportItem& item) {
    return std::visit([](const auto& object) -> const QString& { return object.name; }, item);
}

// The paper size goes in upright, with the orientation beside it, because QPageLayout does the
// turning itself. The margins are zero because the template's own margins are already part of each
// object's position.
QPageLayout layoutFor(const QSizeF& paperMm, QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(paperMm, QPageSize::Millimeter), orientation,
                       QMarginsF(0, 0, 0, 0));
}

// A4 is about 793.7 x 1122.5 pixels upright; landscape swaps the two.
QSizeF orientedPx(const QSizeF& paperMm, QPageLayout::Orientation orientation) {
    const QSizeF px(ReportUnits::mmToPx(paperMm.width()), ReportUnits::mmToPx(paperMm.height()));
    return orientation == QPageLayout::Landscape ? px.transposed() : px;
}

// Lays out the pages of one template page that has bands.
class BandLayout {
public:
    BandLayout(const ReportPage& page, std::vector<PreparedPage>& out) : m_page(page), m_out(out) {
        m_area = page.printableRectPx();
        // The footers are added up before anything is placed, since room() has to hold their space
        // back from the first band on.
        for (const ReportBand& band : page.bands) {
            if (band.kind == BandKind::Footer)
                m_footerHeight += band.height;
        }
    }

    void run() {
        startPage();
        // Objects lying directly on the template page are placed once, on its first page.
        // Continuation pages get only the background, the flowing bands and the footers.
        for (const ReportItem& item : m_page.items)
            place(item, QPointF(m_area.left(), m_area.top()));
        for (const ReportBand& band : m_page.bands) {
            if (band.kind == BandKind::Title)
                placeBand(band.items, band.height);
        }
        for (const ReportBand& band : m_page.bands) {
            if (band.kind == BandKind::MasterData)
                flowBand(band);
        }
        finishPage();
    }

private:
    void startPage() {
        PreparedPage page;
        page.paperMm = m_page.paperMm;
        page.orientation = m_page.orientation;
        page.background = m_page.background;
        m_out.push_back(std::move(page));
        m_y = 0;
        m_pageHasData = false;
    }

    // Footers are placed at the current m_y, directly below the content and not at the foot of the
    // paper. They find space there because room() kept it free.
    void finishPage() {
        for (const ReportBand& band : m_page.bands) {
            if (band.kind == BandKind::Footer)
                placeBand(band.items, band.height);
        }
    }

    // The template's fields take their values once, before a memo is placed or split.
    static void expandFields(ReportItem& item) {
        auto* memo = std::get_if<ReportMemo>(&item);
        if (!memo || !memo->hasFields)
            return;
        // Clearing hasFields makes a second call do nothing: flowBand expands its copies before
        // measuring them, and place() comes here again for each of them.
        memo->text = ReportRenderer::expandFields(memo->text);
        memo->hasFields = false;
    }

    // The item is taken by value, so moving it and expanding its fields leaves the template as it
    // was. A page must have been started, because the item goes onto the last one.
    void place(ReportItem item, const QPointF& offset) {
        rectOf(item).translate(offset);
        expandFields(item);
        m_out.back().items.push_back(std::move(item));
    }

    // A template because a band keeps its objects in a deque, while flowBand works on vectors.
    template <typename Items> void placeBand(const Items& items, qreal height) {
        for (const ReportItem& item : items)
            place(item, QPointF(m_area.left(), m_area.top() + m_y));
        m_y += height;
    }

    // Height left for master data: 700 printable, 40 of footers and 600 used leave 60. It turns
    // negative when the titles take more than the page has, which is why flowBand limits it to 0
    // before cutting.
    qreal room() const { return m_area.height() - m_footerHeight - m_y; }

    // Places a master-data band, continuing it on new pages while it does not fit.
    void flowBand(const ReportBand& band) {
        std::vector<ReportItem> items;
        for (const ReportItem& item : band.items) {
            ReportItem copy = item;
            expandFields(copy);
            items.push_back(std::move(copy));
        }
        qreal height = band.height;
        // Each turn places what is left, cuts a part off, or moves on to a fresh page. A band 2500
        // high with 950 of room on each page, and no object in the way of the cuts, comes out as
        // 950, 950 and 600.
        for (;;) {
            if (height <= room() + kEpsilon) {
                placeBand(items, height);
                m_pageHasData = true;
                return;
            }
            const qreal cut = findCut(items, std::max<qreal>(0.0, room()));
            if (cut <= kEpsilon) {
                // Nothing fits in the space left, so the band tries again on a new page if this
                // one holds anything. m_y tells of a title or an earlier band, m_pageHasData also
                // of a band without height. A page just started has neither, so the retry cannot
                // repeat endlessly.
                if (m_pageHasData || m_y > kEpsilon) {
                    finishPage();
                    startPage();
                    continue;
                }
                // Not even one line fits on an empty page: print it cut rather than loop.
                placeBand(items, height);
                return;
            }
            std::vector<ReportItem> rest;
            placeBand(split(items, cut, rest), cut);
            finishPage();
            startPage();
            items = std::move(rest);
            // The cut is larger than kEpsilon here, so the remaining height shrinks with each
            // part.
            height -= cut;
        }
    }

    // The deepest point at or above `limit` where the band can be cut without cutting through an
    // object or a line of text. Objects that cross it move whole to the next part, except
    // top-aligned memos, which split between their lines.
    static qreal findCut(const std::vector<ReportItem>& items, qreal limit) {
        qreal cut = limit;
        bool changed = true;
        // Raising the cut can make it cross an object that was clear of it before, so the passes
        // repeat until nothing moves. With a limit of 100 and objects at 60-90 and 80-120, the
        // second object moves the cut to 80, which now crosses the first and moves it to 60.
        while (changed) {
            changed = false;
            for (const ReportItem& item : items) {
                const QRectF r = std::visit([](const auto& o) { return o.rect; }, item);
                if (r.bottom() <= cut + kEpsilon || r.top() >= cut - kEpsilon)
                    continue;
                qreal at = r.top();
                if (const auto* memo = std::get_if<ReportMemo>(&item)) {
                    // Centred and bottom-aligned text takes its position from the height of the
                    // whole box, so splitting the box would shift its lines; such a memo moves
                    // whole.
                    if (!(memo->alignment & (Qt::AlignVCenter | Qt::AlignBottom))) {
                        const auto metrics = ReportRenderer::lineMetrics(*memo);
                        const qreal textTop = r.top() + memo->paddingY;
                        // Number of whole lines above the cut. With the box at 0, a padding of 1,
                        // a pitch of 16 and a cut at 100, 99 / 16 gives 6 lines and the cut moves
                        // up to 97. With no whole line above, the memo's top becomes the cut.
                        const qreal fit = std::floor((cut - textTop + kEpsilon) / metrics.pitch);
                        const auto lines =
                            fit < 0 ? 0
                                    : ReportRenderer::lineStarts(*memo, qsizetype(fit) + 1).size();
                        if (fit >= qreal(lines))
                            at = cut; // every line is above the cut: only the empty end moves
                        else if (fit >= 1)
                            at = textTop + fit * metrics.pitch;
                    }
                }
                if (at < cut - kEpsilon) {
                    cut = at;
                    changed = true;
                }
            }
        }
        return cut;
    }

    // Returns the part above the cut; the part below goes to `rest`, moved up to start at 0.
    static std::vector<ReportItem> split(const std::vector<ReportItem>& items, qreal cut,
                                         std::vector<ReportItem>& rest) {
        std::vector<ReportItem> head;
        for (const ReportItem& item : items) {
            ReportItem copy = item;
            QRectF& r = rectOf(copy);
            if (r.bottom() <= cut + kEpsilon) {
                head.push_back(std::move(copy));
                continue;
            }
            // Objects below the cut keep their distance from it: one at 120 with the cut at 100
            // starts at 20 in the next part.
            if (r.top() >= cut - kEpsilon) {
                r.translate(0, -cut);
                rest.push_back(std::move(copy));
                continue;
            }
            // A memo crossing the cut: the lines above stay, the others continue.
            auto* memo = std::get_if<ReportMemo>(&copy);
            // Only top-aligned memos can cross here, because findCut raises the cut to the top of
            // any other object in its way. This holds only for a cut that findCut returned for
            // these same items.
            Q_ASSERT(memo);
            if (!memo)
                continue;
            const auto metrics = ReportRenderer::lineMetrics(*memo);
            const qreal textTop = r.top() + memo->paddingY;
            // Must count lines exactly as findCut does. For its cut at 97 the division gives 6
            // again, and kEpsilon keeps a rounding error from making it 5, which would send a line
            // that fits to the next page.
            const auto fit = std::max<qsizetype>(
                0, qsizetype(std::floor((cut - textTop + kEpsilon) / metrics.pitch)));
            const auto starts = ReportRenderer::lineStarts(*memo, fit + 1);
            ReportMemo upper = *memo;
            ReportMemo lower = *memo;
            // starts.at(fit) is the character at which the first moving line begins. If no line is
            // left to move, the lower part stays as an empty box that carries on the fill and
            // frame.
            if (fit < starts.size()) {
                const int at = starts.at(fit);
                upper.text = memo->text.left(at);
                lower.text = memo->text.mid(at);
            } else {
                lower.text.clear();
            }
            // The two heights add up to the original: a box from 0 to 500 cut at 97 continues as
            // one from 0 to 403.
            upper.rect.setBottom(cut);
            lower.rect = QRectF(r.left(), 0, r.width(), r.bottom() - cut);
            // The space above the first line was given on the memo's first page: the cut
            // already counts it, and giving it again on every page would push the text a
            // little further past the band at each page, onto the last page's footer.
            lower.paddingY = 0;
            head.emplace_back(std::move(upper));
            rest.emplace_back(std::move(lower));
        }
        return head;
    }

    const ReportPage& m_page;
    std::vector<PreparedPage>& m_out;
    QRectF m_area;
    qreal m_footerHeight = 0;
    // Height used so far on the current page, counted from the top of the printable area.
    qreal m_y = 0;
    bool m_pageHasData = false;
};

} // namespace

// The last line break ends a line and does not open another: "a\nb\n" is two lines. An empty text
// has none, while a lone line break is one empty line.
QStringList ReportMemo::lines() const {
    if (text.isEmpty())
        return {};
    QStringList out = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        out.removeLast();
    return out;
}

// "&" has to be replaced as well, or a value typed as "&lt;" would print as "<". Each character is
// read once, so the "&" of an inserted "&lt;" is not replaced again.
QString ReportMemo::literal(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('&'))
            out += QLatin1StringView("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1StringView("&lt;");
        else
            out += c;
    }
    return out;
}

// The band's height stays as it is. The layout decides by that height whether the band fits, so a
// memo reaching further down needs setHeight on the band too.
ReportMemo& ReportBand::addMemo(const QString& memoName, const QRectF& rect) {
    ReportMemo memo;
    memo.name = memoName;
    memo.rect = rect;
    items.emplace_back(std::move(memo));
    return std::get<ReportMemo>(items.back());
}

ReportPage ReportPage::a4(QPageLayout::Orientation orientation, qreal marginMm) {
    ReportPage page;
    page.orientation = orientation;
    page.marginsMm = QMarginsF(marginMm, marginMm, marginMm, marginMm);
    return page;
}

QSizeF ReportPage::sizePx() const {
    return orientedPx(paperMm, orientation);
}

// The margins belong to the page as oriented, so left is the left edge in landscape too. A4
// upright with 10 mm all round leaves about 718.1 x 1046.9 pixels, starting at 37.8 from each
// edge.
QRectF ReportPage::printableRectPx() const {
    using ReportUnits::mmToPx;
    return QRectF(QPointF(0, 0), sizePx())
        .adjusted(mmToPx(marginsMm.left()), mmToPx(marginsMm.top()), -mmToPx(marginsMm.right()),
                  -mmToPx(marginsMm.bottom()));
}

QPageLayout ReportPage::pageLayout() const {
    return layoutFor(paperMm, orientation);
}

template <typename T>
static T& addItem(std::deque<ReportItem>& items, const QString& name, const QRectF& rect) {
    T object;
    object.name = name;
    object.rect = rect;
    items.emplace_back(std::move(object));
    return std::get<T>(items.back());
}

ReportMemo& ReportPage::addMemo(const QString& memoName, const QRectF& rect) {
    return addItem<ReportMemo>(items, memoName, rect);
}

ReportPicture& ReportPage::addPicture(const QString& pictureName, const QRectF& rect) {
    return addItem<ReportPicture>(items, pictureName, rect);
}

ReportLine& ReportPage::addLine(const QString& lineName, const QRectF& rect) {
    return addItem<ReportLine>(items, lineName, rect);
}

ReportBox& ReportPage::addBox(const QString& boxName, const QRectF& rect) {
    return addItem<ReportBox>(items, boxName, rect);
}

// Bands of the same kind are laid out in the order they are added, whatever their top says.
ReportBand& ReportPage::addBand(const QString& bandName, BandKind kind, qreal top, qreal height,
                                qreal width) {
    ReportBand band;
    band.name = bandName;
    band.kind = kind;
    band.top = top;
    band.height = height;
    band.width = width;
    bands.push_back(std::move(band));
    return bands.back();
}

QSizeF PreparedPage::sizePx() const {
    return orientedPx(paperMm, orientation);
}

QPageLayout PreparedPage::pageLayout() const {
    return layoutFor(paperMm, orientation);
}

ReportPage& Report::addPage(ReportPage page) {
    m_pages.push_back(std::move(page));
    return m_pages.back();
}

// Where assertions are compiled out, at() still throws std::out_of_range for a bad index.
ReportPage& Report::page(int index) {
    Q_ASSERT(index >= 0 && index < pageCount());
    return m_pages.at(size_t(index));
}

const ReportPage& Report::page(int index) const {
    Q_ASSERT(index >= 0 && index < pageCount());
    return m_pages.at(size_t(index));
}

// The first object with the name decides, page by page and with a page's own objects before those
// in its bands. If it is of another type the result is null and the search does not go on, so
// names should be unique across the report.
template <typename T> T* Report::find(const QString& name) {
    for (ReportPage& page : m_pages) {
        for (ReportItem& item : page.items) {
            if (nameOf(item) == name)
                return std::get_if<T>(&item);
        }
        for (ReportBand& band : page.bands) {
            for (ReportItem& item : band.items) {
                if (nameOf(item) == name)
                    return std::get_if<T>(&item);
            }
        }
    }
    return nullptr;
}

template <typename T> T& Report::findOrScratch(const QString& name) {
    if (T* found = find<T>(name))
        return *found;
    Q_ASSERT_X(false, "Report", qPrintable(QStringLiteral("no object named ") + name));
    // Reset at each miss, so values written for one missing name do not show up under the next.
    m_scratch = T();
    return std::get<T>(m_scratch);
}

ReportMemo& Report::memo(const QString& name) {
    return findOrScratch<ReportMemo>(name);
}

ReportPicture& Report::picture(const QString& name) {
    return findOrScratch<ReportPicture>(name);
}

ReportLine& Report::line(const QString& name) {
    return findOrScratch<ReportLine>(name);
}

ReportBox& Report::box(const QString& name) {
    return findOrScratch<ReportBox>(name);
}

ReportBand& Report::band(const QString& name) {
    for (ReportPage& page : m_pages) {
        for (ReportBand& band : page.bands) {
            if (band.name == name)
                return band;
        }
    }
    Q_ASSERT_X(false, "Report", qPrintable(QStringLiteral("no band named ") + name));
    m_scratchBand = ReportBand();
    return m_scratchBand;
}

// Looks through objects of every type and through bands, so a true result does not tell which of
// the accessors will find the name. It asserts nothing, which makes it the way to ask for an
// object that may be absent.
bool Report::contains(const QString& name) const {
    for (const ReportPage& page : m_pages) {
        for (const ReportItem& item : page.items) {
            if (nameOf(item) == name)
                return true;
        }
        for (const ReportBand& band : page.bands) {
            if (band.name == name)
                return true;
            for (const ReportItem& item : band.items) {
                if (nameOf(item) == name)
                    return true;
            }
        }
    }
    return false;
}

// Each template page gives at least one prepared page, even when it is empty, because run() starts
// one at once. Clearing the list first keeps a second call from appending to the earlier result.
void Report::prepare() {
    m_preparedPages.clear();
    for (const ReportPage& page : m_pages)
        BandLayout(page, m_preparedPages).run();
    m_prepared = true;
}

// Looks only at the flag: contents changed after a layout are not noticed here and need an
// explicit prepare().
void Report::ensurePrepared() {
    if (!m_prepared)
        prepare();
}

} // namespace tavoredo
