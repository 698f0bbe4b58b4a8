/*
 * Reads the system's monotonic, boot-time and wall clocks on demand, keeping no state.
 */
#include "platform/x11/SystemClock.h"

#include <time.h>

namespace platform::x11 {

namespace {
std::chrono::nanoseconds read(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // Joins both fields into one count: 5 s and 250 ns give 5000000250 ns.
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
} // namespace

std::chrono::nanoseconds SystemClock::monotonicNow() const {
    return read(CLOCK_MONOTONIC);
}
std::chrono::nanoseconds SystemClock::continuousNow() const {
    return read(CLOCK_BOOTTIME);
}
QDateTime SystemClock::wallNow() const {
    return QDateTime::currentDateTime();
}

} // namespace platform::x11
