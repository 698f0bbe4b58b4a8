#pragma once

#include "platform/Accessibility.h"
#include "platform/Displays.h"
#include "platform/x11/X11WindowServer.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QRectF>

#include <xcb/xcb.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Workspace;
}

namespace platform::x11 {

class X11Connection;
class X11AccessibilityObserver;

// What the root window says, each read at most once for all the observers told of one batch of events.
class X11RootFacts {
public:
    explicit X11RootFacts(X11Connection& connection)
        : m_connection(connection) {}
    const QList<xcb_window_t>& clients();  // _NET_CLIENT_LIST
    const QList<xcb_window_t>& stacking(); // _NET_CLIENT_LIST_STACKING
    xcb_window_t activeWindow();

private:
    X11Connection& m_connection;
    std::optional<QList<xcb_window_t>> m_clients;
    std::optional<QList<xcb_window_t>> m_stacking;
    std::optional<xcb_window_t> m_active;
};

// Accessibility on an EWMH desktop. A window element is the X client window (its id is the window,
// with the button kind in the high word for the close, minimize and zoom buttons); the application
// element of a pid stands for every client window of that pid's application, whichever of its
// processes made it (X11ApplicationPids), and window elements carry the application's pid. Reads ask
// the X server afresh; writes and actions are the EWMH/ICCCM requests a pager makes (source
// indication 2).
class X11Accessibility : public Accessibility {
    Q_OBJECT
public:
    // Main thread: observers' events are read there. An application's AXHidden is the workspace's
    // hiding; without a workspace it cannot be written.
    // Positions and sizes are logical pixels, turned into the server's device pixels on the way.
    X11Accessibility(std::shared_ptr<X11Connection> connection, const Displays& displays,
                     Workspace* workspace = nullptr);
    ~X11Accessibility() override;

    std::optional<AccessibilityElement> elementWithIdentifier(pid_t pid, quint64 identifier) override;
    AccessibilityResult copyAttribute(const AccessibilityElement& element, const QString& attribute,
                                      AccessibilityValue* value) override;
    AccessibilityResult setAttribute(const AccessibilityElement& element, const QString& attribute,
                                     const AccessibilityValue& value) override;
    AccessibilityResult performAction(const AccessibilityElement& element, const QString& action) override;
    AccessibilityResult windowID(const AccessibilityElement& element, uint32_t* windowID) override;
    std::unique_ptr<AccessibilityObserver> createObserver(pid_t pid, AccessibilityResult* result = nullptr) override;

    enum class Part : quint64 { window = 0, closeButton = 1, minimizeButton = 2, zoomButton = 3 };
    static AccessibilityElement element(pid_t pid, xcb_window_t window, Part part = Part::window) {
        return {pid, (quint64(part) << 32) | window, {}};
    }

    // Facts the observers share with the readers.
    X11Connection& connection() const { return *m_connection; }
    QList<xcb_window_t> clientWindows() const; // _NET_CLIENT_LIST
    QList<xcb_window_t> clientWindowsOf(pid_t pid) const;
    // The application of the client pid (XRes, then _NET_WM_PID).
    std::optional<pid_t> ownerPid(xcb_window_t window) const;
    // The same and the windows' facts for several windows, with one round trip for all.
    QList<std::optional<pid_t>> ownerPids(const QList<xcb_window_t>& windows) const;
    // The client pids themselves (XRes, then _NET_WM_PID) of several windows, with one round trip for all. A window's
    // pid found once is kept until the window leaves the client list (and a window gone is known to have none):
    // every observer asks of every client it does not know at each change of the list.
    QList<std::optional<pid_t>> clientPids(const QList<xcb_window_t>& windows) const;
    // How many windows' pids were asked of the server.
    int clientPidReads() const { return m_clientPidReads; }
    QList<std::optional<X11WindowServer::WindowFacts>> windowFacts(const QList<xcb_window_t>& windows) const;
    std::optional<QRectF> frame(xcb_window_t window) const; // decorations included
    std::optional<QString> title(xcb_window_t window) const;
    bool isIconic(xcb_window_t window) const; // WM_STATE Iconic
    bool isFullScreen(xcb_window_t window) const;
    bool isMaximized(xcb_window_t window) const; // either way
    xcb_window_t activeWindow() const;
    std::optional<xcb_window_t> mainWindowOf(pid_t pid) const;
    // The connection's estimate of the X server's time now (X11Connection::serverTime).
    xcb_timestamp_t serverTime() const;

    // Called by observers from their own threads.
    void addObserver(X11AccessibilityObserver* observer);
    void removeObserver(X11AccessibilityObserver* observer);
    // Main thread, by an observer whose windows changed: their checks run after the events delivered together.
    void scheduleObserverChecks();

private:
    bool windowExists(xcb_window_t window) const;
    // A listed application's pid (its first process may have ended while others run) or a live process.
    bool isRunning(pid_t pid) const;
    AccessibilityResult applicationAttribute(const AccessibilityElement& element, const QString& attribute,
                                             AccessibilityValue* value);
    AccessibilityResult windowAttribute(const AccessibilityElement& element, xcb_window_t window,
                                        const QString& attribute, AccessibilityValue* value);
    AccessibilityResult buttonAttribute(const AccessibilityElement& element, xcb_window_t window, Part part,
                                        const QString& attribute, AccessibilityValue* value);
    QList<AccessibilityElement> buttonsOf(pid_t pid, xcb_window_t window) const;
    void activate(xcb_window_t window);
    void iconify(xcb_window_t window);
    void changeState(xcb_window_t window, uint32_t action, const char* state, const char* secondState = nullptr);
    AccessibilityResult setApplicationHidden(pid_t pid, bool hidden);
    void dispatch(const xcb_generic_event_t& event);
    void dispatchBatch();

    std::shared_ptr<X11Connection> m_connection;
    const Displays& m_displays;
    QPointer<Workspace> m_workspace;
    std::vector<int> m_subscriptions;
    QRecursiveMutex m_observersLock; // recursive: an observer's receiver may end it while it is told
    QList<X11AccessibilityObserver*> m_observers;
    // Root changes waiting for their one reading, main thread only.
    bool m_rootChangesScheduled = false;
    int m_batchToken = 0;
    bool m_clientListChanged = false;
    bool m_focusChanged = false;
    bool m_observerChecksScheduled = false;
    QList<xcb_window_t> m_created; // new top-levels, whose owners are read together
    mutable QMutex m_clientPidsLock; // observers may be made on other threads
    mutable QHash<xcb_window_t, std::optional<pid_t>> m_clientPids; // none: the window is gone
    mutable std::atomic<int> m_clientPidReads = 0;
};

} // namespace platform::x11
