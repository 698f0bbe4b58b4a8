#pragma once

#include <functional>

namespace platform::x11 {

// Ends the process soon and soundly once the X server is gone. From then on nothing may touch the display,
// and the event loop must not turn again: on its next turn Qt's xcb plugin warns "The X11 connection
// broke" and calls exit(1), as Xlib's default I/O error handler does on whichever thread noticed, and
// exit() runs the static destructors while the other threads still work. So whoever notices first (our
// own connection's reader, Qt through that warning, Xlib through its I/O error handlers on Qt's display)
// runs the handler on its own thread and then ends the process with _exit(displayLostExitCode); a thread
// that notices meanwhile waits for that. A deadline ends the process when the handler hangs.
//
// While several live, the newest one's handler is used; the hooks on Qt's connection stay until the last
// one goes.
class X11DisplayLoss {
public:
    // Hooks Qt's connection when the application runs on xcb.
    X11DisplayLoss();
    ~X11DisplayLoss();
    X11DisplayLoss(const X11DisplayLoss&) = delete;
    X11DisplayLoss& operator=(const X11DisplayLoss&) = delete;

    // While another thread runs the handler, this and the destructor wait for the end instead.
    void setHandler(std::function<void()> saveState);

    // Any thread: the display is gone. Does not return while an X11DisplayLoss lives, except on the
    // thread that runs the handler, should the handler meet the loss again.
    static void report();

private:
    std::function<void()> m_saveState;
};

} // namespace platform::x11
