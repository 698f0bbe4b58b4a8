/*
 * Holds the session state a test sets and reports it through the SessionMonitor interface. The
 * lock, screensaver and away flags are stored as well as signalled, while sleep and wake are
 * signals alone and leave nothing to query.
 */
#pragma once

#include "platform/SessionMonitor.h"

#include <atomic>

namespace platform::sim {

// Scripted session: each call reports its event, also when it repeats the current state.
class SimSessionMonitor : public SessionMonitor {
    Q_OBJECT
public:
    SimSessionMonitor() = default;

    bool isScreenLocked() const override { return m_locked; }
    bool isScreensaverRunning() const override { return m_screensaver; }
    bool isSessionAway() const override { return m_away; }
    std::optional<double> idleSeconds() const override { return m_idleSeconds; }

    void lockScreen();
    void unlockScreen();
    void startScreensaver();
    void stopScreensaver();
    void sleep() { Q_EMIT willSleep(); }
    void wake() { Q_EMIT didWake(); }
    void setSessionAway(bool away);
    // Emits nothing, so a changed idle time is seen only by asking for it.
    void setIdleSeconds(std::optional<double> seconds) { m_idleSeconds = seconds; }

private:
    std::atomic<bool> m_locked = false;
    std::atomic<bool> m_screensaver = false;
    std::atomic<bool> m_away = false;
    // Starts as a known idle time of zero, not as none.
    std::optional<double> m_idleSeconds = 0.0;
};

} // namespace platform::sim
