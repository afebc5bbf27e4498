#pragma once

#include "common/fixedwidthrow.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QLineEdit;
class QPushButton;

namespace tavoredo {

class ArchiveHitsModel;
class RowColumnsDelegate;

// The list half of every window that lists archive records: the list search (its two lines, the
// box txtTrova and "Trova", btnTrova) over the list lstRecords of the records found. The list is
// in Courier New, black, so the columns line up; every row is as wide as the widest row and the
// list scrolls sideways, unless the rows are drawn in columns that fit the list's width.
class HitsList : public QWidget {
    Q_OBJECT
public:
    // A list over hits, in Courier New of pointSize. informationWindow: on an empty list "Trova"
    // says so in an information window rather than a plain message window.
    HitsList(ArchiveHitsModel* hits, int pointSize, bool informationWindow, QWidget* parent);
    // The same, with the rows drawn in columns: as wide as the list, not the widest row. When the
    // list is narrower than the whole row, the columns that may give up room share the cut, their
    // texts cut short, so that the columns after them stay in view; the list scrolls sideways
    // only below the columns' least width.
    HitsList(ArchiveHitsModel* hits, int pointSize, bool informationWindow,
             const QList<RowColumn>& columns, QWidget* parent);

    QLineEdit* findBox() const { return txtTrova_; }
    QAbstractItemView* list() const { return lstRecords_; }
    // Where a column of a row is drawn, in the list's viewport; empty without columns.
    QRect columnRect(int row, int column) const;

    // Empties the search box and forgets the last search text.
    void resetFind();
    // The selected row, or -1.
    int selectedRow() const;

    // Calls picked on a double click of the list, or on Enter with a row selected.
    void onPick(std::function<void()> picked);
    // Hands the selected row's record to load, with its position (index + 1): of identical rows,
    // the later record, found by reading back the records listed after the row. An archive that
    // cannot be read leaves load uncalled without a word (the card keeps what it had); memory
    // running out is reported. False when no row is selected.
    bool loadSelected(const std::function<void(const QByteArray& image, qint64 position)>& load);

private:
    void findInList();

    ArchiveHitsModel* hits_;
    bool informationWindow_;
    QString lastFind_;
    QLineEdit* txtTrova_ = nullptr;
    QPushButton* btnTrova_ = nullptr;
    QAbstractItemView* lstRecords_ = nullptr;
    RowColumnsDelegate* columns_ = nullptr;
};

} // namespace tavoredo
