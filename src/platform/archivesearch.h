#pragma once

#include "common/archivesource.h"
#include "common/searchcriterion.h"
#include "platform/appcontext.h"

#include <QDialog>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tavoredo {

class ArchiveHitsModel;
class FixedWidthRow;
class HitsList;
class RecordLayout;

// What a search window searches and how it shows what it finds.
struct SearchDescription {
    QString objectName;
    QString caption;
    std::span<const SearchCriterion> criteria; // in tab order; Enter runs round them
    const RecordLayout* layout = nullptr;      // the records searched: their file's name and size
    QString folder;                            // where their archive is
    const FixedWidthRow* row = nullptr;        // a listed record's line
    QString reportTitle;                       // of the printed list
    QStringList callerTags;                    // a double click picks only for these; empty: any
    QString fileName = {}; // the file, only where the layout names none (a year's receipts)

    ArchiveSource source() const { return ArchiveSource::of(*layout, folder, fileName); }
};

// A search window over an archive: criteria, then the list of the records that meet them all,
// found in the list by text and printed. A double click (or Enter) on a line picks its record
// (of identical lines, the later record) and closes the window. The list keeps where the records
// found lie and reads a line when it is shown.
//
// The window writes into no other window: whoever opened it reads pick() once exec() returns, a
// card loading the record with CardScreen::loadRecord, an import mapping the fields it needs.
class ArchiveSearchWindow : public QDialog {
    Q_OBJECT
public:
    ArchiveSearchWindow(const SearchDescription& description, QWidget* parent = nullptr);
    ~ArchiveSearchWindow() override;

    void setCallerTag(const QString& tag); // lblMemory
    QString callerTag() const;

    void done(int result) override;

    // The record picked with a double click or Enter, and its position (index + 1); nothing when
    // the window closed without a pick or the caller tag is not one the search picks for.
    const std::optional<PickedRecord>& pick() const { return pick_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runSearch();
    void printList();
    void pickSelectedRow();
    QWidget* buildCriteriaPanel();
    QWidget* buildResultsPanel();

    SearchDescription description_;

    QStackedWidget* panels_ = nullptr;
    QWidget* panAvvio_ = nullptr;
    QWidget* panContainer_ = nullptr;
    QList<QLineEdit*> criteria_;
    QLabel* lblAttendere_ = nullptr;
    QLabel* lblConta_ = nullptr;
    QLabel* lblMemory_ = nullptr;
    HitsList* list_ = nullptr;
    ArchiveHitsModel* hits_ = nullptr;
    QLabel* lblTrovate_ = nullptr;
    std::optional<PickedRecord> pick_;
};

} // namespace tavoredo
