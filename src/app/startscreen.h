#pragma once

#include "platform/appcontext.h"
#include "platform/mainscreen.h"

#include <QList>
#include <QString>

namespace tavoredo {

class LinkLabel;
class PictureButton;

// One entry of the start screen: a large picture, a caption strip and a description that open
// the same screen. name makes the controls' names (img<name>, btn<name>, inf<name>), pictures the
// resource pictures' (<pictures>.svg, <pictures>_caption.svg, <pictures>_info.svg).
struct StartEntry {
    QString name;
    QString pictures;
};

// The start screen: one entry per screen the shell registers with one (properties, receipts,
// F24 ELIDE), help, information, splash, the backup of the archives, the publisher's web banner
// and the exit. Closing it ends the program.
class StartScreen : public MainScreen {
    Q_OBJECT
public:
    explicit StartScreen(const AppContext& context, const QList<StartEntry>& entries = {},
                         QWidget* parent = nullptr);

    // The line on what falls due soon ("3 scadenze nei prossimi 15 giorni"); hidden when empty.
    void setDeadlinesLine(const QString& text);
    LinkLabel* deadlinesLine() const { return lblScadenze_; }

Q_SIGNALS:
    void entryChosen(int index); // an entry's picture, caption or description, by its place
    void deadlinesRequested();   // imgScadenzario, lblScadenze or Alt+S
    void exitRequested();        // imgEsci or the title bar

private:
    void openHelp();
    void openInfo();
    void openBackupWindow();
    void openSplash();
    void openWebSite();

    const AppContext& context_;
    LinkLabel* lblScadenze_ = nullptr;
};

} // namespace tavoredo
