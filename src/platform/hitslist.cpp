#include "platform/hitslist.h"

#include "common/archivehitsmodel.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/listtools.h"
#include "storage/recordfile.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <new>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
// Wider than any listed row.
constexpr int kRowWidth = 1400;
} // namespace

// Draws a fixed-width row as its columns, fitted to the row's width: the columns that may give
// up characters do, until the row fits or all are at their fewest.
class RowColumnsDelegate final : public QStyledItemDelegate {
public:
    RowColumnsDelegate(const QList<RowColumn>& columns, QAbstractItemView* view)
        : QStyledItemDelegate(view), columns_(columns), view_(view) {}

    // Each column's rectangle in a row drawn in row.
    QList<QRect> layout(const QRect& row) const { return layout(row, charsShown(row.width())); }
    // The same for the characters each column shows in that row, as charsShown gives them.
    QList<QRect> layout(const QRect& row, const QList<int>& chars) const {
        const qreal width = charWidth();
        QList<QRect> rects;
        qreal x = row.left() + textMargin();
        for (const int n : chars) {
            const int left = qRound(x);
            x += n * width;
            rects.append(QRect(left, row.top(), qRound(x) - left, row.height()));
        }
        return rects;
    }

    // How many characters each column shows in a row that wide.
    QList<int> charsShown(int rowWidth) const {
        const qreal width = charWidth();
        const int margin = textMargin();
        QList<int> chars;
        int total = 0;
        for (const RowColumn& column : columns_) {
            chars.append(column.width);
            total += column.width;
        }
        const qreal room = rowWidth - 2 * margin;
        int excess = int(std::ceil((total * width - room) / width));
        // The columns that may give up room share the cut in proportion to what each can give,
        // so that none is cut to its fewest while another keeps all it had.
        int spare = 0;
        for (qsizetype i = 0; i < chars.size(); ++i)
            spare += columns_[i].fewest > 0 ? std::max(0, chars[i] - columns_[i].fewest) : 0;
        if (excess > 0 && spare > 0) {
            const int cut = std::min(excess, spare);
            int left = cut;
            for (qsizetype i = chars.size() - 1; i >= 0 && left > 0; --i) {
                if (columns_[i].fewest <= 0)
                    continue;
                const int canGive = std::max(0, chars[i] - columns_[i].fewest);
                // Rounded up, so the shares cover the cut; the first columns take what is left.
                const int given = std::min({left, canGive, (cut * canGive + spare - 1) / spare});
                chars[i] -= given;
                left -= given;
            }
        }
        return chars;
    }

