#include "platform/x11/X11AccessibilityObserver.h"

#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowServer.h"

#include <QCoreApplication>
#include <QThread>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {

namespace {

constexpr uint32_t windowEventMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

const QStringList& applicationNotifications() {
    static const QStringList names{QStringLiteral("AXWindowCreated"),        QStringLiteral("AXUIElementDestroyed"),
                                   QStringLiteral("AXWindowMiniaturized"),   QStringLiteral("AXWindowDeminiaturized"),
                                   QStringLiteral("AXApplicationHidden"),    QStringLiteral("AXApplicationShown"),
                                   QStringLiteral("AXFocusedWindowChanged"), QStringLiteral("AXWindowResized"),
                                   QStringLiteral("AXWindowMoved"),          QStringLiteral("AXTitleChanged"),
                                   QStringLiteral("AXMainWindowChanged")};
    return names;
}

const QStringList& windowNotifications() {
    static const QStringList names{QStringLiteral("AXUIElementDestroyed"),   QStringLiteral("AXWindowMiniaturized"),
                                   QStringLiteral("AXWindowDeminiaturized"), QStringLiteral("AXWindowResized"),
                                   QStringLiteral("AXWindowMoved"),          QStringLiteral("AXTitleChanged")};
    return names;
}

} // namespace

X11AccessibilityObserver::X11AccessibilityObserver(X11Accessibility& accessibility, pid_t pid)
    : AccessibilityObserver(pid)
    , m_accessibility(accessibility) {
    // Told on the main thread, whichever thread made it.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    const QList<xcb_window_t> windows = m_accessibility.clientWindowsOf(pid);
    {
        QMutexLocker lock(&m_lock);
        m_accessibility.connection().selectInput(windows, windowEventMask);
        const QList<std::optional<WindowState>> states = m_accessibility.windowFacts(windows);
        for (qsizetype i = 0; i < windows.size(); ++i)
            if (states[i]) m_windows.insert(windows[i], *states[i]);
        const xcb_window_t active = m_accessibility.activeWindow();
        if (m_windows.contains(active)) m_focused = active;
        m_main = m_accessibility.mainWindowOf(pid).value_or(XCB_WINDOW_NONE);
    }
    m_accessibility.connection().flush();
    m_accessibility.addObserver(this);
}

X11AccessibilityObserver::~X11AccessibilityObserver() {
    m_accessibility.removeObserver(this);
}

AccessibilityResult X11AccessibilityObserver::addNotification(const AccessibilityElement& element,
                                                              const QString& notification) {
    if (element.pid != pid()) return AccessibilityResult::illegalArgument;
    const bool application = element.isApplication();
    if (!application && element.id >> 32) return AccessibilityResult::notificationUnsupported; // buttons
    if (!(application ? applicationNotifications() : windowNotifications()).contains(notification))
        return AccessibilityResult::notificationUnsupported;
    if (!application) {
        X11Connection& x = m_accessibility.connection();
        xcb_connection_t* c = x.connection();
        auto* reply =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(element.id)), nullptr);
        if (!reply) return AccessibilityResult::invalidElement;
        std::free(reply);
    }
    return addRegistration(element, notification) ? AccessibilityResult::success
                                                  : AccessibilityResult::notificationAlreadyRegistered;
}

