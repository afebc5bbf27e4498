#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TfrmRicevute;

// The 34 expense items charged to a tenant, in alphabetical order.
QStringList ExpenseItems();

// The expense items table, opened from the button beside one of the card's eight reasons. A
// double click writes the item into the reason box named by the caller tag ("ric_art_01" ...
// "ric_art_08"). A fresh modal instance serves each opening.
class TfrmVoci : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tabella delle spese a carico del Conduttore";

    explicit TfrmVoci(TfrmRicevute* card);

    void setCallerTag(const QString& tag);

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing empties the list first.
    void done(int result) override;

private:
    void btnTrovaClick();
    void btnStampaClick();
    void lstRecordsDblClick();

    TfrmRicevute* card_;
    QLabel* lblMemory_ = nullptr;
    QLineEdit* txtTrova_ = nullptr;
    QPushButton* btnTrova_ = nullptr;
    QListWidget* lstRecords_ = nullptr;
    QString lastSearch_;
};
