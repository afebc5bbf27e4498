#include "common/clock.h"

#include <optional>

namespace tavoredo {

namespace {
std::optional<QDateTime>& fixedMoment() {
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDateTime Clock::now() {
    const auto& fixed = fixedMoment();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

QDate Clock::today() {
    return now().date();
}

void Clock::setFixed(const QDateTime& moment) {
    fixedMoment() = moment;
}

void Clock::reset() {
    fixedMoment().reset();
}

} // namespace tavoredo
