#pragma once

#include "platform/appcontext.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace tavoredo {

// The backup window: writes every archive, the settings, the logo and the password file into
// one ZIP file, checked before it is called a backup, and restores such a file after checking
// all of it and asking. Opened from the start screen.
class BackupWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackupWindow(const AppContext& context, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createBackup();
    void restoreFromBackup();
    void showFolderContents();

    const AppContext& context_;
    QLabel* lblContenuto_;
    QPushButton* cmdCrea_;
    QPushButton* cmdRipristina_;
    QPushButton* cmdChiudi_;
};

// Opens the window modally and destroys it when it closes.
void ShowBackupWindow(QWidget* parent, const AppContext& context);

} // namespace tavoredo
