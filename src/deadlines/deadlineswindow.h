#pragma once

#include "lease/deadlines.h"
#include "platform/appcontext.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAbstractItemView;

namespace tavoredo {

// What the user chose in the deadlines window: a card to open, or an F24 ELIDE form to prepare
// for a year of its registration tax. The opener acts on it once the window is closed.
struct DeadlinePick {
    enum class Action { OpenCard, PrepareF24 };
    Action action = Action::OpenCard;
    QByteArray image; // the property card, read again from the archive
    qint64 position = 0;
    int annuality = 0;
};

// The deadlines (frmScadenzario): one row per due item of every card in the archive, for the
// period chosen (by default the next 90 days and everything overdue), sorted by date, overdue
// rows marked; filtered by kind and text; printed, exported to a spreadsheet and to an iCalendar
// file. A double click (or Enter) picks the row's card, "Prepara F24 ELIDE" a registration-tax
// row's form.
class DeadlinesWindow : public QDialog {
    Q_OBJECT
public:
    explicit DeadlinesWindow(const AppContext& context, QWidget* parent = nullptr);
    ~DeadlinesWindow() override;

    const std::optional<DeadlinePick>& pick() const;
    // The items listed now, after the filters, in list order.
    QList<lease::DeadlineItem> shownItems() const;
    QAbstractItemView* list() const;

    // Lists again with the period and the filters on screen.
    void refresh();

private:
    void applyFilters();
    void pickRow(DeadlinePick::Action action);
    void print();
    void exportSpreadsheet();
    void exportCalendar();
    void showDetail();

    struct Private;
    std::unique_ptr<Private> d;
};

// Opens the window modally and gives back what was picked.
std::optional<DeadlinePick> RunDeadlinesWindow(QWidget* parent, const AppContext& context);

// How many items are overdue or fall due from today to today + days, for the start screen's line.
// Throws ArchiveAccessError.
int DeadlinesDueWithin(const QString& folder, QDate today, int days);
// "3 scadenze nei prossimi 15 giorni", "1 scadenza ..."; empty for none.
QString DeadlinesDueText(int count, int days);

} // namespace tavoredo