    // A row narrower than this would cut a column below its fewest characters.
    int leastWidth() const {
        int chars = 0;
        for (const RowColumn& column : columns_)
            chars += column.fewest > 0 ? column.fewest : column.width;
        return int(std::ceil(chars * charWidth())) + 2 * textMargin();
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString row = item.text;
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The background, the selection and the focus, as for any row.
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QPalette::ColorGroup group =
            !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                  : QPalette::Inactive;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, (item.state & QStyle::State_Selected)
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
        const QFontMetricsF metrics(item.font);
        const QList<int> chars = charsShown(item.rect.width());
        const QList<QRect> rects = layout(item.rect, chars);
        // Each column's text on the baseline where drawText puts a line centred in the column's
        // rectangle: drawn from that point, a text is shaped but not laid out in lines, which
        // made half of a listing's paint. A text holding a control character, whose handling
        // drawText in a rectangle has its own, is drawn that way.
        const qreal baseline = item.rect.top() +
                               (item.rect.height() - (metrics.ascent() + metrics.descent())) / 2 +
                               metrics.ascent();
        // In a font of fixed pitch a text of plain Latin letters comes out of shaping as the
        // font's own glyph for each character at its own advance: those are put down directly,
        // without shaping (most of what was left of a listing's paint).
        const QRawFont raw =
            QFontInfo(item.font).fixedPitch() ? QRawFont::fromFont(item.font) : QRawFont();
        for (qsizetype i = 0; i < columns_.size(); ++i) {
            QString piece = row.mid(columns_[i].first, columns_[i].width);
            while (piece.endsWith(u' '))
                piece.chop(1);
            if (piece.isEmpty())
                continue;
            // Only a column that gave up room is cut: a pixel of rounding in a rectangle must
            // not cost another one its last character.
            if (chars[i] < columns_[i].width && piece.size() > chars[i])
                piece = metrics.elidedText(piece, Qt::ElideRight, rects[i].width());
            if (std::any_of(piece.cbegin(), piece.cend(), [](QChar c) {
                    return c.unicode() < 0x20 || c == QChar::LineSeparator ||
                           c == QChar::ParagraphSeparator;
                }))
                painter->drawText(rects[i],
                                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine |
                                      Qt::TextDontClip,
                                  piece);
            else if (!drawPlain(painter, raw, QPointF(rects[i].left(), baseline), piece))
                painter->drawText(QPointF(rects[i].left(), baseline), piece);
        }
        painter->restore();
    }

private:
    // Draws text from the baseline at at with the glyphs of raw as they are, when every character
    // is a printable Latin-1 one (or the euro sign) with a glyph of its own in the font; false,
    // with nothing drawn, otherwise.
    static bool drawPlain(QPainter* painter, const QRawFont& raw, const QPointF& at,
                          const QString& text) {
        if (!raw.isValid() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                const char16_t u = c.unicode();
                return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF && u != 0xAD) ||
                       u == 0x20AC;
            }))
            return false;
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        if (glyphs.size() != text.size() || glyphs.contains(0u))
            return false;
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        QPointF pen;
        for (const QPointF& advance : advances) {
            positions.append(pen);
            pen += advance;
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter->drawGlyphRun(at, run);
        return true;
    }

    qreal charWidth() const { return QFontMetricsF(view_->font()).horizontalAdvance(u'0'); }
    // Where the style puts an item's text from the item's edge.
    int textMargin() const { return view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1; }

    QList<RowColumn> columns_;
    QAbstractItemView* view_;
};

