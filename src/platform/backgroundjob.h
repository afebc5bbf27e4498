#pragma once

#include "common/backup.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tavoredo {
class BackgroundJob;

// What a window that runs a BackgroundJob shows of it: a line (lblAvanzamento), a bar
// (prgAvanzamento) and Annulla (cmdAnnulla), made as the window's children for the window to
// lay out, hidden while nothing runs.
class JobProgress {
public:
    explicit JobProgress(QWidget* window);

    QLabel* line() const { return line_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* annulla() const { return annulla_; }

    // Shows the three while a job runs ("Preparazione in corso...", a busy bar, the busy cursor
    // over the window, the focus on Annulla), and hides them after it.
    void setBusy(bool busy);
    // A line of the job's progress and the bar at done of total.
    void show(const QString& line, qint64 done, qint64 total);
    // A step that cannot be measured or stopped any more.
    void showUnstoppable(const QString& line);
    // Asks the job to stop, once; false when there is none or it was asked already.
    bool cancel(BackgroundJob* job);

private:
    QWidget* window_;
    QLabel* line_;
    QProgressBar* bar_;
    QPushButton* annulla_;
};

// A long operation of a window (a backup, a restore, a pack of files) run on a thread of its
// own, so the window keeps painting its progress and can offer Annulla. The operation reports
// through the backup::Progress it is handed; the window is shown the latest report, on its own
// thread, one at a time. Made on the window's thread, for one run.
class BackgroundJob : public QObject {
    Q_OBJECT
public:
    struct Report {
        backup::Progress::Step step = backup::Progress::Step::Writing;
        qint64 done = 0;
        qint64 total = 0;
    };

    // show: called with the latest report; hook: called on the operation's thread after each
    // report (tests hold an operation half-way there).
    explicit BackgroundJob(std::function<void(const Report&)> show,
                           std::function<void()> hook = {});
    ~BackgroundJob() override;

    // Runs work and waits for it while the events go on; throws what work threw. When the
    // application quits meanwhile, the operation is asked to stop first.
    void run(const std::function<void(const backup::Progress&)>& work);
    // Asks the operation to stop at its next piece.
    void cancel() { cancel_ = true; }
    bool cancelRequested() const { return cancel_; }

private:
    void showLatest();

    std::function<void(const Report&)> show_;
    std::function<void()> hook_;
    std::mutex mutex_;
    Report latest_;
    std::atomic<bool> shown_{true}; // the latest report has been shown
    std::atomic<bool> cancel_{false};
};

// A window that runs a BackgroundJob, with its progress: while the job runs, Escape and closing
// the window ask it to stop instead of closing.
class JobWindow : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Annulla: asks the job running, if any, to stop.
    void cancel() { progress_.cancel(job_); }
    // Runs work as the window's job and waits for it while the window paints its progress
    // (showProgress), busy meanwhile; hook, when set, is called on the job's thread after each
    // report. However the job ends the window is no longer busy; throws what work threw.
    void runJob(const std::function<void(const backup::Progress&)>& work,
                const std::function<void()>& hook);
    // What the window shows of a report of the job, and of a job running or none.
    virtual void showProgress(const BackgroundJob::Report& report) = 0;
    virtual void setBusy(bool busy) = 0;

    JobProgress progress_{this};
    BackgroundJob* job_ = nullptr; // the job running, if any
};

} // namespace tavoredo
