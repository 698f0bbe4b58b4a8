#pragma once

#include "platform/AccessibilityObserver.h"

#include <QHash>
#include <QMutex>
#include <QRectF>
#include <QSet>

#include <xcb/xcb.h>

#include <optional>

namespace platform::x11 {

class X11Accessibility;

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

    // Main thread, from X11Accessibility: an event of the observed windows, and changes of the root's client
    // list or active window.
    void handleEvent(const xcb_generic_event_t& event);
    void handleRootChanges(bool clientList, bool focus);

private:
    struct WindowState {
        QRectF frame;
        std::optional<QString> title;
        bool iconic = false;
    };
    using Notification = std::pair<xcb_window_t, QString>;

    WindowState readState(xcb_window_t window) const;
    void watch(xcb_window_t window);
    void rescanClients(QList<Notification>& out);
    void checkFocus(QList<Notification>& out);
    void checkWindow(xcb_window_t window, QList<Notification>& out);
    void deliver(const QList<Notification>& notifications);

    X11Accessibility& m_accessibility;
    mutable QMutex m_lock; // window states
    QHash<xcb_window_t, WindowState> m_windows;
    QSet<xcb_window_t> m_foreign; // client windows of other processes
    xcb_window_t m_focused = XCB_WINDOW_NONE;
    xcb_window_t m_main = XCB_WINDOW_NONE;
};

} // namespace platform::x11
