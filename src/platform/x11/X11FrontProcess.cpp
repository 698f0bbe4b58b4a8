#include "platform/x11/X11FrontProcess.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowServer.h"

namespace platform::x11 {

namespace {
constexpr uint32_t sourcePager = 2; // EWMH: the request comes from a pager, obey it
}

X11FrontProcess::X11FrontProcess(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {}

X11FrontProcess::~X11FrontProcess() {
    if (m_focusSubscription) m_connection->unsubscribe(m_focusSubscription);
}

std::optional<int32_t> X11FrontProcess::frontProcessID() {
    X11Connection& x = *m_connection;
    if (!x.isValid()) return std::nullopt;
    const std::optional<uint32_t> active = x.cardinal(x.rootWindow(), x.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (!active || *active == XCB_WINDOW_NONE) return std::nullopt;
    const std::optional<pid_t> pid = x.ownerPid(*active);
    if (!pid) return std::nullopt;
    return int32_t(*pid);
}

bool X11FrontProcess::makeFront(int32_t pid) {
    X11Connection& x = *m_connection;
    if (!x.isValid() || pid <= 0) return false;
    const std::optional<QList<uint32_t>> stacking = X11WindowServer::readClientList(x, true);
    if (!stacking) return false;
    for (auto it = stacking->crbegin(); it != stacking->crend(); ++it) { // top first
        if (x.ownerPid(*it) != pid_t(pid)) continue;
        x.sendRootMessage(*it, x.atom("_NET_ACTIVE_WINDOW"), {sourcePager, x.serverTime(), XCB_WINDOW_NONE, 0, 0});
        return true;
    }
    return false;
}

bool X11FrontProcess::activateWindow(uint32_t window) {
    X11Connection& x = *m_connection;
    if (!x.isValid() || window == XCB_WINDOW_NONE) return false;
    x.sendRootMessage(window, x.atom("_NET_ACTIVE_WINDOW"), {sourcePager, x.serverTime(), XCB_WINDOW_NONE, 0, 0});
    return true;
}

void X11FrontProcess::watchFocus(uint32_t window) {
    X11Connection& x = *m_connection;
    if (!x.isValid() || window == XCB_WINDOW_NONE) return;
    if (!m_focusSubscription)
        m_focusSubscription = x.subscribe(XCB_FOCUS_IN, [hadFocus = m_hadFocus](const xcb_generic_event_t& event) {
            const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
            // The focus came to the window or into it: not a grab of our own beginning on it, nor the pointer
            // passing over it while the focus follows the pointer.
            if (focus.mode != XCB_NOTIFY_MODE_NORMAL && focus.mode != XCB_NOTIFY_MODE_WHILE_GRABBED) return;
            if (focus.detail >= XCB_NOTIFY_DETAIL_POINTER) return;
            if (const auto found = hadFocus->find(focus.event); found != hadFocus->end()) *found = true;
        });
    m_hadFocus->insert(window, false);
    x.selectInput(window, XCB_EVENT_MASK_FOCUS_CHANGE);
    // In force before the window maps, whichever connection maps it: a focus given as it maps is heard.
    x.sync();
}

void X11FrontProcess::whenFocusKnown(uint32_t window, std::function<void(bool hadFocus)> answer) {
    if (!m_connection->isValid() || !m_hadFocus->contains(window)) {
        answer(false);
        return;
    }
    m_connection->afterPendingEvents([watched = std::weak_ptr(m_hadFocus), window, answer = std::move(answer)] {
        if (const auto hadFocus = watched.lock()) answer(hadFocus->value(window, false));
    });
}

void X11FrontProcess::endFocusWatch(uint32_t window) {
    m_hadFocus->remove(window);
}

} // namespace platform::x11
