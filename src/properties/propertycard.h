#pragma once

#include "platform/appcontext.h"
#include "platform/mainscreen.h"

// The property card.
class TfrmImmobili : public MainScreen {
    Q_OBJECT
public:
    explicit TfrmImmobili(const AppContext& context, QWidget* parent = nullptr);

private:
    const AppContext& context_;
};
