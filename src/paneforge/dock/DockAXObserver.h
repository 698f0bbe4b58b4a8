#pragma once

#include "paneforge/AXUIElement.h"
#include "platform/SerialQueue.h"

#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class AccessibilityObserver;
class Platform;
} // namespace platform

namespace paneforge {

// The one Accessibility observer on the system Dock's process: its "AXCreated" and
// "AXUIElementDestroyed" notifications fan out to the subscribers, and a relaunched Dock is bound
// again (every subscriber's onChange then runs). It is bound exactly while someone is subscribed.
//
// subscribe, unsubscribe and the callbacks belong to the main thread. Binding talks to the Dock and
// may wait for it, so it runs on a queue of its own: a Dock that stops answering never holds up the
// main thread. dockListElement and stringAttribute may be called from any thread.
class DockAXObserver {
public:
    struct Subscriber {
        std::function<void()> onChange;
        std::function<void(const AXUIElement& created)> onCreated;
    };

    explicit DockAXObserver(platform::Platform& platform);
    ~DockAXObserver();
    DockAXObserver(const DockAXObserver&) = delete;
    DockAXObserver& operator=(const DockAXObserver&) = delete;

    // Stores or replaces the owner's entry; the first subscriber binds the observer.
    void subscribe(const void* owner, std::function<void()> onChange,
                   std::function<void(const AXUIElement& created)> onCreated);
    // The last subscriber leaving unbinds it; an owner without entry changes nothing.
    void unsubscribe(const void* owner);

    // The Dock application's first child whose role is "AXList": its tile list.
    std::optional<AXUIElement> dockListElement() const;
    // The tiles of that list with the given "AXSubrole"; none when the Dock or its list is missing
    // or did not answer.
    QList<AXUIElement> dockTilesWithSubrole(const QString& subrole) const;
    int32_t currentDockPID() const;
    // None on any error, also when the Dock did not answer, and for a value that is no text.
    static std::optional<QString> stringAttribute(const AXUIElement& element, const QString& attribute);

    // The pid the observer is bound to; 0 while unbound.
    int32_t boundPID() const { return m_boundPID.load(); }
    int subscriberCount() const { return int(m_subscribers.size()); }

private:
    void bind();
    void unbind();
    void handleNotification(const platform::AccessibilityElement& element, const QString& notification);
    void runningApplicationsChanged();
    void rebindIfNeeded();
    void notifyChanged();

    platform::Platform& m_platform;
    QList<std::pair<const void*, Subscriber>> m_subscribers; // main thread
    QMetaObject::Connection m_runningAppsObservation;        // main thread; present while subscribed
    std::atomic<bool> m_active{false};                       // mirrors the observation for the queue
    mutable QMutex m_pidLock;
    int32_t m_pid = 0; // the Dock pid found by the last bind; guarded by m_pidLock

    // On m_queue.
    std::unique_ptr<platform::AccessibilityObserver> m_observer;
    std::optional<AXUIElement> m_dockApp;
    std::atomic<int32_t> m_boundPID{0};
    int m_rebindRetriesRemaining = 0;

    QObject m_context;             // main thread: receives the notifications and the onChange hops
    platform::SerialQueue m_queue; // last: it finishes its work before the rest goes
};

} // namespace paneforge
