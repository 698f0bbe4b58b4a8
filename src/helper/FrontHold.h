#pragma once

#include "platform/HoldDesktop.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace fendrel {

// The hold state: while a hold is in force the helper takes the front again every 2 ms, as long as the
// parent keeps it alive. The helper runs on one thread, so the state needs no queue of its own; its timer
// is a deadline that the helper's poll loop waits for.
class FrontHold {
public:
    using Target = platform::HoldTarget;
    // Monotonic time, injected so that tests can move it.
    using Now = std::function<std::chrono::nanoseconds()>;

    static constexpr std::chrono::milliseconds tickInterval{2};
    static constexpr std::chrono::milliseconds silenceLimit{3000};

    FrontHold(platform::HoldDesktop& desktop, int32_t ownPID, Now now);

    int32_t ownPID() const { return m_ownPID; }
    bool engaged() const { return m_engaged; }
    bool timerRunning() const { return m_nextTick.has_value(); }
    // When the timer fires next; nothing while it does not run.
    std::optional<std::chrono::nanoseconds> nextTick() const { return m_nextTick; }
    int32_t previousFront() const { return m_previousFront; }
    bool reportedSilence() const { return m_reportedSilence; }

    // Called when the parent has sent no keep-alive for the silence limit during a hold; once per hold.
    std::function<void()> onParentSilent;

    // Starts a hold, given the front process seen at engage time (0: none).
    void begin(int32_t frontPID);
    void setTopWindowAtBegin(std::optional<Target> target) { m_topWindowAtBegin = target; }
    void keepAlive();
    // Stops taking the front; the hold stays in force.
    void yield();
    // Ends the hold and picks the process (and window) to give the front to; nothing when it is left alone.
    std::optional<Target> finish(bool helperIsFront, const std::optional<Target>& currentTopWindow);

    // Runs the timer's tick when it is due (the poll loop calls this after every wake-up).
    void fireTimerIfDue();

private:
    void tick();
    void stopTimer();

    platform::HoldDesktop& m_desktop;
    const int32_t m_ownPID;
    Now m_now;
    bool m_engaged = false;
    std::optional<std::chrono::nanoseconds> m_nextTick;
    int32_t m_previousFront = 0;
    std::optional<Target> m_topWindowAtBegin;
    std::chrono::nanoseconds m_lastKeepAlive{0};
    bool m_reportedSilence = false;
};

} // namespace fendrel
