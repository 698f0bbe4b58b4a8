#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <sys/types.h>

namespace platform {

// Notifications of one process's accessibility tree, made by Accessibility::createObserver. A
// registration on the application element covers all its windows; one on a window covers that window.
// Notification names are text ("AXWindowCreated", "AXUIElementDestroyed", "AXWindowMoved", ...).
// Destroying the observer ends every registration.
class AccessibilityObserver : public QObject {
    Q_OBJECT
public:
    ~AccessibilityObserver() override = default;

    pid_t pid() const { return m_pid; }

    // Any thread. `notificationAlreadyRegistered` leaves the first registration in place;
    // `notificationUnsupported` when the backend never sends it for that element.
    virtual AccessibilityResult addNotification(const AccessibilityElement& element, const QString& notification) = 0;
    virtual AccessibilityResult removeNotification(const AccessibilityElement& element, const QString& notification) {
        if (element.pid != pid()) return AccessibilityResult::illegalArgument;
        QMutexLocker lock(&m_registrationsLock);
        auto it = m_registrations.find(element.id);
        if (it == m_registrations.end() || !it->remove(notification))
            return AccessibilityResult::notificationNotRegistered;
        if (it->isEmpty()) m_registrations.erase(it);
        return AccessibilityResult::success;
    }

Q_SIGNALS:
    // Main thread. `element` is the object the notification is about (a window for window
    // notifications registered on the application).
    void notified(const platform::AccessibilityElement& element, const QString& notification);

protected:
    explicit AccessibilityObserver(pid_t pid)
        : m_pid(pid) {}

    // The registrations, by element id (0: the application, whose registrations cover its windows).
    // Any thread. False when the name was registered already.
    bool addRegistration(const AccessibilityElement& element, const QString& notification) {
        QMutexLocker lock(&m_registrationsLock);
        QSet<QString>& names = m_registrations[element.id];
        if (names.contains(notification)) return false;
        names.insert(notification);
        return true;
    }
    bool hasRegistration(const AccessibilityElement& element, const QString& notification) const {
        QMutexLocker lock(&m_registrationsLock);
        return m_registrations.value(element.id).contains(notification);
    }
    // Whether a notification about `element` was asked for, on it or on the application.
    bool wants(const AccessibilityElement& element, const QString& notification) const {
        QMutexLocker lock(&m_registrationsLock);
        return m_registrations.value(0).contains(notification) ||
               m_registrations.value(element.id).contains(notification);
    }

private:
    pid_t m_pid;
    mutable QMutex m_registrationsLock;
    QHash<quint64, QSet<QString>> m_registrations;
};

} // namespace platform
