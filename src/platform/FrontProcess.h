#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// The process that owns the frontmost (active) window, and handing that role over. Qt-free: the hold
// helper uses it too. Calls block briefly; main thread or any one thread.
class FrontProcess {
public:
    virtual ~FrontProcess() = default;

    // Nothing when no window is active or its owner is unknown.
    virtual std::optional<int32_t> frontProcessID() = 0;
    // Activates a window of the process; false when it has none that can be activated.
    virtual bool makeFront(int32_t pid) = 0;
    // Activates one window of our own by its id, stamped with the window server's time now, so that a request made
    // long after the last input event is not refused as stale; false when the request could not be made.
    virtual bool activateWindow(uint32_t window) = 0;

    // Follows whether one of our own windows, not shown yet, gets the focus from now on: a window manager may focus
    // the windows it maps, and the user may go to another window before the program has seen its own map. Until
    // endFocusWatch (again from the start when called again). Nothing is followed where the window server tells
    // nothing of focus. Main thread.
    virtual void watchFocus(uint32_t /*window*/) {}
    // Answers whether the window had the focus at some moment since watchFocus, once every focus change the window
    // server made before this call is known: later, on the main thread (at once, false, for a window not followed).
    // Never once this front process is gone.
    virtual void whenFocusKnown(uint32_t /*window*/, std::function<void(bool hadFocus)> answer) { answer(false); }
    virtual void endFocusWatch(uint32_t /*window*/) {}

protected:
    FrontProcess() = default;
};

} // namespace platform
