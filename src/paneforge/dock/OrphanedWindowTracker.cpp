/*
 * Keeps a list of minimized windows with preview pictures and restores one on request. Dock or
 * window-server events, delayed captures and restores all lead to rebuild(), which runs on
 * m_queue, ties the minimized items to window ids, asks for missing pictures and publishes the
 * list if it differs from the current one. The preview cache and the bookkeeping sets are used
 * only on that queue and carry no lock; the active flag, the current list, the restore targets and
 * the capture settings each have a mutex. Nothing is listed before start(), since rebuild()
 * returns at once while inactive.
 */
#include "paneforge/dock/OrphanedWindowTracker.h"

#include "paneforge/Logger.h"
#include "paneforge/dock/DockAXObserver.h"
#include "platform/Platform.h"

#include <algorithm>
#include <chrono>

namespace paneforge {

namespace {

using namespace std::chrono_literals;

// Both delays count from start(), not from each other: one extra rebuild after 2 seconds and one
// after 8.
constexpr std::chrono::milliseconds startupRebuildDelays[] = {2000ms, 8000ms};
constexpr std::chrono::milliseconds captureDelays[] = {600ms, 1000ms, 3000ms};

} // namespace

OrphanedWindowTracker::OrphanedWindowTracker(platform::Platform& platform, DockAXObserver& dockObserver,
                                             QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_dockObserver(dockObserver)
    , m_screenshotService(platform, false, WindowCaptureQuality::nominal, 1)
    , m_queue(QStringLiteral("com.paneforge.dockMinimized"), platform.scheduler()) {}

OrphanedWindowTracker::~OrphanedWindowTracker() {
    stop();
}

// The screenshot service doubles as the store of the settings, so the lock guards its fields
// against captureDue(), which copies the service on the queue.
WindowCaptureQuality OrphanedWindowTracker::previewCaptureQuality() const {
    QMutexLocker lock(&m_settingsLock);
    return m_screenshotService.captureQuality;
}

void OrphanedWindowTracker::setPreviewCaptureQuality(WindowCaptureQuality quality) {
    QMutexLocker lock(&m_settingsLock);
    m_screenshotService.captureQuality = quality;
}

int OrphanedWindowTracker::previewResolutionScale() const {
    QMutexLocker lock(&m_settingsLock);
    return m_screenshotService.downsampleFactor;
}

// A new scale reaches captures that start afterwards; pictures already in the cache stay as they
// were taken.
void OrphanedWindowTracker::setPreviewResolutionScale(int scale) {
    QMutexLocker lock(&m_settingsLock);
    m_screenshotService.downsampleFactor = scale;
}

// Returns a copy made under the lock, so a caller can walk it while the queue sends a new list.
QList<DockMinimizedWindow> OrphanedWindowTracker::windows() const {
    QMutexLocker lock(&m_currentLock);
    return m_current;
}

bool OrphanedWindowTracker::isActive() const {
    QMutexLocker lock(&m_activeLock);
    return m_isActive;
}

// Asked in start() to choose which events to observe, and again in each rebuild to choose where
// the items come from.
bool OrphanedWindowTracker::usesDockTiles() const {
    return m_platform.systemDock().isAvailable();
}

void OrphanedWindowTracker::start() {
    {
        QMutexLocker lock(&m_activeLock);
        // Check and set share one lock, so of two calls only the first goes on to subscribe.
        if (m_isActive) return;
        m_isActive = true;
    }
    Logger::info(QStringLiteral("Starting native-dock minimized window tracking"));
    if (usesDockTiles()) {
        m_dockObserver.subscribe(
            this, [this] { requestRebuild(); }, nullptr);
    } else {
        platform::WindowServer& server = m_platform.windowServer();
        m_windowObservations = {
            connect(&server, &platform::WindowServer::windowChanged, this,
                    [this](const platform::WindowInfo&, platform::WindowChanges changes) {
                        // Other changes of a window cannot alter this list, so they cause no scan.
                        if (changes & (platform::WindowChange::minimized | platform::WindowChange::title))
                            requestRebuild();
                    }),
            connect(&server, &platform::WindowServer::windowCreated, this,
                    [this](const platform::WindowInfo& window) {
                        if (window.isMinimized) requestRebuild();
                    }),
            connect(&server, &platform::WindowServer::windowDestroyed, this, [this] { requestRebuild(); }),
        };
    }
    requestRebuild();
    // These blocks are not withdrawn by stop(), so they check the flag when they fire.
    for (const auto delay : startupRebuildDelays)
        m_queue.asyncAfter(delay, [this] {
            if (isActive()) rebuild();
        });
}

// The flag goes off first, so that rebuilds and captures still waiting on the queue find the
// tracker inactive and return.
void OrphanedWindowTracker::stop() {
    {
        QMutexLocker lock(&m_activeLock);
        if (!m_isActive) return;
        m_isActive = false;
    }
    Logger::info(QStringLiteral("Stopping native-dock minimized window tracking"));
    for (const auto& connection : std::as_const(m_windowObservations))
        disconnect(connection);
    m_windowObservations.clear();
    m_dockObserver.unsubscribe(this);
    {
        QMutexLocker lock(&m_elementsLock);
        m_itemElements.clear();
    }
    // The bookkeeping belongs to the queue, so it is cleared there and not on the caller's thread.
    m_queue.async([this] { resetState(); });
    // Sent directly, because publish() drops everything while the tracker is inactive.
    if (!windows().isEmpty()) send({});
}

// The counter is reset together with the order map, so a later start() can number from 0 without
// clashing with an older entry.
void OrphanedWindowTracker::resetState() {
    m_previewCache.clear();
    m_scheduledCaptures.clear();
    m_captureFailed.clear();
    m_suppressedIDs.clear();
    m_firstSeenOrder.clear();
    m_seenCounter = 0;
    m_rebuildScheduled = false;
}

// Folds a burst of requests into one rebuild. If three requests are queued, the first sets the
// flag and puts the rebuild behind the other two, which then see the flag and return. The flag is
// cleared just before the rebuild, so a request that runs later gets a rebuild of its own.
void OrphanedWindowTracker::requestRebuild() {
    m_queue.async([this] {
        if (!isActive() || m_rebuildScheduled) return;
        m_rebuildScheduled = true;
        m_queue.async([this] {
            m_rebuildScheduled = false;
            rebuild();
        });
    });
}

// A tile without a title gets an empty one, which windowsByTitle() leaves out, so such a tile
// finds no match in rebuild().
QList<OrphanedWindowTracker::DockItem> OrphanedWindowTracker::scanDock() const {
    QList<DockItem> items;
    for (const AXUIElement& tile : m_dockObserver.dockTilesWithSubrole(QStringLiteral("AXMinimizedWindowDockItem")))
        items.append({tile, DockAXObserver::stringAttribute(tile, QStringLiteral("AXTitle")).value_or(QString()),
                      std::nullopt, 0});
    return items;
}

// These items carry their window id and pid from the start, so rebuild() needs no title lookup for
// them.
QList<OrphanedWindowTracker::DockItem> OrphanedWindowTracker::minimizedWindows() const {
    QList<DockItem> items;
    const QList<platform::WindowInfo> windows = m_platform.windowServer().windows();
    // Back to front: the window minimized first has usually sunk furthest.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (!it->isMinimized || it->isDesktopElement || it->ownerPid <= 0 || excluded(it->ownerPid)) continue;
        items.append({std::nullopt, it->title.value_or(QString()), it->id, it->ownerPid});
    }
    return items;
}

// Windows that share a title stay in the server's order, and rebuild() hands them out in that
// order.
QHash<QString, QList<OrphanedWindowTracker::WindowRef>> OrphanedWindowTracker::windowsByTitle() const {
    QHash<QString, QList<WindowRef>> byTitle;
    for (const platform::WindowInfo& window : m_platform.windowServer().windows()) {
        if (window.isDesktopElement || !window.title || window.title->isEmpty() || window.id == 0 ||
            window.ownerPid <= 0 || excluded(window.ownerPid))
            continue;
        byTitle[*window.title].append({window.id, window.ownerPid});
    }
    return byTitle;
}

// The numbers only grow while tracking runs, so a window that left the list and comes back is
// placed after those that stayed.
int OrphanedWindowTracker::assignFirstSeenOrder(platform::WindowId window) {
    const int order = m_seenCounter;
    m_firstSeenOrder.insert(window, order);
    m_seenCounter = order + 1;
    return order;
}

// Runs on the queue. Each item is tied to at most one window and gets its order number and cached
// picture. It is listed when it has a picture, when capturing was given up, or when there is no
// Dock. State kept for windows not matched in this pass is dropped near the end.
void OrphanedWindowTracker::rebuild() {
    if (!isActive()) return;
    const bool dockTiles = usesDockTiles();
    const QList<DockItem> items = dockTiles ? scanDock() : minimizedWindows();
    // With nothing minimized the per-window state goes at once, but m_seenCounter keeps its value.
    if (items.isEmpty()) {
        m_previewCache.clear();
        m_scheduledCaptures.clear();
        m_captureFailed.clear();
        m_suppressedIDs.clear();
        m_firstSeenOrder.clear();
        {
            QMutexLocker lock(&m_elementsLock);
            m_itemElements.clear();
        }
        publish({});
        return;
    }

    const auto byTitle = dockTiles ? windowsByTitle() : QHash<QString, QList<WindowRef>>();
    QSet<platform::WindowId> claimed;
    QList<std::pair<DockMinimizedWindow, int>> entries;
    QHash<QString, RestoreTarget> elements;
    for (const DockItem& item : items) {
        std::optional<WindowRef> match;
        if (item.window) {
            if (!claimed.contains(*item.window)) match = WindowRef{*item.window, item.pid};
        } else if (const auto candidates = byTitle.constFind(item.title); candidates != byTitle.cend()) {
            // Two tiles with the same title and candidates 12 and 15 get 12 and then 15, since 12
            // is claimed by the time the second tile looks. A third such tile finds no candidate
            // and is skipped.
            for (const WindowRef& candidate : *candidates) {
                if (!claimed.contains(candidate.first)) {
                    match = candidate;
                    break;
                }
            }
        }
        if (!match) continue;
        const auto [windowID, pid] = *match;
        claimed.insert(windowID);
        const auto seen = m_firstSeenOrder.constFind(windowID);
        const int order = seen != m_firstSeenOrder.cend() ? *seen : assignFirstSeenOrder(windowID);
        const std::optional<QImage> cached = m_previewCache.take(windowID);
        const bool hasPreview = cached.has_value();
        // A picture dropped for the cache's bound is not taken again: the window is listed without one.
        const bool captureFailed = m_captureFailed.contains(windowID) || m_previewCache.wasDropped(windowID);
        // With a Dock the window stays out of the list for now; captureDue() rebuilds once it has
        // stored a picture or given up.
        if (!hasPreview && !captureFailed) scheduleCapture(windowID, 0);
        // Without a Dock the window has no pixels while minimized: it is listed without waiting.
        if (hasPreview || captureFailed || !dockTiles) {
            const QString id = QStringLiteral("win:") + QString::number(windowID);
            DockMinimizedWindow window{id, windowID, pid, item.title, std::nullopt};
            if (hasPreview) window.preview = *cached;
            entries.append({std::move(window), order});
            elements.insert(id, {item.element, windowID, pid});
        }
    }
    // Each window has its own order number, so there are no ties and the order is the same in
    // every pass.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    QSet<QString> listed;
    for (const auto& entry : std::as_const(entries))
        listed.insert(entry.first.id);
    // A suppression lasts while its window would otherwise be listed. Once a pass no longer lists
    // the window the id is forgotten, so minimizing it again later shows it again.
    m_suppressedIDs.intersect(listed);
    QList<DockMinimizedWindow> visible;
    for (const auto& entry : std::as_const(entries))
        if (!m_suppressedIDs.contains(entry.first.id)) visible.append(entry.first);

    // Pruned by claimed and not by listed, because claimed also holds the windows still waiting
    // for a picture. Their pending captures and order numbers must survive this pass.
    m_previewCache.keepOnly(claimed);
    for (auto it = m_scheduledCaptures.begin(); it != m_scheduledCaptures.end();)
        it = claimed.contains(*it) ? std::next(it) : m_scheduledCaptures.erase(it);
    for (auto it = m_captureFailed.begin(); it != m_captureFailed.end();)
        it = claimed.contains(*it) ? std::next(it) : m_captureFailed.erase(it);
    for (auto it = m_firstSeenOrder.begin(); it != m_firstSeenOrder.end();)
        it = claimed.contains(it.key()) ? std::next(it) : m_firstSeenOrder.erase(it);

    // A suppressed window loses its restore target as well, so once this map is in place a further
    // restore() of its id does nothing.
    for (const QString& id : std::as_const(m_suppressedIDs))
        elements.remove(id);
    {
        // Stored before the list is published, so a receiver that calls restore() straight away
        // finds the target.
        QMutexLocker lock(&m_elementsLock);
        m_itemElements = std::move(elements);
    }
    publish(visible);
}

// The set holds the windows with a capture pending, so rebuilds that happen during the delay do
// not schedule a second one.
void OrphanedWindowTracker::scheduleCapture(platform::WindowId window, int attempt) {
    if (m_scheduledCaptures.contains(window)) return;
    m_scheduledCaptures.insert(window);
    const auto delay = captureDelays[std::clamp(attempt, 0, 2)];
    m_queue.asyncAfter(delay, [this, window, attempt] { captureDue(window, attempt); });
}

void OrphanedWindowTracker::captureDue(platform::WindowId window, int attempt) {
    if (!isActive()) return;
    // Taken out before the capture, because scheduleCapture() ignores a window still in the set
    // and the retry below would be lost.
    m_scheduledCaptures.remove(window);
    if (m_previewCache.contains(window)) return;
    // The service is copied under the lock and the capture runs on the copy, so a slow capture
    // does not hold up the setters.
    ScreenshotService service = [this] {
        QMutexLocker lock(&m_settingsLock);
        return m_screenshotService;
    }();
    const auto image = service.captureWindow(window);
    if (!image) {
        if (attempt < 2) {
            scheduleCapture(window, attempt + 1);
        } else {
            // The third attempt failed as well. The mark makes rebuild() list the window without a
            // picture and schedule nothing more; it goes when the window is no longer matched.
            m_captureFailed.insert(window);
            rebuild();
        }
        return;
    }
    m_previewCache.insert(window, image.value());
    rebuild();
}

// stop() may come from another thread while a rebuild runs, so the flag is read again. Equality
// ignores pixels, so only a changed id, title, order, count or presence of a picture leads to a
// signal.
void OrphanedWindowTracker::publish(const QList<DockMinimizedWindow>& windows) {
    if (!isActive()) return;
    if (windows == this->windows()) return;
    Logger::debug(QStringLiteral("Dock minimized windows updated"),
                  QStringLiteral("count=") + QString::number(windows.size()));
    send(windows);
}

// The lock is released before the signal, so a directly connected receiver can call windows()
// without a deadlock.
void OrphanedWindowTracker::send(const QList<DockMinimizedWindow>& windows) {
    {
        QMutexLocker lock(&m_currentLock);
        m_current = windows;
    }
    Q_EMIT windowsChanged(windows);
}

void OrphanedWindowTracker::restore(const QString& id) {
    // The pid may have been excluded since the last rebuild, so it is checked again here.
    for (const DockMinimizedWindow& window : windows())
        if (window.id == id && excluded(window.ownerPID)) return;
    // Copied out of the map, so the queued block keeps its target even if a rebuild replaces the
    // map first.
    std::optional<RestoreTarget> target;
    {
        QMutexLocker lock(&m_elementsLock);
        if (const auto found = m_itemElements.constFind(id); found != m_itemElements.cend()) target = *found;
    }
    if (!target) return;
    m_queue.async([this, id, target = *target] {
        try {
            if (target.tile) {
                target.tile->performAction(QStringLiteral("AXPress"));
            } else {
                const auto application = AXUIElement::application(m_platform.accessibility(), target.pid);
                // An application that gives no window list is treated as one without windows.
                for (const AXUIElement& window : application.windows().value_or(QList<AXUIElement>())) {
                    if (window.windowID() == target.window) {
                        window.setAttribute(QStringLiteral("AXMinimized"), false);
                        break;
                    }
                }
            }
        } catch (const AccessibilityError&) {
            // A tile or window that is gone, or an application that did not answer.
        }
        if (!isActive()) return;
        // Recorded before the rebuild, which would otherwise list the window again while the Dock
        // or the server still reports it as minimized.
        m_suppressedIDs.insert(id);
        rebuild();
    });
}

} // namespace paneforge
