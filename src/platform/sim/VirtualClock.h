#pragma once

#include "platform/Clock.h"
#include "platform/sim/VirtualTime.h"

#include <memory>

namespace platform::sim {

// The three clocks on virtual time. Monotonic and continuous time are the same until the simulated machine
// sleeps (VirtualScheduler::sleep), which moves only continuous and wall time.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(std::shared_ptr<VirtualTime> time)
        : m_time(std::move(time)) {}

    std::chrono::nanoseconds monotonicNow() const override { return m_time->now(); }
    std::chrono::nanoseconds continuousNow() const override { return m_time->continuousNow(); }
    QDateTime wallNow() const override { return m_time->wallNow(); }

    VirtualTime& time() const { return *m_time; }

private:
    std::shared_ptr<VirtualTime> m_time;
};

} // namespace platform::sim
