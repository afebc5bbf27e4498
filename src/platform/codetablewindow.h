#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavoredo {

// What a table of fixed codes shows and what a pick does.
struct CodeTableDescription {
    QString objectName;
    QString caption;
    QString heading;    // picture file under :/pictures/, drawn across the top
    QString printTitle; // title of the printed list
    QStringList rows;
    int visibleRows = 14; // rows shown without scrolling down
    // Rows wider than the list scroll sideways instead of being cut.
    bool scrollSideways = false;
    bool closeButton = true; // the caption's close button
    std::function<void(const QString& callerTag, const QString& row)> picked;
};

// A table of fixed codes opened from a button beside a card's box: Trova looks for words in the
// rows (Trova again goes on to the next row holding them), Stampa prints the rows, and a double
// click or Enter on a selected row hands it, with the caller tag of the button that opened the
// table, to the card, then closes. A fresh modal instance serves each opening.
class CodeTableWindow : public QDialog {
    Q_OBJECT
public:
    CodeTableWindow(CodeTableDescription description, QWidget* parent);

    // The tag of the button that opened the table, kept in the hidden lblMemory.
    void setCallerTag(const QString& tag);

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing empties the list first.
    void done(int result) override;

private:
    void findInList();
    void printList();
    void pickSelectedRow();

    CodeTableDescription description_;
    QLabel* lblMemory_ = nullptr;
    QLineEdit* txtTrova_ = nullptr;
    QPushButton* btnTrova_ = nullptr;
    QListWidget* lstRecords_ = nullptr;
    QString lastSearch_;
};

} // namespace tavoredo
