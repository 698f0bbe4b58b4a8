#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QMetaType>
#include <QObject>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace platform {

// A window's number: the X id of the client window on x11 (not the window manager's frame),
// allocated by the sim. 0 is never a window.
using WindowId = uint32_t;
// A space (desktop) id; 0 is never a space.
using SpaceId = uint64_t;

// Window levels on the window server's scale: higher levels stay in front of lower ones.
namespace WindowLevel {
constexpr int32_t desktop = -2147483623; // the desktop's own windows
constexpr int32_t below = -1;            // kept below normal windows
constexpr int32_t normal = 0;
constexpr int32_t floating = 3; // kept above normal windows, utility and tool windows
constexpr int32_t modalPanel = 8;
constexpr int32_t dock = 20;
constexpr int32_t popUpMenu = 101; // menus, tooltips, notifications
constexpr int32_t screenSaver = 1000;
} // namespace WindowLevel

// One window of any application, as the window server sees it.
struct WindowInfo {
    WindowId id = 0;
    pid_t ownerPid = 0; // 0 when unknown
    std::optional<QString> title{};
    // Global, top-left origin of the primary screen, the window manager's decorations included.
    QRectF frame{};
    int32_t level = WindowLevel::normal;
    double alpha = 1.0;
    bool isOnScreen = false;  // shown now: not minimized and on a visible space
    bool isMinimized = false; // iconified (WM_STATE Iconic on x11)
    bool isFullScreen = false;
    // Whether the window is in the desktop's own maximized state (x11: both _NET_WM_STATE_MAXIMIZED_VERT and _HORZ);
    // nothing where the desktop keeps no such state and only the frame tells (sim). Where it keeps one, a window as
    // large as its display is neither maximized nor full screen unless its state says so.
    std::optional<bool> isMaximized{};
    bool isDesktopElement = false; // a window of the desktop itself (wallpaper, icons)
    // The space that holds the window; none when it is on every space (isOnAllSpaces) or on none.
    std::optional<SpaceId> space{};
    bool isOnAllSpaces = false;

    bool operator==(const WindowInfo&) const = default;
};

enum class WindowChange : uint32_t {
    title = 1u << 0,
    frame = 1u << 1,
    level = 1u << 2,
    alpha = 1u << 3,
    onScreen = 1u << 4,
    minimized = 1u << 5,
    fullScreen = 1u << 6,
    space = 1u << 7,
    owner = 1u << 8,
    maximized = 1u << 9,
};
Q_DECLARE_FLAGS(WindowChanges, WindowChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(WindowChanges)

// What differs between two records of one window.
inline WindowChanges windowChanges(const WindowInfo& before, const WindowInfo& after) {
    WindowChanges changes;
    if (before.title != after.title) changes |= WindowChange::title;
    if (before.frame != after.frame) changes |= WindowChange::frame;
    if (before.level != after.level) changes |= WindowChange::level;
    if (before.alpha != after.alpha) changes |= WindowChange::alpha;
    if (before.isOnScreen != after.isOnScreen) changes |= WindowChange::onScreen;
    if (before.isMinimized != after.isMinimized) changes |= WindowChange::minimized;
    if (before.isFullScreen != after.isFullScreen) changes |= WindowChange::fullScreen;
    if (before.isMaximized != after.isMaximized) changes |= WindowChange::maximized;
    if (before.space != after.space || before.isOnAllSpaces != after.isOnAllSpaces) changes |= WindowChange::space;
    if (before.ownerPid != after.ownerPid) changes |= WindowChange::owner;
    return changes;
}

// The window server: every managed window of every application, its facts and its events.
// Queries may be made from any thread and always ask the server afresh; signals arrive on the
// main thread.
class WindowServer : public QObject {
    Q_OBJECT
public:
    ~WindowServer() override = default;

    // Every window, front to back (topmost first).
    virtual QList<WindowInfo> windows() const = 0;
    // Just the ids, front to back; cheaper than windows().
    virtual QList<WindowId> windowIds() const = 0;
    // Nothing when the server does not know the window (any more).
    virtual std::optional<WindowInfo> window(WindowId id) const = 0;

    virtual std::optional<int32_t> level(WindowId id) const = 0;
    // The levels of several windows, asked together; a window the server does not know is left out.
    virtual QHash<WindowId, int32_t> levels(const QList<WindowId>& ids) const {
        QHash<WindowId, int32_t> found;
        for (WindowId id : ids)
            if (const std::optional<int32_t> value = level(id)) found.insert(id, *value);
        return found;
    }
    virtual std::optional<pid_t> ownerPid(WindowId id) const = 0;
    virtual std::optional<QString> title(WindowId id) const = 0;
    // Whether the window is in the server's list and not minimized; nothing for an unknown window.
    virtual std::optional<bool> isOrderedIn(WindowId id) const = 0;

    // The newest window id the server has handed out; nothing where ids are not handed out in
    // rising order (x11: every client allocates its own).
    virtual std::optional<WindowId> probeLatestWindowId() const = 0;
    // The system Dock's rectangle (global, top-left origin); nothing where there is none (x11).
    virtual std::optional<QRectF> nativeDockFrame() const = 0;
    // Whether the desktop's own show-desktop mode is on (x11: _NET_SHOWING_DESKTOP); false where it has none.
    virtual bool isShowingDesktop() const = 0;
    // Asks the desktop to turn its show-desktop mode the other way: windows step aside, or come back (x11: a
    // _NET_SHOWING_DESKTOP message to the root window). Where it has none, nothing happens.
    virtual void toggleShowingDesktop() = 0;
    // What the window manager draws around the window's own area (the frame's edges outside it), in logical
    // pixels; zero where it draws nothing or the window is unknown. A window's pictures cover its own area only.
    virtual QMarginsF frameExtents(WindowId id) const = 0;

Q_SIGNALS:
    void windowCreated(const platform::WindowInfo& window);
    void windowDestroyed(platform::WindowId id);
    // The window's facts after the change, with what changed.
    void windowChanged(const platform::WindowInfo& window, platform::WindowChanges changes);
    // The front-to-back order changed (also after a create or destroy).
    void windowOrderChanged();
    void showingDesktopChanged(bool showing);

protected:
    WindowServer() = default;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::WindowInfo)
Q_DECLARE_METATYPE(platform::WindowChanges)
