#pragma once

#include "platform/Displays.h"
#include "platform/WindowServer.h"

#include <xcb/xcb.h>

#include <QHash>
#include <QSet>

#include <memory>

namespace platform::x11 {

class X11Connection;
struct WindowAtoms;

// The windows the EWMH window manager manages (_NET_CLIENT_LIST_STACKING), read over our own
// connection. A window is its client window; its frame includes the decorations
// (_NET_FRAME_EXTENTS); its owner is the application of the XRes client pid, else of _NET_WM_PID
// (X11ApplicationPids); its level comes from its window type and state. Events come from PropertyNotify,
// ConfigureNotify, Map/UnmapNotify and DestroyNotify on the clients and the root. Frames are turned from the
// server's device pixels into logical ones.
class X11WindowServer : public WindowServer {
    Q_OBJECT
public:
    X11WindowServer(std::shared_ptr<X11Connection> connection, const Displays& displays);
    ~X11WindowServer() override;

    QList<WindowInfo> windows() const override;
    QList<WindowId> windowIds() const override;
    // Also answers for unmanaged top-level windows (other clients' pop-up menus and tooltips), which the
    // window list leaves out, so that what covers a window can be told.
    std::optional<WindowInfo> window(WindowId id) const override;
    std::optional<int32_t> level(WindowId id) const override;
    QHash<WindowId, int32_t> levels(const QList<WindowId>& ids) const override;
    std::optional<pid_t> ownerPid(WindowId id) const override;
    std::optional<QString> title(WindowId id) const override;
    std::optional<bool> isOrderedIn(WindowId id) const override;
    std::optional<WindowId> probeLatestWindowId() const override;
    std::optional<QRectF> nativeDockFrame() const override;
    bool isShowingDesktop() const override;
    void toggleShowingDesktop() override;
    QMarginsF frameExtents(WindowId id) const override;

    // Reads the facts of several windows with one round trip; windows that are gone are left out.
    QList<WindowInfo> readWindows(const QList<WindowId>& ids) const;

    // The one reading of each of these facts, for the facilities that need it of a single window.
    // _NET_WM_NAME, else WM_NAME.
    static std::optional<QString> readTitle(X11Connection& x, xcb_window_t window);
    // The client's area on the root grown by the decorations (_NET_FRAME_EXTENTS), in logical pixels; without
    // `withDecorations` the client's area alone.
    static std::optional<QRectF> readFrame(X11Connection& x, const DevicePixels& pixels, xcb_window_t window,
                                           bool withDecorations = true);
    // The frame (as readFrame), title and WM_STATE Iconic of each window, with one round trip; nothing for a window
    // that is gone, also when it went between two of its replies.
    struct WindowFacts {
        QRectF frame;
        std::optional<QString> title;
        bool isIconic = false;
    };
    static QList<std::optional<WindowFacts>> readWindowFacts(X11Connection& x, const DevicePixels& pixels,
                                                             const QList<xcb_window_t>& windows);
    // _NET_CLIENT_LIST (mapping order) or _NET_CLIENT_LIST_STACKING (bottom to top); nothing when unset.
    static std::optional<QList<xcb_window_t>> readClientList(X11Connection& x, bool stackingOrder);

private:
    // Events mark what changed; one refresh after the events delivered together reads it all.
    void handleEvent(const xcb_generic_event_t& event);
    void markListChanged();
    void markAllChanged();
    void markWindowChanged(WindowId id);
    void scheduleRefresh();
    void refresh();
    void refreshList();
    void refreshWindows(const QList<WindowId>& ids);
    void announceShowingDesktop();
    void watch(const QList<WindowId>& ids);
    // An override-redirect child of the root.
    bool isUnmanagedTopLevel(WindowId id) const;
    // Those of `ids` that are override-redirect children of the root, asked together.
    QList<WindowId> unmanagedTopLevels(const QList<WindowId>& ids) const;
    // The client of a client or frame window; 0 for any other window.
    WindowId clientOf(xcb_window_t window) const;

    std::shared_ptr<X11Connection> m_x;
    const Displays& m_displays;
    std::unique_ptr<WindowAtoms> m_atoms; // none when the connection is not valid
    QList<int> m_tokens;
    // What was last announced, main thread only.
    QHash<WindowId, WindowInfo> m_known;
    QList<WindowId> m_order;
    QHash<WindowId, xcb_window_t> m_frames;        // client -> its top-level frame
    QHash<xcb_window_t, WindowId> m_clientOfFrame; // frame -> client
    bool m_showingDesktop = false;                 // as last announced
    bool m_refreshScheduled = false;
    int m_batchToken = 0;
    bool m_listChanged = false;
    bool m_allChanged = false;
    QSet<WindowId> m_changed;
    QSet<WindowId> m_destroyed; // known windows destroyed, until the list leaves them out
};

} // namespace platform::x11
