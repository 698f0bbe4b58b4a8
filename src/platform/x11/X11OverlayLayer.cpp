#include "platform/x11/X11OverlayLayer.h"

#include "platform/x11/X11Connection.h"

#include <cstdlib>
#include <memory>

namespace platform::x11 {

namespace {
constexpr uint32_t stateRemove = 0;
constexpr uint32_t stateAdd = 1;
constexpr uint32_t sourcePager = 2;
constexpr uint32_t allDesktops = 0xFFFFFFFF;

bool isMapped(xcb_connection_t* c, xcb_window_t window) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}
} // namespace

X11OverlayLayer::X11OverlayLayer(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {}

X11OverlayLayer::~X11OverlayLayer() {
    if (m_restackToken) m_connection->unsubscribe(m_restackToken);
}

bool X11OverlayLayer::isAvailable() const {
    return m_connection->isValid();
}

SpaceId X11OverlayLayer::createLayer() {
    if (!isAvailable()) return 0;
    const SpaceId layer = ++m_nextLayer;
    m_layers.insert(layer, {});
    return layer;
}

bool X11OverlayLayer::setLevel(SpaceId layer, int level) {
    const auto found = m_layers.find(layer);
    if (found == m_layers.end()) return false;
    if (found->level == level) return true;
    found->level = level;
    for (WindowId window : found->windows)
        apply(window, level);
    m_connection->flush();
    return true;
}

bool X11OverlayLayer::addWindows(SpaceId layer, const QList<WindowId>& windowIDs) {
    if (!m_layers.contains(layer)) return false;
    for (auto& other : m_layers)
        for (WindowId window : windowIDs)
            other.windows.removeAll(window);
    Layer& target = m_layers[layer];
    for (WindowId window : windowIDs) {
        target.windows.append(window);
        apply(window, target.level);
    }
    m_connection->flush();
    return true;
}

void X11OverlayLayer::apply(WindowId window, int level) {
    X11Connection& x = *m_connection;
    xcb_connection_t* c = x.connection();
    const xcb_atom_t netWmState = x.atom("_NET_WM_STATE");
    const xcb_atom_t above = x.atom("_NET_WM_STATE_ABOVE");
    const xcb_atom_t sticky = x.atom("_NET_WM_STATE_STICKY");
    const bool raised = level > 0;
    if (isMapped(c, window)) {
        // A managed window's state belongs to the window manager: ask it.
        x.sendRootMessage(window, netWmState, {raised ? stateAdd : stateRemove, above, 0, sourcePager, 0});
        if (raised) {
            x.sendRootMessage(window, netWmState, {stateAdd, sticky, 0, sourcePager, 0});
            x.sendRootMessage(window, x.atom("_NET_WM_DESKTOP"), {allDesktops, sourcePager, 0, 0, 0});
        }
    } else {
        QList<uint32_t> states = x.cardinals(window, netWmState, XCB_ATOM_ATOM).value_or(QList<uint32_t>());
        states.removeAll(above);
        if (raised) {
            states.append(above);
            if (!states.contains(sticky)) states.append(sticky);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                                &allDesktops);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                            states.constData());
    }
    setOverrideRedirect(window, level >= fullScreenLevel);
    raiseCovering();
}

void X11OverlayLayer::setOverrideRedirect(WindowId window, bool on) {
    xcb_connection_t* c = m_connection->connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    if (!attributes || bool(attributes->override_redirect) == on) return;
    // The window manager reads the flag only when the window is mapped: remap it.
    const bool mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    if (mapped) xcb_unmap_window(c, window);
    const uint32_t value = on ? 1 : 0;
    xcb_change_window_attributes(c, window, XCB_CW_OVERRIDE_REDIRECT, &value);
    if (mapped) xcb_map_window(c, window);
}

void X11OverlayLayer::raiseCovering() {
    xcb_connection_t* c = m_connection->connection();
    bool any = false;
    for (const Layer& layer : std::as_const(m_layers)) {
        if (layer.level < fullScreenLevel) continue;
        for (WindowId window : layer.windows) {
            const uint32_t mode = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
            any = true;
        }
    }
    if (!any || m_restackToken) return;
    // Others' windows restacking over ours: raise ours again.
    m_connection->selectInput(m_connection->rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    const auto restacked = [this](xcb_window_t window) {
        for (const Layer& layer : std::as_const(m_layers))
            if (layer.windows.contains(window)) return;
        raiseCovering();
        m_connection->flush();
    };
    m_restackToken = m_connection->subscribe(XCB_CONFIGURE_NOTIFY, [restacked](const xcb_generic_event_t& event) {
        restacked(reinterpret_cast<const xcb_configure_notify_event_t&>(event).window);
    });
}

} // namespace platform::x11
