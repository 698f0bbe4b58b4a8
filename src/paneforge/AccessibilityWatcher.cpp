#include "paneforge/AccessibilityWatcher.h"

#include "paneforge/QueueLabels.h"
#include "platform/AccessibilityObserver.h"

#include <thread>

namespace paneforge {

using platform::AccessibilityResult;

AccessibilityWatcher::WorkQueue::WorkQueue(platform::Scheduler& scheduler)
    : m_queue(QString::fromLatin1(QueueLabels::axObserverWork), scheduler) {}

std::shared_ptr<AccessibilityWatcher::WorkQueue>
AccessibilityWatcher::WorkQueue::create(platform::Scheduler& scheduler) {
    return std::shared_ptr<WorkQueue>(new WorkQueue(scheduler), [](WorkQueue* work) {
        if (work->m_queue.isCurrent())
            std::thread([work] { delete work; }).detach();
        else
            delete work;
    });
}

const QStringList& AccessibilityWatcher::watchedNotifications() {
    static const QStringList names{QStringLiteral("AXWindowCreated"),        QStringLiteral("AXUIElementDestroyed"),
                                   QStringLiteral("AXWindowMiniaturized"),   QStringLiteral("AXWindowDeminiaturized"),
                                   QStringLiteral("AXApplicationHidden"),    QStringLiteral("AXApplicationShown"),
                                   QStringLiteral("AXFocusedWindowChanged"), QStringLiteral("AXWindowResized"),
                                   QStringLiteral("AXWindowMoved"),          QStringLiteral("AXTitleChanged"),
                                   QStringLiteral("AXMainWindowChanged")};
    return names;
}

const QStringList& AccessibilityWatcher::requiredNotifications() {
    static const QStringList names{QStringLiteral("AXWindowCreated"), QStringLiteral("AXUIElementDestroyed")};
    return names;
}

AccessibilityWatcher::AccessibilityWatcher(platform::Accessibility& accessibility, int32_t pid,
                                           std::shared_ptr<WorkQueue> workQueue)
    : m_accessibility(accessibility)
    , m_targetPID(pid)
    , m_appElement(accessibility.applicationElement(pid))
    , m_work(std::move(workQueue)) {}

std::shared_ptr<AccessibilityWatcher> AccessibilityWatcher::create(platform::Accessibility& accessibility, int32_t pid,
                                                                   std::shared_ptr<WorkQueue> workQueue) {
    std::shared_ptr<AccessibilityWatcher> watcher(new AccessibilityWatcher(accessibility, pid, std::move(workQueue)));
    watcher->m_self = watcher;
    if (!watcher->start()) return nullptr;
    return watcher;
}

AccessibilityWatcher::~AccessibilityWatcher() {
    stop();
}

bool AccessibilityWatcher::isAttached() const {
    QMutexLocker lock(&m_lock);
    return m_observer != nullptr;
}

bool AccessibilityWatcher::start() {
    QMutexLocker lock(&m_lock);
    if (m_observer) return true;
    AccessibilityResult result = AccessibilityResult::failure;
    std::unique_ptr<platform::AccessibilityObserver> observer = m_accessibility.createObserver(m_targetPID, &result);
    if (!observer || result != AccessibilityResult::success) return false;

    QStringList registered;
    for (const QString& name : watchedNotifications()) {
        const AccessibilityResult added = observer->addNotification(m_appElement, name);
        if (added == AccessibilityResult::success || added == AccessibilityResult::notificationAlreadyRegistered)
            registered.append(name);
    }
    for (const QString& required : requiredNotifications()) {
        if (registered.contains(required)) continue;
        for (const QString& name : std::as_const(registered))
            observer->removeNotification(m_appElement, name);
        return false;
    }
    // Called on the main thread; the work goes to the queue at once.
    connect(
        observer.get(), &platform::AccessibilityObserver::notified, observer.get(),
        [weak = m_self](const platform::AccessibilityElement& element, const QString& notification) {
            if (auto self = weak.lock()) self->notificationArrived(element, notification);
        },
        Qt::DirectConnection);
    m_observer = std::move(observer);
    return true;
}

void AccessibilityWatcher::notificationArrived(const platform::AccessibilityElement& element,
                                               const QString& notification) {
    const QString key = QString::number(m_targetPID) + QLatin1Char('-') + notification;
    std::weak_ptr<AccessibilityWatcher> weak = m_self;
    std::shared_ptr<WorkQueue> work = m_work;
    work->queue().async([weak, work, key, notification, element] {
        if (weak.expired()) return;
        // A newer notification of the same name replaces the delivery still waiting.
        work->m_pending.remove(key);
        const auto event = AccessibilityEvent::fromNotification(notification, element);
        if (!event) return;
        const quint64 generation = work->m_nextGeneration++;
        work->m_pending.insert(key, generation);
        work->queue().asyncAfter(debounceInterval, [weak, work, key, generation, event = *event] {
            auto it = work->m_pending.find(key);
            if (it == work->m_pending.end() || *it != generation) return;
            work->m_pending.erase(it);
            if (auto self = weak.lock()) Q_EMIT self->eventOccurred(event);
        });
    });
}

void AccessibilityWatcher::stop() {
    std::unique_ptr<platform::AccessibilityObserver> observer;
    {
        QMutexLocker lock(&m_lock);
        if (!m_observer) return;
        observer = std::move(m_observer);
    }
    for (const QString& name : watchedNotifications())
        observer->removeNotification(m_appElement, name);
    observer.reset();
    const QString prefix = QString::number(m_targetPID) + QLatin1Char('-');
    std::shared_ptr<WorkQueue> work = m_work;
    work->queue().async([work, prefix] {
        for (auto it = work->m_pending.begin(); it != work->m_pending.end();)
            it = it.key().startsWith(prefix) ? work->m_pending.erase(it) : std::next(it);
    });
}

bool AccessibilityWatcher::restart() {
    stop();
    return start();
}

} // namespace paneforge
