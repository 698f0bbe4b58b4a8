/*
 * Moves notification requests between two in-memory lists: add() queues one as pending, deliver()
 * shifts it to the delivered list, and the remove methods drop entries from either. These methods
 * raise no signal, so a change shows only when the lists are read.
 */
#include "platform/sim/SimNotifications.h"

namespace platform::sim {

namespace {

QStringList identifiersOf(const QList<NotificationRequest>& requests) {
    QStringList result;
    for (const NotificationRequest& request : requests) result.append(request.identifier);
    return result;
}

void removeFrom(QList<NotificationRequest>& requests, const QStringList& identifiers) {
    requests.removeIf([&](const NotificationRequest& request) { return identifiers.contains(request.identifier); });
}

} // namespace

QStringList SimNotifications::pendingIdentifiers() const {
    return identifiersOf(m_pending);
}

QStringList SimNotifications::deliveredIdentifiers() const {
    return identifiersOf(m_delivered);
}

void SimNotifications::removePending(const QStringList& identifiers) {
    removeFrom(m_pending, identifiers);
}

void SimNotifications::removeDelivered(const QStringList& identifiers) {
    removeFrom(m_delivered, identifiers);
}

bool SimNotifications::requestAuthorization() {
    ++m_authorizationRequests;
    return m_authorized;
}

void SimNotifications::add(const NotificationRequest& request) {
    // A request whose identifier is already pending replaces the old one and goes to the end,
    // which keeps pending identifiers unique.
    removeFrom(m_pending, {request.identifier});
    m_pending.append(request);
}

bool SimNotifications::deliver(const QString& identifier) {
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].identifier != identifier) continue;
        // takeAt() shifts the later entries down, so the loop must end here.
        m_delivered.append(m_pending.takeAt(i));
        return true;
    }
    return false;
}

} // namespace platform::sim
