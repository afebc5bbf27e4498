#pragma once

#include "platform/appcontext.h"
#include "platform/mainscreen.h"

namespace tavoredo {

class PictureButton;

// The start screen: the three entries (properties, receipts, F24 ELIDE), help, information,
// splash, the backup of the archives, the publisher's web banner and the exit. Closing it ends the
// program.
class StartScreen : public MainScreen {
    Q_OBJECT
public:
    explicit StartScreen(const AppContext& context, QWidget* parent = nullptr);

Q_SIGNALS:
    void openProperties();
    void openReceipts();
    void openF24();
    void exitRequested(); // imgEsci or the title bar

private:
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopiaSicurezzaClick();
    void imgCopyrightClick();
    void imgSitoClick();

    const AppContext& context_;
};

} // namespace tavoredo
