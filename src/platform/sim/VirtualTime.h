#pragma once

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::sim {

// The simulated desktop's one timeline, shared by VirtualClock and VirtualScheduler. It follows
// real time until a test takes control of it; from then on only the test moves it forward.
//
// A call that holds up its caller (an app that answers late) costs only the caller's time: the
// thread that made the timeline (the test's) moves the timeline itself, any other thread runs
// ahead of it by that much, seen in now() and wallNow() on that thread only, until the timeline
// catches up. Work on other threads meanwhile keeps the time it had.
class VirtualTime {
public:
    VirtualTime();

    // The calling thread's time: the timeline, or the thread's own lead over it. Stands still while the machine
    // sleeps.
    std::chrono::nanoseconds now() const;
    // now() plus every sleep so far.
    std::chrono::nanoseconds continuousNow() const;
    QDateTime wallNow() const;
    // The wall time that corresponds to now; it then moves with virtual time. A clock set of the simulated machine:
    // the handler, if any, runs afterwards on the calling thread.
    void setWallNow(const QDateTime& wallTime);
    // One handler for clock sets (the day change re-arms on it); an empty one removes it.
    void setWallSetHandler(std::function<void()> handler);

    bool followsRealTime() const;
    // Freezes time where it is; from then on only advanceTo() moves it.
    void takeControl();
    // Moves time forward to `time` (never back) and takes control.
    void advanceTo(std::chrono::nanoseconds time);
    // The calling thread is held up for `duration`: it sleeps while time follows real time, else
    // only its own time moves (see above).
    void holdUp(std::chrono::nanoseconds duration);
    // The machine sleeps for `duration`: wall and continuous time move on, monotonic time (now()) does not.
    void sleep(std::chrono::nanoseconds duration);

private:
    std::chrono::nanoseconds nowLocked() const;       // the timeline
    std::chrono::nanoseconds callerNowLocked() const; // the calling thread's

    mutable std::mutex m_mutex;
    bool m_followsRealTime = true;
    std::chrono::nanoseconds m_base;
    std::chrono::steady_clock::time_point m_realStart;
    QDateTime m_wallAnchor;
    std::chrono::nanoseconds m_wallAnchorTime;
    std::chrono::nanoseconds m_slept{0};
    std::chrono::nanoseconds m_wallAnchorSlept{0};
    std::function<void()> m_wallSetHandler;
    const std::uint64_t m_serial; // tells this timeline's thread leads from those of an earlier one
    const std::thread::id m_owner;
};

} // namespace platform::sim
