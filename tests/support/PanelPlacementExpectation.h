#pragma once

#include "platform/Displays.h"

#include <QRectF>

#include <optional>
#include <string>

namespace platform {
class Platform;
}

namespace quayline {
class PanelCoordinator;
}

namespace quayline::test {

class X11ServerProbe;

// Where the panel host of a real bottom dock should put its panel, by the host's own placement rule, and where
// the X server shows the panel window; both in screen coordinates (bottom-left origin, logical pixels).
struct PanelPlacementExpectation {
    const platform::Platform& platform;
    const PanelCoordinator& panels;
    platform::DisplayInfo screen;

    // The frame for the panel's content anchored at `anchor` (a frame in screen coordinates); none without an
    // anchor or before the host knows the dock's background.
    std::optional<QRectF> expectedFrame(const std::optional<QRectF>& anchor) const;
    std::optional<QRectF> serverFrame(const X11ServerProbe& probe) const;

    static bool within1px(const QRectF& a, const QRectF& b);
    // "x,y wxh", or "none", for failure messages.
    static std::string describe(const std::optional<QRectF>& frame);
};

} // namespace quayline::test
