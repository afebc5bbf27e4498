#pragma once

#include "platform/appcontext.h"

#include "common/backup.h"
#include "platform/backgroundjob.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace tavoredo {

// The backup window: writes every archive, the settings, the logo and the password file into
// one ZIP file, checked before it is called a backup, and restores such a file after checking
// all of it and asking. Opened from the start screen. The copy, the check and the restore run on
// a thread of their own, so the window keeps painting their progress and can stop them.
// Loads the backup module as the backup window does; the path it was loaded from, or the reason in
// Italian why it cannot be.
bool LoadBackupModule(const AppContext& context, QString* loadedFrom, QString* failure);

class BackupWindow : public JobWindow {
    Q_OBJECT
public:
    explicit BackupWindow(const AppContext& context, QWidget* parent = nullptr);

    // For tests: called on the operation's thread after each report of its progress, so a test
    // can hold an operation half-way while it looks at the window and presses Annulla. An empty
    // function removes it.
    static void setProgressHook(std::function<void()> hook);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createBackup();
    void restoreFromBackup();
    void showFolderContents();
    // Runs work on a thread of its own and waits for it while the window paints its progress;
    // throws what work threw.
    void runInBackground(const std::function<void(const backup::Progress&)>& work);
    void setBusy(bool busy) override;
    void showProgress(const BackgroundJob::Report& report) override;

    const AppContext& context_;
    QLabel* lblContenuto_;
    QPushButton* cmdCrea_;
    QPushButton* cmdRipristina_;
    QPushButton* cmdChiudi_;
};

// Opens the window modally and destroys it when it closes.
void ShowBackupWindow(QWidget* parent, const AppContext& context);

} // namespace tavoredo
