#include "common/archivehitsmodel.h"
#include "common/fixedwidthrow.h"
#include "platform/hitslist.h"
#include "storage/f24record.h"
#include "support/files.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

using namespace tavoredo;

namespace {

// Names of the fixture's cards, one card each: markup, a blank one, blanks inside, accented
// letters and a dash, and one longer than its column.
const QStringList kNames{QStringLiteral("Rossi <Immobiliare> & figli"), QString(),
                         QStringLiteral("Bianchi Luca    con spazi"),
                         QStringLiteral("Città di Forlì – via Indipendenza, 12"),
                         QStringLiteral("W").repeated(50)};

void writeCards(const QString& folder) {
    QByteArray bytes;
    for (const QString& name : kNames) {
        F24Record record;
        record.setText(u"txtCognomeCont", name);
        record.setText(u"txtDelegato", QStringLiteral("Banca Popolare dell'Emilia & Romagna"));
        record.setText(u"txtData", QStringLiteral("05/03/2024"));
        bytes += record.image();
    }
    WriteFile(QDir(folder).filePath(QStringLiteral("F24_ELIDE.pro")), bytes);
}

// A row of columns as drawing each column's text in its rectangle makes it: the style's item
// without its text (background, selection, focus), then each column's text, trimmed, with
// drawText in the list's rectangle of that column, left-aligned and centred vertically, cut short
// with an ellipsis where the column shows fewer characters than the text has.
class ColumnByColumn final : public QStyledItemDelegate {
public:
    ColumnByColumn(const HitsList& list, const QList<RowColumn>& columns)
        : list_(list), columns_(columns) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString row = item.text;
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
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
        for (qsizetype i = 0; i < columns_.size(); ++i) {
            const QRect rect = list_.columnRect(index.row(), int(i));
            QString piece = row.mid(columns_[i].first, columns_[i].width);
            while (piece.endsWith(u' '))
                piece.chop(1);
            const int shown = qRound(rect.width() / metrics.horizontalAdvance(u'0'));
            if (piece.size() > shown)
                piece = metrics.elidedText(piece, Qt::ElideRight, rect.width());
            painter->drawText(
                rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                piece);
        }
        painter->restore();
    }

private:
    const HitsList& list_;
    QList<RowColumn> columns_;
};

// The list's viewport as drawn by its own delegate and by other.
std::pair<QImage, QImage> drawnBoth(QAbstractItemView* view, QAbstractItemDelegate* other) {
    const QImage own = view->viewport()->grab().toImage();
    QAbstractItemDelegate* fast = view->itemDelegate();
    view->setItemDelegate(other);
    const QImage theirs = view->viewport()->grab().toImage();
    view->setItemDelegate(fast);
    return {own, theirs};
}

} // namespace

// The lists draw their rows themselves: the plain rows of the search windows in one text layout
// a row, the rows in columns of the summaries each column's text from its baseline. Every row
// must come out as the style's own drawing of it (or of each of its columns in its rectangle)
// would, pixel for pixel.
class TestHitsList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsLookAsTheStyleDrawsThem_data();
    void rowsLookAsTheStyleDrawsThem();
    void columnRowsLookAsDrawnColumnByColumn_data();
    void columnRowsLookAsDrawnColumnByColumn();
};

void TestHitsList::rowsLookAsTheStyleDrawsThem_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("wide, nothing selected") << 700 << -1 << false << true;
    QTest::newRow("a row selected, the focus elsewhere") << 700 << 0 << false << true;
    QTest::newRow("a row selected, with the focus") << 700 << 2 << true << true;
    // Narrower than the rows: the list scrolls sideways, the rows are never cut.
    QTest::newRow("narrow") << 260 << 1 << false << true;
    QTest::newRow("disabled") << 700 << 3 << false << false;
}

void TestHitsList::rowsLookAsTheStyleDrawsThem() {
    QFETCH(int, width);
    QFETCH(int, selected);
    QFETCH(bool, focus);
    QFETCH(bool, enabled);
    QTemporaryDir dir;
    writeCards(dir.path());
    FixedWidthRow row(F24Layout());
    row.field(u"txtCognomeCont", 62).text(QStringLiteral("  ")).field(u"txtDelegato");
    ArchiveHitsModel model({dir.path(), QStringLiteral("F24_ELIDE.pro"), F24Record::kSize}, row);
    HitsList list(&model, 11, false, nullptr);
    list.resize(width, 260);
    list.setEnabled(enabled);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    model.search([](QByteArrayView) { return true; });
    QAbstractItemView* view = list.list();
    if (focus)
        view->setFocus();
    else
        list.findBox()->setFocus();
    if (selected >= 0) {
        view->setCurrentIndex(model.index(selected));
        view->selectionModel()->select(model.index(selected), QItemSelectionModel::Select);
    }
    QCoreApplication::processEvents();

    QStyledItemDelegate styled;
    const auto [own, styledImage] = drawnBoth(view, &styled);
    QCOMPARE(own.size(), styledImage.size());
    QVERIFY(own == styledImage);
}

void TestHitsList::columnRowsLookAsDrawnColumnByColumn_data() {
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("enabled");
    // 12 points: a character 9.59375 pixels wide, so the columns start between pixels and are
    // rounded, and the line is centred on a fraction of a pixel; 11 points: 9 pixels.
    QTest::newRow("wide") << 12 << 1100 << -1 << false << true;
    QTest::newRow("wide, 11 points") << 11 << 1100 << 1 << false << true;
    QTest::newRow("a row selected, the focus elsewhere") << 12 << 1100 << 0 << false << true;
    QTest::newRow("a row selected, with the focus") << 12 << 1100 << 2 << true << true;
    // The names' column gives up room: the longest names are cut short, the others fit.
    QTest::newRow("narrower than the row") << 12 << 700 << 3 << true << true;
    QTest::newRow("narrower, 11 points") << 11 << 620 << -1 << false << true;
    QTest::newRow("disabled") << 12 << 1100 << 3 << false << false;
}

void TestHitsList::columnRowsLookAsDrawnColumnByColumn() {
    QFETCH(int, pointSize);
    QFETCH(int, width);
    QFETCH(int, selected);
    QFETCH(bool, focus);
    QFETCH(bool, enabled);
    QTemporaryDir dir;
    writeCards(dir.path());
    FixedWidthRow row(F24Layout());
    row.text(QStringLiteral(" "))
        .field(u"txtCognomeCont", 50)
        .text(QStringLiteral("  "))
        .field(u"txtDelegato", 40)
        .text(QStringLiteral(" € "))
        .field(u"txtData", 10);
    const QList<RowColumn> columns{{0, 53, 20}, {53, 41, 0}, {94, 13, 0}};
    ArchiveHitsModel model({dir.path(), QStringLiteral("F24_ELIDE.pro"), F24Record::kSize}, row);
    HitsList list(&model, pointSize, false, columns, nullptr);
    list.resize(width, 300);
    list.setEnabled(enabled);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    model.search([](QByteArrayView) { return true; });
    QAbstractItemView* view = list.list();
    if (focus)
        view->setFocus();
    else
        list.findBox()->setFocus();
    if (selected >= 0) {
        view->setCurrentIndex(model.index(selected));
        view->selectionModel()->select(model.index(selected), QItemSelectionModel::Select);
    }
    QCoreApplication::processEvents();

    ColumnByColumn byColumn(list, columns);
    const auto [own, theirs] = drawnBoth(view, &byColumn);
    QCOMPARE(own.size(), theirs.size());
    QVERIFY(own == theirs);
}

QTEST_MAIN(TestHitsList)
#include "tst_hitslist.moc"
