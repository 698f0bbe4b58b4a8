#pragma once

#include "settings/store/DockPosition.h"

#include <QRectF>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

class QBrush;
class QImage;
class QPainter;
class QSize;

namespace quayline {

// A white fill of its frame whose two ends along the dock's main axis fade out over a smooth-step curve
// (11 gradient stops per end). Each fade covers at most half the frame; a fade length of 0 gives a hard edge.
// Used as an alpha mask.
struct FeatheredEdgeMask {
    DockPosition position = DockPosition::bottom;
    double fadeDistance = 10;
    // Each end's fade length; fadeDistance when absent.
    std::optional<double> leadingFadeDistance;
    std::optional<double> trailingFadeDistance;
    // 1 fades an end to full transparency; clamped to 0…1.
    double leadingFadeOpacity = 1;
    double trailingFadeOpacity = 1;
    // The smooth-step curve's exponent, at least 0.01; above 1 the ends stay faint over a longer stretch.
    double edgeResponse = 1;

    bool operator==(const FeatheredEdgeMask&) const = default;

    double resolvedLeadingDistance() const { return leadingFadeDistance.value_or(fadeDistance); }
    double resolvedTrailingDistance() const { return trailingFadeDistance.value_or(fadeDistance); }

    // What an animation interpolates: both resolved distances (stored from then on, never below 0) and both
    // fade opacities.
    struct AnimatableData {
        double leadingDistance = 0;
        double trailingDistance = 0;
        double leadingOpacity = 1;
        double trailingOpacity = 1;
        bool operator==(const AnimatableData&) const = default;
    };
    AnimatableData animatableData() const;
    void setAnimatableData(const AnimatableData& data);

    // The share of a frame of `length` that each end's fade covers, each at most a half; 0 for no fade.
    struct Fractions {
        double leading = 0;
        double trailing = 0;
    };
    Fractions fractions(double length) const;
    // The gradient's stops along the main axis (location 0 at the leading end, opacity); none for a plain
    // opaque fill.
    struct Stops {
        std::array<std::pair<double, double>, 23> at;
        std::size_t count = 0;
        // The opacity at `location`, between the stops in a straight line, beyond them that of the nearest.
        double opacityAt(double location) const;
    };
    Stops stops(double length) const;
    // The parts of `frame` that are not fully opaque: the leading band and the trailing band (either may be
    // empty). The rest of the frame is opaque white.
    std::pair<QRectF, QRectF> fadedBands(const QRectF& frame) const;
    // The mask laid out on `frame`: a gradient along the main axis, or plain white.
    QBrush brush(const QRectF& frame) const;
    // Fills `frame` (in the painter's coordinates) with the mask.
    void paint(QPainter& painter, const QRectF& frame) const;
    // Writes the mask into the top left `pixels` of `image` (premultiplied ARGB): laid out on a frame `restLength`
    // long along the main axis and stretched onto `placed` (in the image's pixels), the look paint() draws there,
    // pixels at the edges of `placed` in proportion to their part inside it, clear outside it. Takes nothing from
    // the heap, unlike a gradient fill.
    void fill(QImage& image, const QSize& pixels, double restLength, const QRectF& placed) const;
};

} // namespace quayline
