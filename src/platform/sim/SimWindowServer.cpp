#include "platform/sim/SimWindowServer.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace platform::sim {

namespace {
WindowChanges differences(const WindowInfo& before, const WindowInfo& after) {
    WindowChanges changes;
    if (before.title != after.title) changes |= WindowChange::title;
    if (before.frame != after.frame) changes |= WindowChange::frame;
    if (before.level != after.level) changes |= WindowChange::level;
    if (before.alpha != after.alpha) changes |= WindowChange::alpha;
    if (before.isOnScreen != after.isOnScreen) changes |= WindowChange::onScreen;
    if (before.isMinimized != after.isMinimized) changes |= WindowChange::minimized;
    if (before.isFullScreen != after.isFullScreen) changes |= WindowChange::fullScreen;
    if (before.space != after.space || before.isOnAllSpaces != after.isOnAllSpaces) changes |= WindowChange::space;
    if (before.ownerPid != after.ownerPid) changes |= WindowChange::owner;
    return changes;
}
} // namespace

QList<WindowInfo> SimWindowServer::windows() const {
    QMutexLocker locker(&m_lock);
    return m_windows;
}

QList<WindowId> SimWindowServer::windowIds() const {
    QMutexLocker locker(&m_lock);
    QList<WindowId> ids;
    ids.reserve(m_windows.size());
    for (const WindowInfo& window : m_windows)
        ids.append(window.id);
    return ids;
}

std::optional<WindowInfo> SimWindowServer::window(WindowId id) const {
    QMutexLocker locker(&m_lock);
    for (const WindowInfo& window : m_windows)
        if (window.id == id) return window;
    return std::nullopt;
}

std::optional<int32_t> SimWindowServer::level(WindowId id) const {
    if (auto found = window(id)) return found->level;
    return std::nullopt;
}

std::optional<pid_t> SimWindowServer::ownerPid(WindowId id) const {
    if (auto found = window(id)) return found->ownerPid;
    return std::nullopt;
}

std::optional<QString> SimWindowServer::title(WindowId id) const {
    if (auto found = window(id)) return found->title;
    return std::nullopt;
}

std::optional<bool> SimWindowServer::isOrderedIn(WindowId id) const {
    if (auto found = window(id)) return !found->isMinimized;
    return std::nullopt;
}

std::optional<WindowId> SimWindowServer::probeLatestWindowId() const {
    QMutexLocker locker(&m_lock);
    return m_nextId++;
}

std::optional<QRectF> SimWindowServer::nativeDockFrame() const {
    QMutexLocker locker(&m_lock);
    return m_dockFrame;
}

WindowId SimWindowServer::addWindow(WindowInfo window) {
    {
        QMutexLocker locker(&m_lock);
        if (window.id == 0) {
            window.id = m_nextId++;
        } else {
            const bool taken = std::any_of(m_windows.cbegin(), m_windows.cend(),
                                           [&](const WindowInfo& other) { return other.id == window.id; });
            if (taken) return 0;
            m_nextId = std::max(m_nextId, window.id + 1);
        }
        m_windows.prepend(window);
    }
    announce([this, window] {
        Q_EMIT windowCreated(window);
        Q_EMIT windowOrderChanged();
    });
    return window.id;
}

bool SimWindowServer::changeWindow(WindowId id, const std::function<void(WindowInfo&)>& change) {
    WindowInfo after;
    WindowChanges changes;
    {
        QMutexLocker locker(&m_lock);
        auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const WindowInfo& w) { return w.id == id; });
        if (it == m_windows.end()) return false;
        after = *it;
        change(after);
        after.id = id;
        changes = differences(*it, after);
        *it = after;
    }
    if (changes) announce([this, after, changes] { Q_EMIT windowChanged(after, changes); });
    return true;
}

bool SimWindowServer::setTitle(WindowId id, const std::optional<QString>& title) {
    return changeWindow(id, [&](WindowInfo& w) { w.title = title; });
}

bool SimWindowServer::setFrame(WindowId id, const QRectF& frame) {
    return changeWindow(id, [&](WindowInfo& w) { w.frame = frame; });
}

bool SimWindowServer::setMinimized(WindowId id, bool minimized) {
    return changeWindow(id, [&](WindowInfo& w) {
        w.isMinimized = minimized;
        w.isOnScreen = !minimized;
    });
}

bool SimWindowServer::setSpace(WindowId id, std::optional<SpaceId> space) {
    return changeWindow(id, [&](WindowInfo& w) {
        w.space = space;
        w.isOnAllSpaces = false;
    });
}

bool SimWindowServer::raiseWindow(WindowId id) {
    {
        QMutexLocker locker(&m_lock);
        auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const WindowInfo& w) { return w.id == id; });
        if (it == m_windows.end()) return false;
        if (it == m_windows.begin()) return true;
        WindowInfo window = *it;
        m_windows.erase(it);
        m_windows.prepend(window);
    }
    announce([this] { Q_EMIT windowOrderChanged(); });
    return true;
}

bool SimWindowServer::removeWindow(WindowId id) {
    {
        QMutexLocker locker(&m_lock);
        const auto removed = m_windows.removeIf([&](const WindowInfo& w) { return w.id == id; });
        if (removed == 0) return false;
    }
    announce([this, id] {
        Q_EMIT windowDestroyed(id);
        Q_EMIT windowOrderChanged();
    });
    return true;
}

int SimWindowServer::removeWindowsOf(pid_t pid) {
    QList<WindowId> gone;
    {
        QMutexLocker locker(&m_lock);
        for (const WindowInfo& window : m_windows)
            if (window.ownerPid == pid) gone.append(window.id);
        m_windows.removeIf([&](const WindowInfo& w) { return w.ownerPid == pid; });
    }
    if (!gone.isEmpty()) {
        announce([this, gone] {
            for (WindowId id : gone)
                Q_EMIT windowDestroyed(id);
            Q_EMIT windowOrderChanged();
        });
    }
    return int(gone.size());
}

void SimWindowServer::setNativeDockFrame(std::optional<QRectF> frame) {
    QMutexLocker locker(&m_lock);
    m_dockFrame = frame;
}

void SimWindowServer::announce(std::function<void()> emitter) {
    // Signals go out on the main thread, as the real server's do; a change made elsewhere (a sim
    // action on a serial queue) is announced once the main loop runs.
    if (QThread::currentThread() == thread()) {
        emitter();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

} // namespace platform::sim
