#pragma once

#include "platform/AccessibilityObserver.h"
#include "platform/x11/X11WindowServer.h"

#include <QHash>
#include <QMutex>
#include <QRectF>
#include <QSet>

#include <xcb/xcb.h>

#include <optional>

namespace platform::x11 {

class X11Accessibility;
class X11RootFacts;

// Turns the X events of one pid's client windows into accessibility notifications: the client list
// and CreateNotify for new windows, DestroyNotify for closed ones, WM_STATE for minimize and restore,
// ConfigureNotify and frame extents for moves and resizes, the window names for titles and
// _NET_ACTIVE_WINDOW for focus.
class X11AccessibilityObserver : public AccessibilityObserver {
    Q_OBJECT
public:
    X11AccessibilityObserver(X11Accessibility& accessibility, pid_t pid);
    ~X11AccessibilityObserver() override;

    AccessibilityResult addNotification(const AccessibilityElement& element, const QString& notification) override;

    // Main thread, from X11Accessibility: an event of the observed windows; after the events delivered together,
    // the top-level windows created with their owners, changes of the root's client list or active window, and
    // the reading of the windows whose events asked for it.
    void handleEvent(const xcb_generic_event_t& event);
    void watchCreated(const QList<xcb_window_t>& windows, const QList<std::optional<pid_t>>& owners);
    void handleRootChanges(bool clientList, bool focus, X11RootFacts& root);
    void checkChangedWindows();

private:
    using WindowState = X11WindowServer::WindowFacts;
    using Notification = std::pair<xcb_window_t, QString>;

    void checkLater(xcb_window_t window);
    void rescanClients(X11RootFacts& root, QList<Notification>& out);
    void checkFocus(X11RootFacts& root, QList<Notification>& out);
    void checkWindow(xcb_window_t window, const WindowState& now, QList<Notification>& out);
    void deliver(const QList<Notification>& notifications);

    X11Accessibility& m_accessibility;
    mutable QMutex m_lock; // window states
    QHash<xcb_window_t, WindowState> m_windows;
    QSet<xcb_window_t> m_foreign;   // client windows of other processes
    QSet<xcb_window_t> m_unchecked; // known windows whose events ask for a reading
    xcb_window_t m_focused = XCB_WINDOW_NONE;
    xcb_window_t m_main = XCB_WINDOW_NONE;
};

} // namespace platform::x11
