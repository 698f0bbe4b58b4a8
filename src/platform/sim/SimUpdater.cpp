#include "platform/sim/SimUpdater.h"

namespace platform::sim {

bool SimUpdater::start(QString* errorMessage) {
    if (!m_started && m_startError) {
        if (errorMessage) *errorMessage = *m_startError;
        return false;
    }
    if (m_started) return true;
    m_started = true;
    if (m_canCheck) Q_EMIT canCheckForUpdatesChanged(true);
    return true;
}

void SimUpdater::setAutomaticallyChecksForUpdates(bool enabled) {
    if (!m_started || m_automaticChecks == enabled) return;
    m_automaticChecks = enabled;
    Q_EMIT automaticallyChecksForUpdatesChanged(enabled);
}

void SimUpdater::checkForUpdates() {
    if (canCheckForUpdates()) ++m_userChecks;
}

void SimUpdater::checkForUpdatesInBackground() {
    if (m_started && m_automaticChecks) ++m_backgroundChecks;
}

void SimUpdater::setCanCheckForUpdates(bool canCheck) {
    const bool before = canCheckForUpdates();
    m_canCheck = canCheck;
    if (canCheckForUpdates() != before) Q_EMIT canCheckForUpdatesChanged(canCheckForUpdates());
}

void SimUpdater::setLastUpdateCheckDate(const QDateTime& date) {
    if (m_lastCheckDate == date) return;
    m_lastCheckDate = date;
    Q_EMIT lastUpdateCheckDateChanged(date);
}

} // namespace platform::sim
