/*
 * Each method stores the new state before emitting its signal, so a directly connected slot that
 * asks the monitor already sees the new value.
 */
#include "platform/sim/SimSessionMonitor.h"

namespace platform::sim {

void SimSessionMonitor::lockScreen() {
    m_locked = true;
    Q_EMIT screenLocked();
}

void SimSessionMonitor::unlockScreen() {
    m_locked = false;
    Q_EMIT screenUnlocked();
}

void SimSessionMonitor::startScreensaver() {
    m_screensaver = true;
    Q_EMIT screensaverStarted();
}

void SimSessionMonitor::stopScreensaver() {
    m_screensaver = false;
    Q_EMIT screensaverStopped();
}

void SimSessionMonitor::setSessionAway(bool away) {
    m_away = away;
    Q_EMIT sessionAwayChanged(away);
}

} // namespace platform::sim
