#include "platform/backgroundjob.h"

#include <QEventLoop>

#include <exception>
#include <thread>

namespace tavoredo {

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

} // namespace tavoredo
