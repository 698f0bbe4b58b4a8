/*
 * Keeps one app's notification registrations and emits notified for those that were asked for. The
 * constructor enrols the object with SimAccessibility and the destructor takes it off, so the
 * SimAccessibility must outlive it.
 */
#include "platform/sim/SimAccessibilityObserver.h"

#include "platform/sim/SimAccessibility.h"

#include <QCoreApplication>
#include <QThread>

namespace platform::sim {

SimAccessibilityObserver::SimAccessibilityObserver(SimAccessibility& accessibility, pid_t pid)
    : AccessibilityObserver(pid)
    , m_accessibility(accessibility) {
    // Moved before addObserver, so the object already belongs to the main thread when
    // SimAccessibility learns of it.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    m_accessibility.addObserver(this);
}

SimAccessibilityObserver::~SimAccessibilityObserver() {
    m_accessibility.removeObserver(this);
}

AccessibilityResult SimAccessibilityObserver::addNotification(const AccessibilityElement& element,
                                                              const QString& notification) {
    if (element.pid != pid()) return AccessibilityResult::illegalArgument;
    if (!m_accessibility.answers(element)) return AccessibilityResult::cannotComplete;
    if (!m_accessibility.elementExists(element)) return AccessibilityResult::invalidElement;
    const AccessibilityResult scripted = m_accessibility.registrationResult(pid(), notification);
    // Checked before the scripted result, so a repeat is reported as a repeat even when a failure
    // is scripted.
    if (hasRegistration(element, notification)) return AccessibilityResult::notificationAlreadyRegistered;
    // A scripted notificationAlreadyRegistered passes: the registration is still added, and the
    // caller gets that result on the first call.
    if (scripted != AccessibilityResult::success && scripted != AccessibilityResult::notificationAlreadyRegistered)
        return scripted;
    if (!addRegistration(element, notification)) return AccessibilityResult::notificationAlreadyRegistered;
    return scripted;
}

void SimAccessibilityObserver::deliver(const AccessibilityElement& element, const QString& notification) {
    if (wants(element, notification)) Q_EMIT notified(element, notification);
}

} // namespace platform::sim
