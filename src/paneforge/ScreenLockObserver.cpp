/*
 * Merges the session's lock and screensaver signals into one locked state. All four handlers end
 * in report(), which stores the state and drops repeats, so a screensaver starting on a locked
 * screen emits nothing new.
 */
#include "paneforge/ScreenLockObserver.h"

#include "paneforge/Logger.h"
#include "platform/SessionMonitor.h"

#include <atomic>

namespace paneforge {

namespace {
std::atomic<ScreenLockObserver*> sharedInstance{nullptr};
}

ScreenLockObserver::ScreenLockObserver(platform::SessionMonitor& session, QObject* parent)
    : QObject(parent) {
    using platform::SessionMonitor;
    connect(&session, &SessionMonitor::screenLocked, this, [this] {
        Logger::info(QStringLiteral("ScreenLock: screen locked"));
        report(true);
    });
    connect(&session, &SessionMonitor::screenUnlocked, this, [this] {
        Logger::info(QStringLiteral("ScreenLock: screen unlocked"));
        report(false);
    });
    connect(&session, &SessionMonitor::screensaverStarted, this, [this] {
        Logger::debug(QStringLiteral("ScreenLock: screensaver started"));
        report(true);
    });
    connect(&session, &SessionMonitor::screensaverStopped, this, [this] {
        Logger::debug(QStringLiteral("ScreenLock: screensaver stopped"));
        report(false);
    });
    sharedInstance.store(this);
}

ScreenLockObserver::~ScreenLockObserver() {
    ScreenLockObserver* self = this;
    // Clears the pointer only while it still names this object; an observer constructed later
    // stays shared.
    sharedInstance.compare_exchange_strong(self, nullptr);
}

ScreenLockObserver* ScreenLockObserver::shared() {
    return sharedInstance.load();
}

void ScreenLockObserver::report(bool locked) {
    m_isLocked = locked;
    // An empty m_lastSent equals neither value, so a first report of false is emitted. Both fields
    // are set before the signal, so a slot that calls isLocked() reads the new state.
    if (m_lastSent == locked) return;
    m_lastSent = locked;
    Q_EMIT events(locked);
}

} // namespace paneforge
