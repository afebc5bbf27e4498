#pragma once

#include "f24/f24searchrows.h"

#include <QDialog>
#include <QString>

struct AppContext;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class ArchiveHitsModel;
class TfrmModello_F24_Elide;

// The F24 ELIDE search window: criteria, then the list of the cards that meet them all. A double
// click (or Enter) on a line loads the card into the F24 ELIDE card, which the window writes into
// by box name. The list keeps where the cards found lie and reads a line when it is shown.
class TfrmTrovaF24 : public QDialog {
    Q_OBJECT
public:
    // card: the window holding the 27 boxes and lblPosizione that a pick fills.
    TfrmTrovaF24(QWidget* card, const AppContext& context, QWidget* parent = nullptr);
    ~TfrmTrovaF24() override;

    void setCallerTag(const QString& tag); // lblMemory

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnCercaClick();
    void btnTrovaClick();
    void btnStampaClick();
    void lstRecordsDblClick();
    int selectedRow() const;
    void fillCard(QByteArrayView image, qint64 position);
    QWidget* buildCriteriaPanel();
    QWidget* buildResultsPanel();

    QWidget* card_;
    const AppContext& context_;
    QString lastFind_;

    QStackedWidget* panels_ = nullptr;
    QWidget* panAvvio_ = nullptr;
    QWidget* panContainer_ = nullptr;
    QList<QLineEdit*> criteria_;
    QLabel* lblAttendere_ = nullptr;
    QLabel* lblConta_ = nullptr;
    QLabel* lblMemory_ = nullptr;
    QLineEdit* txtTrova_ = nullptr;
    QPushButton* btnTrova_ = nullptr;
    QListView* lstRecords_ = nullptr;
    ArchiveHitsModel* hits_ = nullptr;
    QLabel* lblTrovate_ = nullptr;
};

// Opens a fresh search window over the card with the caller tag "f24", modally.
void OpenF24Search(TfrmModello_F24_Elide* card, const AppContext& context);
