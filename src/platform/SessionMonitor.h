#pragma once

#include <QObject>

#include <optional>

namespace platform {

// The user's session: screen lock, screensaver, sleep and wake, idle time, and whether the session is
// away (another user's session is in front). Signals come on the main thread, one per report of the
// system (a repeated report is passed on as well). Where the backend has no source of a fact it
// stays at its initial value (unlocked, no screensaver, present).
class SessionMonitor : public QObject {
    Q_OBJECT
public:
    ~SessionMonitor() override = default;

    virtual bool isScreenLocked() const = 0;
    virtual bool isScreensaverRunning() const = 0;
    virtual bool isSessionAway() const = 0;
    // Seconds since the user last touched keyboard or pointer; none when the backend cannot tell.
    virtual std::optional<double> idleSeconds() const = 0;

Q_SIGNALS:
    void screenLocked();
    void screenUnlocked();
    void screensaverStarted();
    void screensaverStopped();
    void willSleep();
    void didWake();
    void sessionAwayChanged(bool away);

protected:
    SessionMonitor() = default;
};

} // namespace platform
