#pragma once

#include "app/appcontext.h"
#include "platform/mainscreen.h"

#include <QHash>
#include <QString>

#include <memory>

class F24Record;
class QLabel;
class QLineEdit;

// The F24 ELIDE card: one payment form at a time, new or stored in F24_ELIDE.pro. The child
// windows opened from it (search, property import, tax-code table, prints) read and write its
// 27 text boxes, named after their record fields, and its position label lblPosizione.
class TfrmModello_F24_Elide : public MainScreen {
    Q_OBJECT
public:
    explicit TfrmModello_F24_Elide(const AppContext& context, QWidget* parent = nullptr);
    ~TfrmModello_F24_Elide() override;

    // Empties the 27 boxes and the position and puts the focus on txtDelegato.
    void subNuovoRecord();

    // The 27 boxes' texts by box name, as the card shows them now.
    QHash<QString, QString> cardTexts() const;

    // Shows a stored card: the record's 27 fields in their boxes and its position (index + 1).
    // The information bar and the focus stay as they are.
    void loadRecord(const F24Record& record, qint64 position);

    // A text box by its name ("txtCodice01"), or nullptr.
    QLineEdit* box(QStringView name) const;
    QLabel* lblPosizione() const;

protected:
    // Every showing starts on a blank new card.
    void showEvent(QShowEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
