#pragma once

#include <QDate>
#include <QDateTime>

namespace tavoredo {

// The one source of today's date and time. Tests fix it; production reads the system clock.
class Clock {
public:
    static QDateTime now();
    static QDate today();
    // Fixes the clock at the given moment until reset() is called.
    static void setFixed(const QDateTime& moment);
    static void reset();
};

} // namespace tavoredo
