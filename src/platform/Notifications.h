#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <variant>

namespace platform {

// When a scheduled notification is shown.
struct NotificationTrigger {
    struct At {
        QDateTime date; // once, at that moment
        bool operator==(const At&) const = default;
    };
    struct Every {
        double seconds = 60; // repeatedly
        bool operator==(const Every&) const = default;
    };
    struct Daily {
        int hour = 0; // every day at that wall-clock time of the user's calendar and zone
        int minute = 0;
        bool operator==(const Daily&) const = default;
    };
    std::variant<At, Every, Daily> when;
    bool operator==(const NotificationTrigger&) const = default;
};

struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    NotificationTrigger trigger;
    bool silent = false; // no sound
    bool operator==(const NotificationRequest&) const = default;
};

// The desktop's scheduled user notifications, by identifier: those waiting for their moment (pending) and those
// already shown and kept in the desktop's list (delivered). The x11 backend holds the pending ones while the
// program is on a session bus and shows each at its moment on the desktop's notification server, if one answers
// then; sim keeps them in memory. Main thread.
class Notifications : public QObject {
    Q_OBJECT
public:
    ~Notifications() override = default;

    // False: nothing below reaches a notification service, and nothing asks the user.
    virtual bool isAvailable() const = 0;
    virtual QStringList pendingIdentifiers() const = 0;
    virtual QStringList deliveredIdentifiers() const = 0;
    virtual void removePending(const QStringList& identifiers) = 0;
    virtual void removeDelivered(const QStringList& identifiers) = 0;
    // Whether notifications may be shown, asking the user the first time; false when refused.
    virtual bool requestAuthorization() = 0;
    // Schedules one; an identifier already pending is replaced.
    virtual void add(const NotificationRequest& request) = 0;

protected:
    Notifications() = default;
};

} // namespace platform
