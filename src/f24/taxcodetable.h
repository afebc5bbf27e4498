#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TfrmModello_F24_Elide;

// The tax codes of the F24 ELIDE form for leases: code, two blanks, a hyphen, two blanks and
// the description. The code is always the first four characters.
QStringList TaxCodeRows();

// The table of tax codes, opened from one of the card's two tax-code buttons. A double click
// writes the row's code into the tax-code box named by the caller tag. A fresh modal instance
// serves each opening.
class TfrmCodici_Tributo : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle =
        "Tabella Codici Tributo per versamenti con Modello F24 ELIDE";

    explicit TfrmCodici_Tributo(TfrmModello_F24_Elide* card);

    // "f24_codice01" or "f24_codice02", kept in the hidden lblMemory.
    void setCallerTag(const QString& tag);

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing empties the list first.
    void done(int result) override;

private:
    void btnTrovaClick();
    void btnStampaClick();
    void lstRecordsDblClick();

    TfrmModello_F24_Elide* card_;
    QLabel* lblMemory_ = nullptr;
    QLineEdit* txtTrova_ = nullptr;
    QPushButton* btnTrova_ = nullptr;
    QListWidget* lstRecords_ = nullptr;
    QString lastSearch_;
};
