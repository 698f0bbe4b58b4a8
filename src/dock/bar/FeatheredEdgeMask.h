#pragma once

#include "settings/store/DockPosition.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace quayline {

// A white fill of its frame whose two ends along the dock's main axis fade out over a smooth-step curve
// (11 gradient stops per end). A fade length of 0 gives a hard edge. Used as an alpha mask.
struct FeatheredEdgeMask {
    DockPosition position = DockPosition::bottom;
    double fadeDistance = 10;
    // Each end's fade length; fadeDistance when absent.
    std::optional<double> leadingFadeDistance;
    std::optional<double> trailingFadeDistance;
    // 1 fades an end to full transparency; clamped to 0…1.
    double leadingFadeOpacity = 1;
    double trailingFadeOpacity = 1;
    // The smooth-step curve's exponent, at least 0.01.
    double edgeResponse = 1;

    // The opacity at `t` (0 at the very end, 1 where the fade is done) of an end with that fade opacity.
    double opacityAt(double t, double fadeOpacity) const;
    // Fills `frame` (in the painter's coordinates) with the mask.
    void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace quayline
