#pragma once

#include "platform/cardscreen.h"

namespace tavoredo {

// The meter card: one reading of Letture.pro at a time. The engine runs every command; the card
// adds only its check before a save.
class MeterCard : public CardScreen {
    Q_OBJECT
public:
    explicit MeterCard(const AppContext& context, QWidget* parent = nullptr);

protected:
    bool checkBeforeSave() override;
};

} // namespace tavoredo
