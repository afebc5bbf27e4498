#pragma once

#include "platform/cardscreen.h"

class QToolButton;

namespace tavoredo {

// The property card: one card of Immobili.pro at a time, in four sections (the property, the
// landlord, the tenant and the contract) shown one at a time. The property search and the
// attachment window write into its controls, named after the record's fields.
class PropertyCard : public CardScreen {
    Q_OBJECT
public:
    explicit PropertyCard(const AppContext& context, QWidget* parent = nullptr);
    ~PropertyCard() override;

    // Shows a section (0 Immobile, 1 Locatore, 2 Conduttore, 3 Contratto) and marks its button.
    void selectSection(int index);

protected:
    QWidget* buildHeader() override;
    QWidget* buildForm() override;
    void commandClicked(card::CommandId command) override;
    void onNewRecord() override;
    void onShown() override;
    bool checkBeforeSave() override;

private:
    void attachFile();

    QList<QToolButton*> blue_;
    QList<QToolButton*> red_;
    QString warnedCode_; // the contract code last warned about as it was typed
};

} // namespace tavoredo
