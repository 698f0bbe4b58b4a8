/*
 * Keeps a scripted set of windows that any thread may read or change. Stacking order, windows by
 * id and windows by owner are three views of the same set, and each change updates them together
 * under m_lock. Stored window frames are device pixels and are converted to logical ones on the
 * way out, in queries and signals alike. A change is made under the lock and announced after it is
 * released, because receivers may call straight back into the server and the mutex is not
 * recursive.
 */
#include "platform/sim/SimWindowServer.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace platform::sim {

WindowInfo SimWindowServer::told(WindowInfo window) const {
    window.frame = m_displays.devicePixels().toLogical(window.frame);
    return window;
}

QList<WindowInfo> SimWindowServer::windows() const {
    // Fetched once, so that all frames in one answer are converted with the same ratios.
    const DevicePixels pixels = m_displays.devicePixels();
    QMutexLocker locker(&m_lock);
    QList<WindowInfo> windows;
    windows.reserve(m_order.size());
    for (WindowId id : m_order) {
        windows.append(m_byId.value(id));
        windows.last().frame = pixels.toLogical(windows.last().frame);
    }
    return windows;
}

QList<WindowId> SimWindowServer::windowIds() const {
    QMutexLocker locker(&m_lock);
    return m_order;
}

QList<WindowInfo> SimWindowServer::windowsOf(pid_t pid) const {
    QMutexLocker locker(&m_lock);
    QList<WindowInfo> windows;
    for (WindowId id : m_byOwner.value(pid))
        windows.append(told(m_byId.value(id)));
    return windows;
}

std::optional<WindowInfo> SimWindowServer::window(WindowId id) const {
    QMutexLocker locker(&m_lock);
    const auto found = m_byId.constFind(id);
    if (found == m_byId.constEnd()) return std::nullopt;
    return told(*found);
}

std::optional<int32_t> SimWindowServer::level(WindowId id) const {
    if (auto found = window(id)) return found->level;
    return std::nullopt;
}

std::optional<pid_t> SimWindowServer::ownerPid(WindowId id) const {
    // Looked up before the hook runs, so the answer is the state from before whatever the hook
    // changes, even if it removes this window.
    const std::optional<WindowInfo> found = window(id);
    std::function<void(WindowId)> hook;
    {
        QMutexLocker locker(&m_lock);
        hook = m_afterOwnerLookup;
    }
    // Called on a copy and without the lock, so the hook can itself add or change windows without
    // a deadlock.
    if (hook) hook(id);
    if (found) return found->ownerPid;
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

void SimWindowServer::setAfterOwnerLookup(std::function<void(WindowId)> hook) {
    QMutexLocker locker(&m_lock);
    m_afterOwnerLookup = std::move(hook);
}

WindowId SimWindowServer::addWindow(WindowInfo window) {
    {
        QMutexLocker locker(&m_lock);
        if (window.id == 0) {
            window.id = m_nextId++;
        } else {
            if (m_byId.contains(window.id)) return 0;
            // Keeps later automatic ids clear of the chosen one: after a window with id 500 the
            // next is 501, while id 50 leaves the counter at 100.
            m_nextId = std::max(m_nextId, window.id + 1);
        }
        m_order.prepend(window.id);
        m_byId.insert(window.id, window);
        m_byOwner[window.ownerPid].prepend(window.id);
    }
    // Creation is told before the new order, so receivers know the window by the time they see it
    // in the stack.
    announce([this, window] {
        Q_EMIT windowCreated(told(window));
        Q_EMIT windowOrderChanged();
    });
    return window.id;
}

// The callback runs on a copy while m_lock is held, so it must not call back into this server. A
// change that alters nothing still returns true but sends no signal.
bool SimWindowServer::changeWindow(WindowId id, const std::function<void(WindowInfo&)>& change) {
    WindowInfo after;
    WindowChanges changes;
    {
        QMutexLocker locker(&m_lock);
        const auto it = m_byId.find(id);
        if (it == m_byId.end()) return false;
        after = *it;
        change(after);
        // The id is the key in all the lists, so one overwritten by the callback is put back.
        after.id = id;
        // Compared while the stored entry still holds the old values; it is replaced only at the
        // end of the block.
        changes = windowChanges(*it, after);
        if (after.ownerPid != it->ownerPid) {
            forgetOwner(*it);
            // Its place among the new owner's windows follows the stacking order.
            QList<WindowId>& own = m_byOwner[after.ownerPid];
            own.clear();
            // The stored entry still names the old owner here, hence the separate test for id.
            // With the stack 103, 102, 101 and 102 joining the owner of the other two, the list
            // becomes 103, 102, 101; simply prepending would put 102 first.
            for (WindowId other : std::as_const(m_order))
                if (other == id || m_byId.value(other).ownerPid == after.ownerPid) own.append(other);
        }
        *it = after;
    }
    if (changes) announce([this, after, changes] { Q_EMIT windowChanged(told(after), changes); });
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
        // Giving a window a space, or none, ends its being on all spaces, so the two fields do not
        // contradict each other.
        w.isOnAllSpaces = false;
    });
}

