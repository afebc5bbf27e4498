#pragma once

#include "app/appcontext.h"
#include "platform/mainscreen.h"

// The F24 ELIDE card.
class TfrmModello_F24_Elide : public MainScreen {
    Q_OBJECT
public:
    explicit TfrmModello_F24_Elide(const AppContext& context, QWidget* parent = nullptr);

private:
    const AppContext& context_;
};
