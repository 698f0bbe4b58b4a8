/*
 * Reports minimized windows from one of two sources, chosen in start: new elements announced by
 * the Dock observer, or window changes from the window server when there is no Dock. Both hand
 * their work to a serial queue, which emits windowMinimized only while the tracker is still
 * active. The active flag has a mutex because it is set by start and stop and read on the queue.
 */
#include "paneforge/dock/MinimizeTransitionTracker.h"

#include "paneforge/AXUIElement.h"
#include "paneforge/Logger.h"
#include "paneforge/dock/DockAXObserver.h"
#include "platform/Platform.h"

namespace paneforge {

MinimizeTransitionTracker::MinimizeTransitionTracker(platform::Platform& platform, DockAXObserver& dockObserver,
                                                     QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_dockObserver(dockObserver)
    , m_queue(QStringLiteral("com.paneforge.minimizeTransitions"), platform.scheduler()) {}

MinimizeTransitionTracker::~MinimizeTransitionTracker() {
    stop();
}

bool MinimizeTransitionTracker::isActive() const {
    QMutexLocker lock(&m_activeLock);
    return m_isActive;
}

void MinimizeTransitionTracker::start() {
    {
        QMutexLocker lock(&m_activeLock);
        if (m_isActive) return;
        m_isActive = true;
    }
    Logger::info(QStringLiteral("Starting minimize transition tracking"));
    if (!m_platform.systemDock().isAvailable()) {
        // No Dock to make tiles: the window server says when a window is iconified.
        m_windowObservation = connect(&m_platform.windowServer(), &platform::WindowServer::windowChanged, this,
                                      [this](const platform::WindowInfo& window, platform::WindowChanges changes) {
                                          // The change must concern the minimized state and the
                                          // window must now be minimized; a window being restored
                                          // passes the first test but not the second.
                                          if (!(changes & platform::WindowChange::minimized) || !window.isMinimized)
                                              return;
                                          const auto title = window.title.value_or(QString());
                                          const quint32 id = window.id;
                                          m_queue.async([this, title, id] {
                                              // Checked again here, since stop may have run after
                                              // the change was queued.
                                              if (isActive()) Q_EMIT windowMinimized(title, id);
                                          });
                                      });
        return;
    }
    m_dockObserver.subscribe(this, nullptr, [this](const AXUIElement& element) { handleCreatedElement(element); });
}

void MinimizeTransitionTracker::stop() {
    {
        QMutexLocker lock(&m_activeLock);
        if (!m_isActive) return;
        m_isActive = false;
    }
    Logger::info(QStringLiteral("Stopping minimize transition tracking"));
    disconnect(m_windowObservation);
    m_dockObserver.unsubscribe(this);
}

// Main thread: only hands the element to the queue.
void MinimizeTransitionTracker::handleCreatedElement(const AXUIElement& element) {
    // The element is copied into the task, which outlives the reference passed in; mutable lets
    // the task set the timeout on its copy.
    m_queue.async([this, element = AXUIElement(element)]() mutable {
        if (!isActive()) return;
        // Set before the first read, so that it applies to both reads below and a slow Dock does
        // not hold up the queue for long.
        element.setMessagingTimeout(0.25f);
        // An element whose subrole cannot be read gives none, which also differs from the text and
        // ends here.
        if (DockAXObserver::stringAttribute(element, QStringLiteral("AXSubrole")) !=
            QLatin1String("AXMinimizedWindowDockItem"))
            return;
        const auto title = DockAXObserver::stringAttribute(element, QStringLiteral("AXTitle"));
        if (!title) return;
        Q_EMIT windowMinimized(*title, 0);
    });
}

} // namespace paneforge
