#pragma once

#include "paneforge/AccessibilityEvent.h"
#include "platform/Accessibility.h"
#include "platform/SerialQueue.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace platform {
class AccessibilityObserver;
class Scheduler;
} // namespace platform

namespace paneforge {

// Watches one application's Accessibility notifications and reports them as AccessibilityEvents,
// one per (notification name) burst: notifications closer than 0.1 s apart give one event with the
// element of the last. Events are sent on the work queue's thread.
class AccessibilityWatcher : public QObject {
    Q_OBJECT
public:
    // The serial queue "com.paneforge.axObserverWork" with its pending deliveries (touched only there).
    class WorkQueue {
    public:
        // Never ends on its own thread: a last reference dropped by queued work is released elsewhere.
        static std::shared_ptr<WorkQueue> create(platform::Scheduler& scheduler);
        platform::SerialQueue& queue() { return m_queue; }

    private:
        friend class AccessibilityWatcher;
        explicit WorkQueue(platform::Scheduler& scheduler);
        platform::SerialQueue m_queue;
        QHash<QString, quint64> m_pending; // key "<pid>-<name>" -> generation of the scheduled delivery
        quint64 m_nextGeneration = 1;
    };

    static const QStringList& watchedNotifications();
    static const QStringList& requiredNotifications();
    static constexpr std::chrono::milliseconds debounceInterval{100};

    // Attaches at once; nothing when the application cannot be watched.
    static std::shared_ptr<AccessibilityWatcher> create(platform::Accessibility& accessibility, int32_t pid,
                                                        std::shared_ptr<WorkQueue> workQueue);
    ~AccessibilityWatcher() override; // stops

    int32_t targetPID() const { return m_targetPID; }
    const platform::AccessibilityElement& appElement() const { return m_appElement; }
    bool isAttached() const;

    bool start();
    void stop();
    bool restart();

Q_SIGNALS:
    // On the work queue's thread.
    void eventOccurred(const paneforge::AccessibilityEvent& event);

private:
    AccessibilityWatcher(platform::Accessibility& accessibility, int32_t pid, std::shared_ptr<WorkQueue> workQueue);
    void notificationArrived(const platform::AccessibilityElement& element, const QString& notification);

    platform::Accessibility& m_accessibility;
    const int32_t m_targetPID;
    const platform::AccessibilityElement m_appElement;
    std::shared_ptr<WorkQueue> m_work;
    std::weak_ptr<AccessibilityWatcher> m_self;
    mutable QMutex m_lock; // the observer
    std::unique_ptr<platform::AccessibilityObserver> m_observer;
};

} // namespace paneforge
