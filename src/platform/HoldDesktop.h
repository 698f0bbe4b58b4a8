#pragma once

#include "platform/FrontProcess.h"

#include <cstdint>
#include <optional>

namespace platform {

// A window to bring to the front, and the process that owns it (window 0: the process's topmost).
struct HoldTarget {
    int32_t pid = 0;
    uint32_t window = 0;

    bool operator==(const HoldTarget&) const = default;
};

// What the hold helper asks of the desktop: the front-process role plus the few calls around it. Qt-free,
// because the helper is a separate program without Qt. Every call is a no-op (or gives nothing) where the
// desktop cannot do it.
class HoldDesktop : public FrontProcess {
public:
    enum class UIMode { normal, contentHidden };

    bool makeFront(int32_t pid) override { return makeFront(pid, 0); }
    // The helper has no windows of its own to activate.
    bool activateWindow(uint32_t) override { return false; }
    // Brings the window (0: the process's topmost) to the front; false when that could not be done.
    virtual bool makeFront(int32_t pid, uint32_t window) = 0;

    // The frontmost ordinary window of another process than `excludedPid`: normal layer, shown, not
    // transparent, at least 50 by 50.
    virtual std::optional<HoldTarget> topWindow(int32_t excludedPid) = 0;

    virtual void setUIMode(UIMode mode) = 0;
    // Lets the helper take the front while a hold is in force.
    virtual void addToPermittedFront() = 0;
    virtual void removeFromPermittedFront() = 0;
    // Steps back so that the desktop picks the next front application itself.
    virtual void hideSelf() = 0;

protected:
    HoldDesktop() = default;
};

} // namespace platform
