#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavoredo {

class PropertyCard;

// The attachment window: up to three files linked to the property card on screen, each a full
// path and a description, kept in the card's hidden labels lblFile01-03 and lblDesc01-03 until
// the card is saved. The files themselves are neither copied nor checked; a chosen path the
// record cannot hold whole is refused.
class AttachmentsWindow : public QDialog {
    Q_OBJECT
public:
    // Fills the window from the card's labels.
    explicit AttachmentsWindow(PropertyCard* card);

    // Who opened the window; only "immobili" lets "Applica e chiudi" write back.
    void setCallerTag(const QString& tag);

private:
    struct Row {
        QLineEdit* file = nullptr;
        QLineEdit* description = nullptr;
        QPushButton* open = nullptr;
    };
    void browse(int row);
    void apply();

    PropertyCard* card_;
    QLabel* lblMemory_ = nullptr;
    Row rows_[3];
};

} // namespace tavoredo
