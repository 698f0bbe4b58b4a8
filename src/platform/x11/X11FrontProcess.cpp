#include "platform/x11/X11FrontProcess.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowServer.h"

namespace platform::x11 {

namespace {
constexpr uint32_t sourcePager = 2; // EWMH: the request comes from a pager, obey it
}

X11FrontProcess::X11FrontProcess(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {}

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

} // namespace platform::x11
