#pragma once

#include <QtGlobal>

namespace platform::x11 {
class X11Connection;
}

namespace quayline::test {

// Asks the window manager to put `window` in or out of full screen, by the _NET_WM_STATE root message
// a pager sends.
void requestFullScreen(platform::x11::X11Connection& connection, quint32 window, bool on);
// The same request for another state, by its atom's name (_NET_WM_STATE_ABOVE, …).
void requestWindowState(platform::x11::X11Connection& connection, quint32 window, const char* state, bool on);

} // namespace quayline::test
