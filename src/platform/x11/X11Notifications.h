#pragma once

#include "platform/Notifications.h"

namespace platform::x11 {

// No scheduled-notification service here yet: none available, nothing asked, nothing sent.
class X11Notifications : public Notifications {
    Q_OBJECT
public:
    X11Notifications() = default;

    bool isAvailable() const override { return false; }
    QStringList pendingIdentifiers() const override { return {}; }
    QStringList deliveredIdentifiers() const override { return {}; }
    void removePending(const QStringList&) override {}
    void removeDelivered(const QStringList&) override {}
    bool requestAuthorization() override { return false; }
    void add(const NotificationRequest&) override {}
};

} // namespace platform::x11
