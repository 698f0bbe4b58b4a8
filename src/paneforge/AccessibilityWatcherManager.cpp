#include "paneforge/AccessibilityWatcherManager.h"

namespace paneforge {

AccessibilityWatcherManager::AccessibilityWatcherManager(platform::Accessibility& accessibility,
                                                         platform::Scheduler& scheduler)
    : m_accessibility(accessibility)
    , m_work(AccessibilityWatcher::WorkQueue::create(scheduler)) {}

AccessibilityWatcherManager::~AccessibilityWatcherManager() {
    stopAll();
    // A delivery already past its disconnected subscription may still be re-sending on the work
    // queue: let it finish before this object goes away.
    m_work->queue().sync([] {});
}

bool AccessibilityWatcherManager::watch(int32_t pid) {
    QMutexLocker lock(&m_lock);
    if (m_watchers.count(pid)) return true;
    std::shared_ptr<AccessibilityWatcher> watcher = AccessibilityWatcher::create(m_accessibility, pid, m_work);
    if (!watcher) return false;
    // Direct: the manager re-sends on the work queue's thread; the subscription ends before the manager.
    const QMetaObject::Connection subscription = connect(
        watcher.get(), &AccessibilityWatcher::eventOccurred, watcher.get(),
        [this, pid](const AccessibilityEvent& event) { Q_EMIT eventOccurred(pid, event); }, Qt::DirectConnection);
    m_watchers.emplace(pid, std::move(watcher));
    m_subscriptions.emplace(pid, subscription);
    return true;
}

bool AccessibilityWatcherManager::isWatching(int32_t pid) const {
    QMutexLocker lock(&m_lock);
    return m_watchers.count(pid) != 0;
}

void AccessibilityWatcherManager::stopWatching(int32_t pid) {
    std::shared_ptr<AccessibilityWatcher> watcher;
    {
        QMutexLocker lock(&m_lock);
        if (auto it = m_subscriptions.find(pid); it != m_subscriptions.end()) {
            disconnect(it->second);
            m_subscriptions.erase(it);
        }
        if (auto it = m_watchers.find(pid); it != m_watchers.end()) {
            watcher = std::move(it->second);
            m_watchers.erase(it);
        }
        if (watcher) watcher->stop();
    }
}

void AccessibilityWatcherManager::stopAll() {
    std::map<int32_t, std::shared_ptr<AccessibilityWatcher>> watchers;
    QMutexLocker lock(&m_lock);
    for (auto& [pid, subscription] : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    for (auto& [pid, watcher] : m_watchers)
        watcher->stop();
    watchers.swap(m_watchers);
}

void AccessibilityWatcherManager::restartAll() {
    QList<int32_t> pids;
    {
        QMutexLocker lock(&m_lock);
        for (const auto& entry : m_watchers)
            pids.append(entry.first);
    }
    for (int32_t pid : pids) {
        std::shared_ptr<AccessibilityWatcher> watcher;
        {
            QMutexLocker lock(&m_lock);
            auto it = m_watchers.find(pid);
            if (it == m_watchers.end()) continue;
            watcher = it->second;
        }
        watcher->stop();
        if (watcher->start()) continue;
        QMutexLocker lock(&m_lock);
        // Unless the pid was meanwhile stopped and watched anew: that watcher stays.
        auto it = m_watchers.find(pid);
        if (it == m_watchers.end() || it->second != watcher) continue;
        m_watchers.erase(it);
        if (auto subscription = m_subscriptions.find(pid); subscription != m_subscriptions.end()) {
            disconnect(subscription->second);
            m_subscriptions.erase(subscription);
        }
        watcher->stop();
    }
}

} // namespace paneforge