// Draws a row of a plain list as the style draws an item's text, with one text layout where
// the style makes three (the text's size, its elision, its drawing); a list first painted with
// 20 rows of 150 characters spent most of its paint there. Only what the style would draw the
// same way takes this path: a single line that fits its row, left-aligned, without the focus
// (whose frame the style fits to the text), in a style that draws the selection over the whole
// row (the default one); anything else is the style's own.
class PlainRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        constexpr auto kOther = QStyleOptionViewItem::WrapText |
                                QStyleOptionViewItem::HasCheckIndicator |
                                QStyleOptionViewItem::HasDecoration;
        if (!item.showDecorationSelected || (item.features & kOther) ||
            item.direction != Qt::LeftToRight ||
            item.displayAlignment != (Qt::AlignLeft | Qt::AlignVCenter) ||
            (item.state & (QStyle::State_Editing | QStyle::State_HasFocus)) ||
            item.text.contains(u'\n') || style->name() != u"fusion"_s) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = item.rect.adjusted(margin, 0, -margin, 0);
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(item.direction);
        textOption.setAlignment(QStyle::visualAlignment(item.direction, item.displayAlignment));
        QTextLayout text(item.text, item.font);
        text.setTextOption(textOption);
        text.beginLayout();
        QTextLine line = text.createLine();
        if (line.isValid()) {
            line.setLineWidth(textRect.width());
            line.setPosition(QPointF(0, 0));
        }
        const bool single = line.isValid() && !text.createLine().isValid();
        text.endLayout();
        if (!single || line.naturalTextWidth() > textRect.width()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The row's background, selection and focus, which do not depend on its text here.
        const QString row = item.text;
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        QPalette::ColorGroup group =
            (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QRect layoutRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, item.displayAlignment,
                                                     text.boundingRect().size().toSize(), textRect);
        painter->save();
        painter->setClipRect(item.rect);
        painter->setPen(item.palette.color(group, (item.state & QStyle::State_Selected)
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
        text.draw(painter, QPointF(textRect.x(), layoutRect.top()));
        painter->restore();
    }
};

HitsList::HitsList(ArchiveHitsModel* hits, int pointSize, bool informationWindow, QWidget* parent)
    : HitsList(hits, pointSize, informationWindow, {}, parent) {}

HitsList::HitsList(ArchiveHitsModel* hits, int pointSize, bool informationWindow,
                   const QList<RowColumn>& columns, QWidget* parent)
    : QWidget(parent), hits_(hits), informationWindow_(informationWindow) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    AddHelpLines(layout,
                 {u"Immettere una o più parole consecutive presenti nella scheda in elenco da "
                  u"cercare e premere il pulsante Trova."_s,
                  u"Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                  u"fare di nuovo clic su Trova."_s},
                 this);
    txtTrova_ = new QLineEdit(this);
    txtTrova_->setObjectName(u"txtTrova"_s);
    btnTrova_ = DialogButton(u"Trova"_s, u"btnTrova"_s, this);
    auto* find = new QHBoxLayout;
    find->addWidget(txtTrova_, 1);
    find->addWidget(btnTrova_);
    layout->addLayout(find);
    OnEnter(txtTrova_, [this] { btnTrova_->setFocus(); });
    connect(btnTrova_, &QPushButton::clicked, this, &HitsList::findInList);
    // As "find next" elsewhere: each press goes on to the next line holding the text.
    BindKey(btnTrova_, QKeyCombination(Qt::Key_F3));

    QFont courier(u"Courier New"_s, pointSize);
    courier.setStyleHint(QFont::TypeWriter);
    hits_->setRowSizeHint(QSize(kRowWidth, QFontMetrics(courier).height() + 2));
    if (columns.isEmpty()) {
        auto* rows = new QListView(this);
        rows->setUniformItemSizes(true);
        rows->setItemDelegate(new PlainRowDelegate(rows));
        lstRecords_ = rows;
    } else {
        // One column as wide as the list, never narrower than the columns' least width.
        auto* tree = new QTreeView(this);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        tree->setItemsExpandable(false);
        tree->setExpandsOnDoubleClick(false);
        tree->setIndentation(0);
        tree->setUniformRowHeights(true);
        tree->setAllColumnsShowFocus(true);
        tree->setFont(courier);
        columns_ = new RowColumnsDelegate(columns, tree);
        tree->setItemDelegate(columns_);
        tree->header()->setStretchLastSection(true);
        tree->header()->setMinimumSectionSize(columns_->leastWidth());
        lstRecords_ = tree;
    }
    lstRecords_->setObjectName(u"lstRecords"_s);
    lstRecords_->setFont(courier);
    QPalette palette = lstRecords_->palette();
    palette.setColor(QPalette::Text, Qt::black);
    lstRecords_->setPalette(palette);
    lstRecords_->setModel(hits_);
    lstRecords_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRecords_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstRecords_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addSpacing(2);
    layout->addWidget(lstRecords_, 1);
}

void HitsList::resetFind() {
    lastFind_.clear();
    txtTrova_->clear();
}

QRect HitsList::columnRect(int row, int column) const {
    if (!columns_)
        return {};
    const QList<QRect> rects = columns_->layout(lstRecords_->visualRect(hits_->index(row, 0)));
    return rects.value(column);
}

int HitsList::selectedRow() const {
    const QModelIndex current = lstRecords_->currentIndex();
    return current.isValid() && lstRecords_->selectionModel()->isSelected(current) ? current.row()
                                                                                   : -1;
}

void HitsList::onPick(std::function<void()> picked) {
    OnListDoubleClick(lstRecords_, picked);
    // Enter on a selected row loads it, as a double click does.
    OnEnter(lstRecords_, [this, picked] {
        if (selectedRow() >= 0)
            picked();
    });
}

bool HitsList::loadSelected(const std::function<void(const QByteArray&, qint64)>& load) {
    const int row = selectedRow();
    if (row < 0)
        return false;
    try {
        const int chosen = hits_->lastIdenticalRow(row);
        const QByteArray image = hits_->readRecord(chosen);
        load(image, hits_->recordIndex(chosen) + 1);
    } catch (const ArchiveAccessError&) {
    } catch (const std::bad_alloc&) {
        ShowMessage(window(), kArchiveAccessMessage);
    }
    return true;
}

void HitsList::findInList() {
    try {
        FindInListView(lstRecords_, txtTrova_->text(), lastFind_, informationWindow_);
    } catch (const std::bad_alloc&) {
        ShowMessage(window(), kArchiveAccessMessage);
    }
}

} // namespace tavoredo
