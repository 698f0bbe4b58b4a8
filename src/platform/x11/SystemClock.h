#pragma once

#include "platform/Clock.h"

namespace platform::x11 {

// Monotonic time is CLOCK_MONOTONIC (stops while suspended), continuous time CLOCK_BOOTTIME.
class SystemClock : public Clock {
public:
    std::chrono::nanoseconds monotonicNow() const override;
    std::chrono::nanoseconds continuousNow() const override;
    QDateTime wallNow() const override;
};

} // namespace platform::x11
