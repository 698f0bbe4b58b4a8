/*
 * Builds the bar's outline from plain numbers. path() lays it out in the local frame, sampling
 * crestHeight() along the interior edge, and orientation() then maps the result onto the
 * rectangle. effectiveCornerRadius() has to come first, because the corner centres, the sampled
 * range and both end heights derive from it. Nothing is cached, so equal fields and rectangles
 * give equal paths.
 */
#include "dock/magnification/LiquidCrestBarShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quayline {

namespace {

constexpr double pi = std::numbers::pi;

double clampedSmoothStep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A quarter circle about `center` from `start` (radians; 0 along +x, pi/2 along +y with y down) through
// increasing angles.
void quarterArc(QPainterPath& path, QPointF center, double radius, double start) {
    if (radius <= 0) {
        path.lineTo(center);
        return;
    }
    // Qt's angles are degrees counter-clockwise on a y-down screen: the same turn, negated.
    path.arcTo(QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius), -start * 180 / pi, -90);
}

} // namespace

double LiquidCrestBarShape::crestHeight(double x) const {
    const double a = crestAmplitude;
    double d = std::abs(x - crestCenter);
    // Distance now counts in half widths: with amplitude 20 and half width 130, a point 65 away
    // has d = 0.5 and height 20 / 2 * (1 + cos(pi / 2)) = 10.
    if (crestHalfWidth > 1) d /= crestHalfWidth;
    if (d < 1) return a / 2 * (1 + std::cos(pi * d));
    // The ripple lives between d = 1 and d = 4. It fades in up to 1.4 and out from 3, so it starts
    // at the height 0 where the crest ends.
    if (d >= 4 || rippleWavelength <= 0) return 0;
    // The ripple's phase follows the bar, not the crest, so the pattern stays put while the crest moves.
    return 0.12 * a * (1 - std::cos(2 * pi * x / rippleWavelength)) * clampedSmoothStep((d - 1) / 0.4) *
           (1 - clampedSmoothStep(d - 3)) * std::exp(-1.1 * (d - 1));
}

QTransform LiquidCrestBarShape::orientation(DockPosition position, const QRectF& r) {
    switch (position) {
    case DockPosition::bottom:
        break;
    case DockPosition::top:
        return QTransform(1, 0, 0, -1, r.left(), r.bottom());
    // Local (x, y) lands at (right - y, top + x), so y = 0 falls on the right-hand side, which is
    // the interior one for a left dock.
    case DockPosition::left:
        return QTransform(0, 1, -1, 0, r.right(), r.top());
    case DockPosition::right:
        return QTransform(0, 1, 1, 0, r.left(), r.top());
    }
    return QTransform(1, 0, 0, 1, r.left(), r.top());
}

double LiquidCrestBarShape::effectiveCornerRadius(const QRectF& rect) const {
    const bool horizontal = isHorizontal(dockPosition);
    const double axis = horizontal ? rect.width() : rect.height();
    const double cross = horizontal ? rect.height() : rect.width();
    const double length = axis - 2 * lateralPad + leadingGrowth + trailingGrowth;
    // With a cross size of 100 and a headroom of 30, a radius of 40 is cut to 35, so two corners
    // still fit on one end.
    const double r = std::max(0.0, std::min((cross - crossHeadroom) / 2, std::min(length / 2, cornerRadius)));
    return std::isnan(r) ? 0 : r;
}

QPainterPath LiquidCrestBarShape::path(const QRectF& rect) const {
    const bool horizontal = isHorizontal(dockPosition);
    const double axis = horizontal ? rect.width() : rect.height();
    const double cross = horizontal ? rect.height() : rect.width();
    const double head = crossHeadroom;
    const double left = lateralPad - leadingGrowth;
    const double right = axis - (lateralPad - trailingGrowth);
    const double r = effectiveCornerRadius(rect);
    const double x0 = left + r;
    const double x1 = right - r;
    const double eL = std::min(head, std::max(0.0, endHeightFactor * crestHeight(x0)));
    const double eR = std::min(head, std::max(0.0, endHeightFactor * crestHeight(x1)));

    QPainterPath path;
    if (edgeOnly) {
        path.moveTo(left, cross - r);
        path.lineTo(left, head - eL + r);
    } else {
        path.moveTo(x0, cross);
        quarterArc(path, QPointF(x0, cross - r), r, pi / 2);
        path.lineTo(left, head - eL + r);
    }
    quarterArc(path, QPointF(x0, head - eL + r), r, pi);
    for (int i = 0; i <= edgeSegments; ++i) {
        const double u = x0 + i * (x1 - x0) / edgeSegments;
        double w = crestHeight(u);
        const double b = std::min(x1 - u, u - x0);
        // At b = 28, t is 0.5 and the height lies halfway between the end's and the crest's. At b
        // = 0 it is exactly the end's, the point where the corner arc stops.
        if (b < endBlend) {
            // Near an end the edge settles on the height found there, so the raised corner meets it.
            const double e = (u - x0) < (x1 - u) ? eL : eR;
            const double t = std::max(0.0, b / endBlend);
            w = e + (w - e) * (3 * t * t - 2 * t * t * t);
        }
        const double m = w > 0 ? std::min(head, w) : std::min(head, 0.0);
        path.lineTo(u, head - m);
    }
    quarterArc(path, QPointF(x1, head - eR + r), r, 3 * pi / 2);
    path.lineTo(right, cross - r);
    if (!edgeOnly) {
        quarterArc(path, QPointF(x1, cross - r), r, 0);
        path.closeSubpath();
    }
    return orientation(dockPosition, rect).map(path);
}

} // namespace quayline