bool SimWindowServer::raiseWindow(WindowId id) {
    {
        QMutexLocker locker(&m_lock);
        if (!m_byId.contains(id)) return false;
        // Already in front: this counts as success but sends no signal. The stack cannot be empty
        // here, as the id is known.
        if (m_order.first() == id) return true;
        m_order.removeOne(id);
        m_order.prepend(id);
        // The owner's list has to move along with the stack, or windowsOf() would no longer be
        // front to back.
        QList<WindowId>& own = m_byOwner[m_byId.value(id).ownerPid];
        own.removeOne(id);
        own.prepend(id);
    }
    announce([this] { Q_EMIT windowOrderChanged(); });
    return true;
}

bool SimWindowServer::removeWindow(WindowId id) {
    {
        QMutexLocker locker(&m_lock);
        const auto it = m_byId.constFind(id);
        if (it == m_byId.cend()) return false;
        // Must come before the erase, since it reads the owner from the entry that goes away.
        forgetOwner(*it);
        m_byId.erase(it);
        m_order.removeOne(id);
        m_frameExtents.remove(id);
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
        gone = m_byOwner.take(pid);
        for (WindowId id : std::as_const(gone))
            m_byId.remove(id);
        // Relies on the ids having just left m_byId, and clears them from the stack in a single
        // pass.
        m_order.removeIf([this](WindowId id) { return !m_byId.contains(id); });
    }
    if (!gone.isEmpty()) {
        // One signal for each window, then a single order change for the whole batch; a process
        // without windows causes none.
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

QMarginsF SimWindowServer::frameExtents(WindowId id) const {
    QMutexLocker locker(&m_lock);
    // Extents can be stored for an id before its window is added; they are reported only while the
    // window is known.
    return m_byId.contains(id) ? m_frameExtents.value(id) : QMarginsF();
}

void SimWindowServer::setFrameExtents(WindowId id, QMarginsF extents) {
    QMutexLocker locker(&m_lock);
    m_frameExtents.insert(id, extents);
}

bool SimWindowServer::isShowingDesktop() const {
    QMutexLocker locker(&m_lock);
    return m_showingDesktop;
}

void SimWindowServer::toggleShowingDesktop() {
    bool showing = false;
    {
        QMutexLocker locker(&m_lock);
        ++m_showingDesktopToggles;
        showing = !m_showingDesktop;
    }
    // Called after the block has released m_lock, because setShowingDesktop() takes it again.
    setShowingDesktop(showing);
}

int SimWindowServer::showingDesktopToggles() const {
    QMutexLocker locker(&m_lock);
    return m_showingDesktopToggles;
}

void SimWindowServer::setShowingDesktop(bool showing) {
    {
        QMutexLocker locker(&m_lock);
        if (m_showingDesktop == showing) return;
        m_showingDesktop = showing;
    }
    announce([this, showing] { Q_EMIT showingDesktopChanged(showing); });
}

void SimWindowServer::forgetOwner(const WindowInfo& window) {
    const auto it = m_byOwner.find(window.ownerPid);
    if (it == m_byOwner.end()) return;
    it->removeOne(window.id);
    // Drops an emptied list, so that the hash does not keep entries for owners whose last window
    // has gone.
    if (it->isEmpty()) m_byOwner.erase(it);
}

void SimWindowServer::announce(std::function<void()> emitter) {
    // Signals go out on the main thread, as the real server's do; a change made elsewhere (a sim
    // action on a serial queue) is announced once the main loop runs.
    if (QThread::currentThread() == thread()) {
        // On the server's own thread the receivers run before the changing call returns.
        emitter();
        return;
    }
    // The emitter carries copies taken at the time of the change, so by the time it runs, queries
    // may already show a newer state. With this as context, a queued announcement is discarded if
    // the server is destroyed first.
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

} // namespace platform::sim
