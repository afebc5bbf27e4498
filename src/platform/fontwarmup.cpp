#include "platform/fontwarmup.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace tavoredo {

FontWarmUp::FontWarmUp() {
    thread_ = std::thread([this] {
        // Qt's font database starts with FcInit too; made here, the configuration is there
        // when it asks (fontconfig may be initialised from any thread).
        FcInit();
        std::unique_lock lock(mutex_);
        go_.wait(lock, [this] { return fill_ || cancelled_; });
        if (cancelled_)
            return;
        lock.unlock();
        QFontDatabase::families();
    });
}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::fill() {
    {
        const std::lock_guard lock(mutex_);
        fill_ = true;
    }
    go_.notify_all();
}

void FontWarmUp::wait() {
    {
        const std::lock_guard lock(mutex_);
        cancelled_ = !fill_;
    }
    go_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

} // namespace tavoredo
