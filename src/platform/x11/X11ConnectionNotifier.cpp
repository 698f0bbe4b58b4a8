/*
 * Turns map, unmap and destroy events seen on the root window into notifications for the
 * registered contexts. The first accepted registration selects those events and subscribes to
 * them, and the subscriptions then last until destruction, even with no registration left. A newly
 * mapped menu enters m_menus, and only a window in that set is later announced as removed.
 */
#include "platform/x11/X11ConnectionNotifier.h"

#include "platform/x11/X11Connection.h"

#include <cstring>

namespace platform::x11 {

X11ConnectionNotifier::X11ConnectionNotifier(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {}

X11ConnectionNotifier::~X11ConnectionNotifier() {
    // The handlers capture this, and the shared connection may outlive the notifier.
    for (int token : m_tokens)
        m_connection->unsubscribe(token);
}

bool X11ConnectionNotifier::registerNotification(uint32_t code, quintptr context) {
    if (!m_connection->isValid()) return false;
    if (code != windowAddedToSpace && code != windowRemovedFromSpace) return false;
    // A set: registering the same pair twice still notifies once, and one removal ends it.
    m_registrations.insert({code, context});
    watch();
    return true;
}

void X11ConnectionNotifier::removeNotification(uint32_t code, quintptr context) {
    m_registrations.remove({code, context});
}

void X11ConnectionNotifier::watch() {
    if (!m_tokens.isEmpty()) return;
    m_connection->selectInput(m_connection->rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    m_tokens.append(m_connection->subscribe(XCB_MAP_NOTIFY, [this](const xcb_generic_event_t& event) {
        const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        // The cheap tests come first, since isMenu reads a property from the server.
        if (map.event != m_connection->rootWindow() || !map.override_redirect || m_menus.contains(map.window)) return;
        if (!isMenu(map.window)) return;
        m_menus.insert(map.window);
        deliver(windowAddedToSpace, map.window);
    }));
    const auto gone = [this](uint32_t window) {
        // An unmap followed by a destroy announces once: the second remove finds nothing.
        if (m_menus.remove(window)) deliver(windowRemovedFromSpace, window);
    };
    m_tokens.append(m_connection->subscribe(XCB_UNMAP_NOTIFY, [gone](const xcb_generic_event_t& event) {
        gone(reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window);
    }));
    m_tokens.append(m_connection->subscribe(XCB_DESTROY_NOTIFY, [gone](const xcb_generic_event_t& event) {
        gone(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
    }));
    m_connection->flush();
}

bool X11ConnectionNotifier::isMenu(uint32_t window) {
    X11Connection& x = *m_connection;
    const std::optional<QList<uint32_t>> types = x.cardinals(window, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
    // The window may already be gone, or have no type.
    if (!types) return false;
    for (const char* name :
         {"_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_MENU"})
        if (types->contains(x.atom(name))) return true;
    return false;
}

void X11ConnectionNotifier::deliver(uint32_t code, uint32_t window) {
    X11Connection& x = *m_connection;
    // Space ids are the EWMH desktop index + 1.
    const uint64_t space = uint64_t(x.cardinal(x.rootWindow(), x.atom("_NET_CURRENT_DESKTOP")).value_or(0)) + 1;
    // Bytes 0-7 hold the space and 8-11 the window, in native byte order: desktop index 2 gives
    // space 3, an unreadable desktop space 1.
    QByteArray data(12, '\0');
    std::memcpy(data.data(), &space, sizeof space);
    std::memcpy(data.data() + 8, &window, sizeof window);
    const auto registrations = m_registrations; // a receiver may unregister
    for (const auto& [registered, context] : registrations)
        if (registered == code) Q_EMIT notified(code, data, context);
}

} // namespace platform::x11
