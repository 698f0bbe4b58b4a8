#pragma once

#include "platform/WindowStash.h"

namespace platform::x11 {

// X has no hidden spaces to park windows in: the stash is unavailable and every operation fails.
class X11WindowStash : public WindowStash {
    Q_OBJECT
public:
    X11WindowStash() = default;

    bool isAvailable() const override { return false; }
    std::optional<SpaceId> createSpace() override { return std::nullopt; }
    bool setAbsoluteLevel(SpaceId, int) override { return false; }
    bool moveWindows(const QList<WindowId>&, SpaceId) override { return false; }
    bool destroySpace(SpaceId) override { return false; }
};

} // namespace platform::x11
