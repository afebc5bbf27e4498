#pragma once

#include <QWidget>

namespace tavoredo {

// A long-lived screen that opens maximised and can be closed from its title bar. It is shown
// and hidden, never destroyed before exit; closing it tells the shell where to go next.
class MainScreen : public QWidget {
    Q_OBJECT
public:
    MainScreen(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    void showScreen(); // maximised

Q_SIGNALS:
    void closed(); // closed by its exit control or its title bar

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace tavoredo
