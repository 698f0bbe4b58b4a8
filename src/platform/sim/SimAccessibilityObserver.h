#pragma once

#include "platform/AccessibilityObserver.h"

namespace platform::sim {

class SimAccessibility;

// One app's notifications in the simulated desktop; SimAccessibility tells it on the main thread.
class SimAccessibilityObserver : public AccessibilityObserver {
    Q_OBJECT
public:
    SimAccessibilityObserver(SimAccessibility& accessibility, pid_t pid);
    ~SimAccessibilityObserver() override;

    AccessibilityResult addNotification(const AccessibilityElement& element, const QString& notification) override;

    // Main thread, from SimAccessibility.
    void deliver(const AccessibilityElement& element, const QString& notification);

private:
    SimAccessibility& m_accessibility;
};

} // namespace platform::sim
