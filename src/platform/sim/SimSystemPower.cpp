/*
 * Answers lock, restart and power-off requests with scripted outcomes, reporting each through a
 * queued signal that arrives after the request has returned and the event loop runs.
 */
#include "platform/sim/SimSystemPower.h"

#include "platform/sim/SimSessionMonitor.h"

#include <QMetaObject>

namespace platform::sim {

void SimSystemPower::lockScreen() {
    ++m_lockRequests;
    // Read now, so a later change of the setting does not alter a pending answer.
    const bool locks = m_lockingWorks;
    QMetaObject::invokeMethod(
        this,
        [this, locks] {
            if (locks && m_session) m_session->lockScreen();
            Q_EMIT lockFinished(locks);
        },
        Qt::QueuedConnection);
}

void SimSystemPower::setAllowed(Action action, bool allowed) {
    (action == Action::restart ? m_restartAllowed : m_powerOffAllowed) = allowed;
}

void SimSystemPower::request(Action action) {
    const bool allowed = action == Action::restart ? m_restartAllowed : m_powerOffAllowed;
    // Refused requests are answered but not recorded.
    if (allowed) m_sent.push_back(action);
    QMetaObject::invokeMethod(
        this, [this, action, allowed] { Q_EMIT requestFinished(action, allowed); }, Qt::QueuedConnection);
}

} // namespace platform::sim
