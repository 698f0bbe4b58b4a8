#pragma once

#include "paneforge/AccessibilityEvent.h"
#include "paneforge/AccessibilityWatcher.h"

#include <QHash>
#include <QMutex>
#include <QObject>

#include <cstdint>
#include <map>
#include <memory>

namespace platform {
class Accessibility;
class Scheduler;
} // namespace platform

namespace paneforge {

// One Accessibility watcher per watched pid, their events merged into one stream of (pid, event).
// Every operation may be called from any thread; events arrive on the work queue's thread.
class AccessibilityWatcherManager : public QObject {
    Q_OBJECT
public:
    AccessibilityWatcherManager(platform::Accessibility& accessibility, platform::Scheduler& scheduler);
    ~AccessibilityWatcherManager() override;

    bool watch(int32_t pid);
    bool isWatching(int32_t pid) const;
    void stopWatching(int32_t pid);
    void stopAll();
    void restartAll();

    // The queue the watchers' events arrive on; also for stand-alone watchers.
    const std::shared_ptr<AccessibilityWatcher::WorkQueue>& workQueue() const { return m_work; }

Q_SIGNALS:
    void eventOccurred(int32_t pid, const paneforge::AccessibilityEvent& event);

private:
    platform::Accessibility& m_accessibility;
    std::shared_ptr<AccessibilityWatcher::WorkQueue> m_work;
    mutable QMutex m_lock; // watchers and subscriptions
    std::map<int32_t, std::shared_ptr<AccessibilityWatcher>> m_watchers;
    std::map<int32_t, QMetaObject::Connection> m_subscriptions;
};

} // namespace paneforge
