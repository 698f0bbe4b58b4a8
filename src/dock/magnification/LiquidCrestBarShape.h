#pragma once

#include "settings/store/DockPosition.h"

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

namespace quayline {

// The outline of the crest background: a rounded bar whose interior edge swells into a raised-cosine crest,
// optionally rippling beside it, with ends that grow outwards. It is laid out in a local frame where x runs
// along the dock axis and y across it from the interior side (0) to the screen edge; the bar body lies below
// y = crossHeadroom and the crest rises into the headroom. A value: every field is the caller's.
struct LiquidCrestBarShape {
    // Edge samples of the interior edge, and how far from each end the edge blends into the end height.
    static constexpr int edgeSegments = 110;
    static constexpr double endBlend = 56;
    static constexpr double endHeightFactor = 0.85;

    double cornerRadius = 0;
    DockPosition dockPosition = DockPosition::bottom;
    double crestCenter = 0;
    double crestAmplitude = 0;
    double crestHalfWidth = 0;
    double rippleWavelength = 0; // 0 or less: no ripple
    double leadingGrowth = 0;
    double trailingGrowth = 0;
    double crossHeadroom = 0;
    double lateralPad = 0;
    bool edgeOnly = false; // only the open interior edge

    // Height of the crest profile at local axis coordinate x (the ripple never dips below 0).
    double crestHeight(double x) const;
    // The radius of the four corners in the rectangle: within half the bar's height and half its length.
    double effectiveCornerRadius(const QRectF& rect) const;
    // The outline for the rectangle, pointing into the screen for every dock position.
    QPainterPath path(const QRectF& rect) const;
    // Maps the local frame of `rect` onto it.
    static QTransform orientation(DockPosition position, const QRectF& rect);

    bool operator==(const LiquidCrestBarShape&) const = default;
};

} // namespace quayline
