#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavoredo {

// Prepares the fonts on a thread of its own while the main thread makes the application and
// the login window: first the system's font configuration (fontconfig's files and caches,
// several milliseconds), then, once the application exists, Qt's font database (whose functions
// are all thread-safe). Made first thing in main(); fill() once the application is made;
// wait() before the application goes.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // The application exists: go on with Qt's font database.
    void fill();
    void wait();

private:
    std::mutex mutex_;
    std::condition_variable go_;
    bool fill_ = false;
    bool cancelled_ = false;
    std::thread thread_;
};

} // namespace tavoredo
