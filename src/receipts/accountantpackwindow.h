#pragma once

#include "platform/appcontext.h"
#include "platform/backgroundjob.h"
#include "receipts/accountantfigures.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavoredo {

// The window of the accountant's pack of a year (frmPacchettoCommercialista), opened from the
// receipt menu: what the year's receipts come to, the ZIP file to write, and its writing on a
// thread of its own with its progress and Annulla.
class AccountantPackWindow : public JobWindow {
    Q_OBJECT
public:
    AccountantPackWindow(const AppContext& context, const QString& year, QWidget* parent = nullptr);
    ~AccountantPackWindow() override;

    // For tests: called on the pack's thread after each report of its progress, so a test can
    // hold the writing half-way while it presses Annulla. An empty function removes it.
    static void setProgressHook(std::function<void()> hook);

    // The figures read when the window was shown; none when the archives could not be read.
    const std::optional<AccountantFigures>& figures() const { return figures_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readFigures();
    void choosePath();
    void createPack();
    void showProgress(const BackgroundJob::Report& report) override;
    void setBusy(bool busy) override;

    const AppContext& context_;
    QString year_;
    std::optional<AccountantFigures> figures_;
    QLabel* lblContenuto_;
    QLineEdit* txtFile_;
    QPushButton* btnSfoglia_;
    QPushButton* cmdCrea_;
    QPushButton* cmdChiudi_;
};

// Opens the window modally and destroys it when it closes.
void ShowAccountantPackWindow(QWidget* parent, const AppContext& context, const QString& year);

} // namespace tavoredo
