#pragma once

#include "platform/report.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QListWidget;
class QWidget;

namespace tavoredo {

// The two tools beside every result list: "Trova" and "Stampa".

// Runs the list search over the view's rows (column 0 of its model): selects the row found and
// scrolls to it. On an empty list shows the empty-list message, as a plain message window or,
// where the window asks for it, an information window.
void FindInListView(QAbstractItemView* list, const QString& searchText, QString& lastSearch,
                    bool informationWindow = false);
void FindInListWidget(QListWidget* list, const QString& searchText, QString& lastSearch,
                      bool informationWindow = false);

// Runs action on a double click of the left button anywhere in the list, also below its last
// row, where the view itself reports nothing: the window then acts on the selected row, or on
// none. The view does not see these double clicks.
void OnListDoubleClick(QAbstractItemView* list, std::function<void()> action);

// The list report: A4 landscape, a title band, the rows one per line in a memo that continues
// over as many pages as it needs, and a footer with the printing date.
Report BuildListReport(const QString& title, const QStringList& rows);

// Prints the list report through the print dialog; there is no preview.
void PrintList(QWidget* parent, const QString& title, const QStringList& rows);
// The same with the rows of a list model (column 0), in list order: a list that builds its rows
// only when shown builds them all here.
void PrintList(QWidget* parent, const QString& title, const QAbstractItemModel& rows);
QStringList ListRows(const QAbstractItemModel& model);

} // namespace tavoredo
