#pragma once

#include "platform/Displays.h"
#include "platform/WindowServer.h"

#include <QHash>
#include <QMutex>

#include <functional>

namespace platform::sim {

// A scripted window world. Tests (and the other sim facilities) add, change, raise and remove
// windows; every change is announced as the x11 backend would announce it. Any thread may query
// or change the world; signals are sent on the main thread. Like a real window server it keeps frames in
// device pixels (the displays' ratios); what it tells, through the queries and signals, is logical.
//
//     WindowId id = desktop.addWindow({.ownerPid = 1000, .title = "Notes", .frame = {0, 25, 800, 600}});
//     desktop.windowServer().changeWindow(id, [](WindowInfo& w) { w.title = "Notes — 2"; });
class SimWindowServer : public WindowServer {
    Q_OBJECT
public:
    explicit SimWindowServer(const Displays& displays)
        : m_displays(displays) {}

    QList<WindowInfo> windows() const override;
    QList<WindowId> windowIds() const override;
    std::optional<WindowInfo> window(WindowId id) const override;
    std::optional<int32_t> level(WindowId id) const override;
    std::optional<pid_t> ownerPid(WindowId id) const override;
    std::optional<QString> title(WindowId id) const override;
    std::optional<bool> isOrderedIn(WindowId id) const override;
    // Allocates an id like a new window would (ids rise), so the next window gets a later one.
    std::optional<WindowId> probeLatestWindowId() const override;
    std::optional<QRectF> nativeDockFrame() const override;
    bool isShowingDesktop() const override;
    // Turns the mode the other way and counts the request.
    void toggleShowingDesktop() override;
    int showingDesktopToggles() const;
    QMarginsF frameExtents(WindowId id) const override;
    // The windows of one process, front to back, at a cost that grows with its own windows only.
    QList<WindowInfo> windowsOf(pid_t pid) const;

    // The mapping of the frames below onto the logical ones told.
    DevicePixels devicePixels() const { return m_displays.devicePixels(); }

    // Frames from here on are device pixels.
    //
    // Adds the window in front of all others. An id of 0 gets the next free one; a taken id is
    // refused (returns 0).
    WindowId addWindow(WindowInfo window);
    // Applies the change and announces what differs; false for an unknown window. The id stays.
    bool changeWindow(WindowId id, const std::function<void(WindowInfo&)>& change);
    bool setTitle(WindowId id, const std::optional<QString>& title);
    bool setFrame(WindowId id, const QRectF& frame);
    // Minimizing also takes the window off screen; restoring puts it back on.
    bool setMinimized(WindowId id, bool minimized);
    bool setSpace(WindowId id, std::optional<SpaceId> space);
    // Brings the window to the front.
    bool raiseWindow(WindowId id);
    bool removeWindow(WindowId id);
    // Every window of the process, as when it quits; returns how many went.
    int removeWindowsOf(pid_t pid);
    void setNativeDockFrame(std::optional<QRectF> frame);
    // The desktop's show-desktop mode; announced when it changes.
    void setShowingDesktop(bool showing);
    // Decorations drawn around the window's own area (logical pixels); none until set, and none once it is gone.
    void setFrameExtents(WindowId id, QMarginsF extents);
    // Runs on the asking thread after each owner lookup, before its answer is given, so that a window can appear
    // between two lookups.
    void setAfterOwnerLookup(std::function<void(WindowId)> hook);

private:
    void announce(std::function<void()> emitter);
    WindowInfo told(WindowInfo window) const;
    // Takes the window off its owner's list; callers hold m_lock.
    void forgetOwner(const WindowInfo& window);

    const Displays& m_displays;
    mutable QMutex m_lock;
    QList<WindowId> m_order;                 // front to back
    QHash<WindowId, WindowInfo> m_byId;      // the same windows, found by id in constant time
    QHash<pid_t, QList<WindowId>> m_byOwner; // each owner's windows, front to back
    mutable WindowId m_nextId = 100;
    std::optional<QRectF> m_dockFrame;
    bool m_showingDesktop = false;
    int m_showingDesktopToggles = 0;
    QHash<WindowId, QMarginsF> m_frameExtents;
    std::function<void(WindowId)> m_afterOwnerLookup;
};

} // namespace platform::sim
