#pragma once

#include "platform/Accessibility.h"

#include <QObject>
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
    virtual AccessibilityResult removeNotification(const AccessibilityElement& element,
                                                   const QString& notification) = 0;

Q_SIGNALS:
    // Main thread. `element` is the object the notification is about (a window for window
    // notifications registered on the application).
    void notified(const platform::AccessibilityElement& element, const QString& notification);

protected:
    explicit AccessibilityObserver(pid_t pid)
        : m_pid(pid) {}

private:
    pid_t m_pid;
};

} // namespace platform
