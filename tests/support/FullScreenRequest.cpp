/*
 * Sends window state changes as messages to the root window, where the window manager receives
 * them, and flushes so that they leave at once.
 */
#include "support/FullScreenRequest.h"

#include "platform/x11/X11Connection.h"

namespace quayline::test {

namespace {
constexpr uint32_t removeState = 0;
constexpr uint32_t addState = 1;
constexpr uint32_t sourceApplication = 1;
} // namespace

void requestFullScreen(platform::x11::X11Connection& connection, quint32 window, bool on) {
    requestWindowState(connection, window, "_NET_WM_STATE_FULLSCREEN", on);
}

void requestWindowState(platform::x11::X11Connection& connection, quint32 window, const char* state, bool on) {
    // The value after the state's atom could name a second state to change along with it; 0 means
    // none.
    connection.sendRootMessage(window, connection.atom("_NET_WM_STATE"),
                               {on ? addState : removeState, connection.atom(state), 0, sourceApplication, 0});
    connection.flush();
}

} // namespace quayline::test
