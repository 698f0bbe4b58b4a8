#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace quayline {

// The glossy disc under a window-action symbol: a body shaded from a little darker at the top to a little
// lighter at the bottom of its base colour, and a thin white rim that is bright at the top and bottom.
struct TrafficLightOrb {
    QColor base;
    double diameter = 0;

    static constexpr double shade = 0.16;

    // A fourteenth of the diameter, never thinner than half a point.
    static double rimWidth(double diameter);
    // The body's two gradient colours, at a quarter and three quarters of the height.
    QColor topColor() const;
    QColor bottomColor() const;
    void paint(QPainter& painter, const QPointF& centre) const;
};

} // namespace quayline
