#pragma once

#include "platform/cardscreen.h"

namespace tavoredo {

// The meter card: one reading of Letture.pro at a time. The engine runs the moves, New, Save and
// Exit; the card adds its check before a save and Trova, a search over the readings.
class MeterCard : public CardScreen {
    Q_OBJECT
public:
    explicit MeterCard(const AppContext& context, QWidget* parent = nullptr);

protected:
    bool checkBeforeSave() override;
    void commandClicked(card::CommandId command) override;
};

} // namespace tavoredo