void X11AccessibilityObserver::handleEvent(const xcb_generic_event_t& event) {
    X11Connection& x = m_accessibility.connection();
    QList<Notification> out;
    {
        QMutexLocker lock(&m_lock);
        switch (event.response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (m_windows.contains(e.window)) {
                if (e.atom == x.atom("_NET_WM_NAME") || e.atom == XCB_ATOM_WM_NAME || e.atom == x.atom("WM_STATE") ||
                    e.atom == x.atom("_NET_FRAME_EXTENTS") || e.atom == x.atom("_NET_WM_STATE"))
                    checkLater(e.window);
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY: {
            // The three events have the window at the same place.
            static_assert(offsetof(xcb_configure_notify_event_t, window) == offsetof(xcb_map_notify_event_t, window) &&
                          offsetof(xcb_map_notify_event_t, window) == offsetof(xcb_unmap_notify_event_t, window));
            xcb_window_t window = XCB_WINDOW_NONE;
            std::memcpy(&window, reinterpret_cast<const char*>(&event) + offsetof(xcb_map_notify_event_t, window),
                        sizeof(window));
            if (m_windows.contains(window)) checkLater(window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            m_foreign.remove(e.window);
            m_unchecked.remove(e.window); // nothing more to read of it
            // Also for windows watched from their creation that never became clients: a stale mask
            // would keep a later window with the same id from being watched.
            x.forgetWindow(e.window);
            if (m_windows.remove(e.window)) {
                out.append({e.window, QStringLiteral("AXUIElementDestroyed")});
                if (m_focused == e.window) m_focused = XCB_WINDOW_NONE;
                if (m_main == e.window) m_main = XCB_WINDOW_NONE;
            }
            break;
        }
        default:
            break;
        }
    }
    deliver(out);
}

void X11AccessibilityObserver::checkLater(xcb_window_t window) {
    // Read once after the events delivered together: a window manager sends several for each window it maps.
    m_unchecked.insert(window);
    m_accessibility.scheduleObserverChecks();
}

void X11AccessibilityObserver::watchCreated(const QList<xcb_window_t>& windows,
                                            const QList<std::optional<pid_t>>& owners) {
    // A new top-level of ours is watched before it is managed, so that nothing between its creation and its entry
    // in the client list is missed; it counts as created once it is managed.
    QList<xcb_window_t> own;
    for (qsizetype i = 0; i < windows.size(); ++i)
        if (owners.value(i) == pid()) own.append(windows[i]);
    m_accessibility.connection().selectInput(own, windowEventMask);
}

void X11AccessibilityObserver::checkChangedWindows() {
    QList<Notification> out;
    {
        QMutexLocker lock(&m_lock);
        QList<xcb_window_t> windows;
        for (xcb_window_t window : std::as_const(m_unchecked))
            if (m_windows.contains(window)) windows.append(window);
        m_unchecked.clear();
        const QList<std::optional<WindowState>> states = m_accessibility.windowFacts(windows);
        // A window gone meanwhile tells nothing; its DestroyNotify follows.
        for (qsizetype i = 0; i < windows.size(); ++i)
            if (states[i]) checkWindow(windows[i], *states[i], out);
    }
    deliver(out);
}

void X11AccessibilityObserver::handleRootChanges(bool clientList, bool focus, X11RootFacts& root) {
    QList<Notification> out;
    {
        QMutexLocker lock(&m_lock);
        if (clientList)
            rescanClients(root, out);
        else if (focus)
            checkFocus(root, out);
    }
    deliver(out);
}

void X11AccessibilityObserver::rescanClients(X11RootFacts& root, QList<Notification>& out) {
    const QList<xcb_window_t>& clients = root.clients();
    const QSet<xcb_window_t> present(clients.cbegin(), clients.cend());
    QList<xcb_window_t> unknown;
    for (xcb_window_t window : clients)
        if (!m_windows.contains(window) && !m_foreign.contains(window)) unknown.append(window);
    const QList<std::optional<pid_t>> processes = m_accessibility.clientPids(unknown);
    const X11ApplicationPids& applications = m_accessibility.connection().applicationPids();
    QList<xcb_window_t> added;
    for (qsizetype i = 0; i < unknown.size(); ++i) {
        const std::optional<pid_t>& process = processes[i];
        if (!process || applications.applicationOf(*process) != pid()) {
            // The list read here can be newer than the one the workspace has placed the processes from: a
            // process it has not placed yet may still join this application, and is asked again next time.
            if (!process || applications.isPlaced(*process)) m_foreign.insert(unknown[i]);
            continue;
        }
        added.append(unknown[i]);
    }
    m_accessibility.connection().selectInput(added, windowEventMask);
    const QList<std::optional<WindowState>> states = m_accessibility.windowFacts(added);
    for (qsizetype i = 0; i < added.size(); ++i) {
        // One gone already is no window to announce; the list leaves it out next time.
        if (!states[i]) continue;
        m_windows.insert(added[i], *states[i]);
        m_unchecked.remove(added[i]);
        out.append({added[i], QStringLiteral("AXWindowCreated")});
    }
    // A window that left the list without being destroyed was withdrawn: gone for the user.
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        out.append({it.key(), QStringLiteral("AXUIElementDestroyed")});
        it = m_windows.erase(it);
    }
    for (auto it = m_foreign.begin(); it != m_foreign.end();)
        it = present.contains(*it) ? std::next(it) : m_foreign.erase(it);
    m_accessibility.connection().flush();
    checkFocus(root, out);
}

void X11AccessibilityObserver::checkFocus(X11RootFacts& root, QList<Notification>& out) {
    const xcb_window_t active = root.activeWindow();
    if (active != m_focused) {
        m_focused = m_windows.contains(active) ? active : xcb_window_t(XCB_WINDOW_NONE);
        if (m_focused != XCB_WINDOW_NONE) out.append({m_focused, QStringLiteral("AXFocusedWindowChanged")});
    }
    if (m_windows.isEmpty()) return;
    // The main window from what is known of ours: the active one, else the topmost not iconified.
    xcb_window_t main = m_focused;
    if (main == XCB_WINDOW_NONE) {
        const QList<xcb_window_t>& stacking = root.stacking();
        for (auto it = stacking.crbegin(); it != stacking.crend() && main == XCB_WINDOW_NONE; ++it)
            if (auto known = m_windows.constFind(*it); known != m_windows.cend() && !known->isIconic) main = *it;
    }
    if (main != m_main) {
        m_main = main;
        if (main != XCB_WINDOW_NONE) out.append({main, QStringLiteral("AXMainWindowChanged")});
    }
}

void X11AccessibilityObserver::checkWindow(xcb_window_t window, const WindowState& now, QList<Notification>& out) {
    WindowState& known = m_windows[window];
    if (now.title != known.title) out.append({window, QStringLiteral("AXTitleChanged")});
    if (now.frame.topLeft() != known.frame.topLeft()) out.append({window, QStringLiteral("AXWindowMoved")});
    if (now.frame.size() != known.frame.size()) out.append({window, QStringLiteral("AXWindowResized")});
    if (now.isIconic != known.isIconic)
        out.append(
            {window, now.isIconic ? QStringLiteral("AXWindowMiniaturized") : QStringLiteral("AXWindowDeminiaturized")});
    known = now;
}

void X11AccessibilityObserver::deliver(const QList<Notification>& notifications) {
    for (const Notification& n : notifications) {
        const AccessibilityElement element = X11Accessibility::element(pid(), n.first);
        if (wants(element, n.second)) Q_EMIT notified(element, n.second);
    }
}

} // namespace platform::x11
