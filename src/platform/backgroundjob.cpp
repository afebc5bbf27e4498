#include "platform/backgroundjob.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <exception>
#include <thread>

namespace tavoredo {

using namespace Qt::StringLiterals;

JobProgress::JobProgress(QWidget* window)
    : window_(window), line_(new QLabel(window)), bar_(new QProgressBar(window)),
      annulla_(new QPushButton(u"Annulla"_s, window)) {
    line_->setObjectName(u"lblAvanzamento"_s);
    bar_->setObjectName(u"prgAvanzamento"_s);
    bar_->setTextVisible(false);
    annulla_->setObjectName(u"cmdAnnulla"_s);
}

void JobProgress::setBusy(bool busy) {
    line_->setVisible(busy);
    bar_->setVisible(busy);
    annulla_->setVisible(busy);
    annulla_->setEnabled(busy);
    if (busy) {
        line_->setText(u"Preparazione in corso..."_s);
        bar_->setRange(0, 0);
        window_->setCursor(Qt::BusyCursor);
        annulla_->setFocus(Qt::OtherFocusReason);
    } else {
        window_->unsetCursor();
    }
}

void JobProgress::show(const QString& line, qint64 done, qint64 total) {
    line_->setText(line);
    bar_->setRange(0, 1000);
    bar_->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 1000);
}

void JobProgress::showUnstoppable(const QString& line) {
    line_->setText(line);
    bar_->setRange(0, 0);
    annulla_->setEnabled(false);
}

bool JobProgress::cancel(BackgroundJob* job) {
    if (!job || !annulla_->isEnabled())
        return false;
    job->cancel();
    annulla_->setEnabled(false);
    line_->setText(u"Annullamento in corso..."_s);
    return true;
}

BackgroundJob::BackgroundJob(std::function<void(const Report&)> show, std::function<void()> hook)
    : show_(std::move(show)), hook_(std::move(hook)) {}

BackgroundJob::~BackgroundJob() = default;

void BackgroundJob::run(const std::function<void(const backup::Progress&)>& work) {
    backup::Progress progress;
    progress.cancel = &cancel_;
    progress.report = [this](backup::Progress::Step step, qint64 done, qint64 total) {
        {
            const std::lock_guard lock(mutex_);
            latest_ = {step, done, total};
        }
        // One update waiting at a time: the window shows the latest report when it gets to it.
        // Queued to this object, so none arrives once it is gone.
        if (shown_.exchange(false))
            QMetaObject::invokeMethod(this, &BackgroundJob::showLatest, Qt::QueuedConnection);
        if (hook_)
            hook_();
    };
    QEventLoop loop;
    std::exception_ptr failure;
    std::atomic<bool> finished{false};
    std::thread thread([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The loop ends early only when the application is quitting: the operation stops first.
    if (!finished)
        cancel_ = true;
    thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

void BackgroundJob::showLatest() {
    Report report;
    {
        const std::lock_guard lock(mutex_);
        report = latest_;
        shown_ = true;
    }
    if (show_)
        show_(report);
}

void JobWindow::runJob(const std::function<void(const backup::Progress&)>& work,
                       const std::function<void()>& hook) {
    BackgroundJob job([this](const BackgroundJob::Report& report) { showProgress(report); },
                      [&hook] {
                          if (hook)
                              hook();
                      });
    job_ = &job;
    setBusy(true);
    struct Done {
        JobWindow* window;
        ~Done() {
            window->job_ = nullptr;
            window->setBusy(false);
        }
    } done{this};
    job.run(work);
}

void JobWindow::reject() {
    if (job_)
        cancel();
    else
        QDialog::reject();
}

void JobWindow::closeEvent(QCloseEvent* event) {
    if (job_) {
        cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tavoredo
