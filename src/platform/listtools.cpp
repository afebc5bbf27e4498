#include "platform/listtools.h"

#include "common/listsearch.h"
#include "platform/dialogs.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMouseEvent>

namespace tavoredo {

namespace {

const QColor kSlateGrey(0x70, 0x80, 0x90);

int selectedRow(const QAbstractItemView& list) {
    const QItemSelectionModel* selection = list.selectionModel();
    if (!selection)
        return -1;
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isSelected(current))
        return current.row();
    const QModelIndexList rows = selection->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

class DoubleClicks final : public QObject {
public:
    DoubleClicks(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};

} // namespace

void OnListDoubleClick(QAbstractItemView* list, std::function<void()> action) {
    list->viewport()->installEventFilter(new DoubleClicks(list, std::move(action)));
}

void FindInListView(QAbstractItemView* list, const QString& searchText, QString& lastSearch,
                    bool informationWindow) {
    if (!list || !list->model())
        return;
    const QAbstractItemModel& model = *list->model();
    const QModelIndex root = list->rootIndex();
    const auto found = FindInList(
        model.rowCount(root),
        [&](int row) { return model.data(model.index(row, 0, root), Qt::DisplayRole).toString(); },
        selectedRow(*list), searchText, lastSearch);
    if (!found) {
        if (informationWindow)
            ShowInformation(list->window(), kEmptyListMessage);
        else
            ShowMessage(list->window(), kEmptyListMessage);
        return;
    }
    const QModelIndex index = model.index(*found, 0, root);
    if (!index.isValid())
        return; // the list changed under the search: keep what it shows
    if (*found != selectedRow(*list)) {
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    }
    list->scrollTo(index);
}

void FindInListWidget(QListWidget* list, const QString& searchText, QString& lastSearch,
                      bool informationWindow) {
    FindInListView(list, searchText, lastSearch, informationWindow);
}

Report BuildListReport(const QString& title, const QStringList& rows) {
    constexpr qreal kBandWidth = 1046.93;
    constexpr qreal kRowHeight = 12.822;

    Report report;
    ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Landscape, 10.0));
    page.name = QStringLiteral("Page1");

    ReportBand& titleBand =
        page.addBand(QStringLiteral("ReportTitle"), BandKind::Title, 18.90, 30.24, kBandWidth);
    ReportMemo& titleMemo =
        titleBand.addMemo(QStringLiteral("txtTitolo"), QRectF(7.56, 3.78, 1031.81, 18.90));
    titleMemo.text = QStringLiteral("Riepilogo");
    titleMemo.fontFamily = QStringLiteral("Verdana");
    titleMemo.fontPx = 12.0;
    titleMemo.bold = true;
    titleMemo.color = Qt::white;
    titleMemo.fill = kSlateGrey;
    titleMemo.alignment = Qt::AlignCenter;

    ReportBand& data = page.addBand(QStringLiteral("MasterData"), BandKind::MasterData, 105.83,
                                    105.83, kBandWidth);
    ReportMemo& rowsMemo =
        data.addMemo(QStringLiteral("txtRiepilogo"), QRectF(11.34, 0, 1031.81, 102.05));
    rowsMemo.fontFamily = QStringLiteral("Courier New");
    rowsMemo.fontPx = 10.67;
    rowsMemo.color = Qt::black;
    rowsMemo.wordWrap = false;
    // One row every 12.822 px, the height the memo is given per row, so the rows fill exactly
    // the pages the band takes (the font's own spacing, about 12.08 px, left pages of footer).
    rowsMemo.lineHeight = kRowHeight;

    ReportBand& footer =
        page.addBand(QStringLiteral("Footer"), BandKind::Footer, 230.55, 30.24, kBandWidth);
    ReportMemo& footerMemo =
        footer.addMemo(QStringLiteral("txtPagina"), QRectF(11.34, 7.56, 1028.03, 18.90));
    footerMemo.setTemplateText(QStringLiteral("Stampa eseguita in data [DATE]"));
    footerMemo.fontFamily = QStringLiteral("Verdana");
    footerMemo.fontPx = 10.67;
    footerMemo.bold = true;
    footerMemo.color = Qt::white;
    footerMemo.fill = kSlateGrey;
    footerMemo.alignment = Qt::AlignCenter;

    report.memo(QStringLiteral("txtTitolo")).setText(title);
    ReportMemo& lines = report.memo(QStringLiteral("txtRiepilogo"));
    lines.clear();
    for (const QString& row : rows)
        lines.addLine(row);
    const qreal height = kRowHeight * qreal(rows.size());
    lines.setHeight(height);
    report.band(QStringLiteral("MasterData")).setHeight(height + 10.0);
    return report;
}

void PrintList(QWidget* parent, const QString& title, const QStringList& rows) {
    Report report = BuildListReport(title, rows);
    report.prepare();
    report.print(parent);
}

QStringList ListRows(const QAbstractItemModel& model) {
    QStringList rows;
    const int count = model.rowCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row)
        rows.append(model.data(model.index(row, 0), Qt::DisplayRole).toString());
    return rows;
}

void PrintList(QWidget* parent, const QString& title, const QAbstractItemModel& rows) {
    PrintList(parent, title, ListRows(rows));
}

} // namespace tavoredo
