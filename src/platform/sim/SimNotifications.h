#pragma once

#include "platform/Notifications.h"

#include <QList>

namespace platform::sim {

// Notifications kept in memory: pending ones until a test delivers them, delivered ones until removed. Available
// and authorised unless a test says otherwise; it records how often the user was asked.
class SimNotifications : public Notifications {
    Q_OBJECT
public:
    SimNotifications() = default;

    bool isAvailable() const override { return m_available; }
    QStringList pendingIdentifiers() const override;
    QStringList deliveredIdentifiers() const override;
    void removePending(const QStringList& identifiers) override;
    void removeDelivered(const QStringList& identifiers) override;
    bool requestAuthorization() override;
    void add(const NotificationRequest& request) override;

    void setAvailable(bool available) { m_available = available; }
    void setAuthorized(bool authorized) { m_authorized = authorized; }
    int authorizationRequests() const { return m_authorizationRequests; }
    const QList<NotificationRequest>& pending() const { return m_pending; }
    const QList<NotificationRequest>& delivered() const { return m_delivered; }
    // Shows a pending one: it moves to the delivered list. False when none has the identifier.
    bool deliver(const QString& identifier);

private:
    bool m_available = true;
    bool m_authorized = true;
    int m_authorizationRequests = 0;
    QList<NotificationRequest> m_pending;
    QList<NotificationRequest> m_delivered;
};

} // namespace platform::sim
