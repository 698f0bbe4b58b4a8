#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>

namespace quayline {

// The funnel a window's image takes into its dock icon. Rectangles are display-local points, origin top left,
// y growing downward. Progress 0 is the window itself, 1 the window collapsed onto the icon.
struct GenieEffect {
    enum class Edge { bottom, top, left, right };

    // Along the dock edge (u) and across it toward the dock (v).
    struct EdgeSpans {
        double uMin = 0;
        double uMax = 0;
        double vFar = 0;
        double vNear = 0;
        bool operator==(const EdgeSpans&) const = default;
    };

    using Quad = std::array<QPointF, 4>; // top left, top right, bottom right, bottom left as laid out

    QRectF source;
    QRectF target;
    Edge edge = Edge::bottom;
    double bendShare = 0.4;

    // The strips always travel at least this far past the window's side nearest the dock.
    static constexpr double minimumTravel = 48;

    EdgeSpans edgeSpans(const QRectF& rect) const;
    // The strip between the window fractions `from` and `to` (0 = the side farthest from the dock) at a progress.
    Quad quad(double from, double to, double progress) const;
    // Number of strips the window is cut into: one per 5 points across the dock edge, 8 to 96.
    int stripCount() const;

    bool operator==(const GenieEffect&) const = default;
};

// The projective transform that maps the rectangle (0, 0)-(width, height) onto the four points; a collapsed
// quadrilateral gives a flat affine map that draws nothing.
QTransform genieTransform(const GenieEffect::Quad& quad, double width, double height);

} // namespace quayline
