#include "platform/sim/SimAccessibilityObserver.h"

#include "platform/sim/SimAccessibility.h"

#include <QCoreApplication>
#include <QThread>

namespace platform::sim {

SimAccessibilityObserver::SimAccessibilityObserver(SimAccessibility& accessibility, pid_t pid)
    : AccessibilityObserver(pid)
    , m_accessibility(accessibility) {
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
    QMutexLocker lock(&m_lock);
    QSet<QString>& names = m_registrations[element.id];
    if (names.contains(notification)) return AccessibilityResult::notificationAlreadyRegistered;
    if (scripted != AccessibilityResult::success && scripted != AccessibilityResult::notificationAlreadyRegistered)
        return scripted;
    names.insert(notification);
    return scripted;
}

AccessibilityResult SimAccessibilityObserver::removeNotification(const AccessibilityElement& element,
                                                                 const QString& notification) {
    if (element.pid != pid()) return AccessibilityResult::illegalArgument;
    QMutexLocker lock(&m_lock);
    auto it = m_registrations.find(element.id);
    if (it == m_registrations.end() || !it->remove(notification)) return AccessibilityResult::notificationNotRegistered;
    if (it->isEmpty()) m_registrations.erase(it);
    return AccessibilityResult::success;
}

void SimAccessibilityObserver::deliver(const AccessibilityElement& element, const QString& notification) {
    bool wanted = false;
    {
        QMutexLocker lock(&m_lock);
        wanted =
            m_registrations.value(0).contains(notification) || m_registrations.value(element.id).contains(notification);
    }
    if (wanted) Q_EMIT notified(element, notification);
}

} // namespace platform::sim
