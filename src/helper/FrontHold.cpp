#include "helper/FrontHold.h"

namespace fendrel {

FrontHold::FrontHold(platform::HoldDesktop& desktop, int32_t ownPID, Now now)
    : m_desktop(desktop)
    , m_ownPID(ownPID)
    , m_now(std::move(now)) {}

void FrontHold::begin(int32_t frontPID) {
    m_engaged = true;
    m_lastKeepAlive = m_now();
    m_reportedSilence = false;
    m_previousFront = frontPID == m_ownPID ? 0 : frontPID;
    m_desktop.addToPermittedFront();
    if (m_ownPID >= 1) m_desktop.makeFront(m_ownPID, 0);
    m_nextTick = m_now() + tickInterval;
}

void FrontHold::keepAlive() {
    m_lastKeepAlive = m_now();
}

void FrontHold::stopTimer() {
    if (!m_nextTick) return;
    m_nextTick.reset();
    m_desktop.removeFromPermittedFront();
}

void FrontHold::yield() {
    stopTimer();
}

std::optional<FrontHold::Target> FrontHold::finish(bool helperIsFront, const std::optional<Target>& currentTopWindow) {
    stopTimer();
    m_engaged = false;
    // Another process already took the front: leave it alone.
    if (!helperIsFront) return std::nullopt;
    // Only window numbers are compared: a new window of the same process still counts as new.
    if (currentTopWindow && (!m_topWindowAtBegin || m_topWindowAtBegin->window != currentTopWindow->window))
        return currentTopWindow;
    if (m_previousFront != 0) return Target{m_previousFront, 0};
    return currentTopWindow;
}

void FrontHold::fireTimerIfDue() {
    if (!m_nextTick) return;
    const std::chrono::nanoseconds now = m_now();
    if (now < *m_nextTick) return;
    // After a stall the timer goes on from now rather than firing the missed ticks in a burst.
    m_nextTick = std::max(*m_nextTick + tickInterval, now + tickInterval / 2);
    tick();
}

void FrontHold::tick() {
    if (m_now() - m_lastKeepAlive < silenceLimit) {
        const int32_t front = m_desktop.frontProcessID().value_or(0);
        if (front != m_ownPID && m_ownPID >= 1) m_desktop.makeFront(m_ownPID, 0);
        return;
    }
    if (m_reportedSilence) return;
    m_reportedSilence = true;
    // The helper no longer takes the front; the release that follows ends the hold. Stopping the timer
    // here keeps a silent hold from waking the helper every 2 ms for nothing.
    stopTimer();
    if (onParentSilent) onParentSilent();
}

} // namespace fendrel
