#pragma once

#include <QDateTime>

#include <chrono>
#include <mutex>

namespace platform::sim {

// The simulated desktop's one timeline, shared by VirtualClock and VirtualScheduler. It follows
// real time until a test takes control of it; from then on only the test moves it forward.
class VirtualTime {
public:
    VirtualTime();

    std::chrono::nanoseconds now() const;
    QDateTime wallNow() const;
    // The wall time that corresponds to now; it then moves with virtual time.
    void setWallNow(const QDateTime& wallTime);

    bool followsRealTime() const;
    // Freezes time where it is; from then on only advanceTo() moves it.
    void takeControl();
    // Moves time forward to `time` (never back) and takes control.
    void advanceTo(std::chrono::nanoseconds time);

private:
    std::chrono::nanoseconds nowLocked() const;

    mutable std::mutex m_mutex;
    bool m_followsRealTime = true;
    std::chrono::nanoseconds m_base;
    std::chrono::steady_clock::time_point m_realStart;
    QDateTime m_wallAnchor;
    std::chrono::nanoseconds m_wallAnchorTime;
};

} // namespace platform::sim
