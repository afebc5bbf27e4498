#pragma once

#include "platform/appcontext.h"
#include "platform/mainscreen.h"

// The monthly income charts of a year.
class TfrmStatisticheRic : public MainScreen {
    Q_OBJECT
public:
    explicit TfrmStatisticheRic(const AppContext& context, QWidget* parent = nullptr);

private:
    const AppContext& context_;
};
