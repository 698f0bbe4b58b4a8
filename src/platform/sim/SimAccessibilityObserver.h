#pragma once

#include "platform/AccessibilityObserver.h"

#include <QHash>
#include <QMutex>
#include <QSet>

namespace platform::sim {

class SimAccessibility;

// One app's notifications in the simulated desktop; SimAccessibility tells it on the main thread.
class SimAccessibilityObserver : public AccessibilityObserver {
    Q_OBJECT
public:
    SimAccessibilityObserver(SimAccessibility& accessibility, pid_t pid);
    ~SimAccessibilityObserver() override;

    AccessibilityResult addNotification(const AccessibilityElement& element, const QString& notification) override;
    AccessibilityResult removeNotification(const AccessibilityElement& element, const QString& notification) override;

    // Main thread, from SimAccessibility.
    void deliver(const AccessibilityElement& element, const QString& notification);

private:
    SimAccessibility& m_accessibility;
    QMutex m_lock;
    QHash<quint64, QSet<QString>> m_registrations; // element id -> names
};

} // namespace platform::sim
