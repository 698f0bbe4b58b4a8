#include "platform/sim/SimLocation.h"

#include <QMetaObject>

namespace platform::sim {

void SimLocation::requestWhenInUseAuthorization() {
    // As on a real desktop, one prompt at a time: asking again while it is up shows no second one.
    if (m_promptOpen) return;
    m_promptOpen = true;
    ++m_prompts;
    if (!m_promptAnswer) return;
    const Authorization answer = *m_promptAnswer;
    m_promptAnswer.reset();
    // The user answers after the prompt is up, never inside the request.
    QMetaObject::invokeMethod(this, [this, answer] { changeAuthorization(answer); }, Qt::QueuedConnection);
}

void SimLocation::startUpdating() {
    if (!m_updating) ++m_starts;
    m_updating = true;
}

void SimLocation::stopUpdating() {
    if (m_updating) ++m_stops;
    m_updating = false;
}

void SimLocation::changeAuthorization(Authorization status) {
    m_promptOpen = false;
    m_status = status;
    Q_EMIT authorizationChanged();
}

void SimLocation::deliver(const QList<Fix>& fixes) {
    if (!fixes.isEmpty()) m_lastFix = fixes.last();
    Q_EMIT locationsUpdated(fixes);
}

} // namespace platform::sim
