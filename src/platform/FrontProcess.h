#pragma once

#include <cstdint>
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

protected:
    FrontProcess() = default;
};

} // namespace platform
