#pragma once

#include "widgets/weather/SunCycleSnapshot.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

class QPainter;

namespace quayline {

// One day's solar elevation as a curve over the horizon, with the Sun's position now: the part above the horizon
// solid over a soft fill, the night part dashed. Fills the rectangle it is given; recomputed on every paint.
struct SunElevationCurve {
    // The layout in the view's own coordinates (origin top-left, y down).
    struct Geometry {
        double inset = 0;
        double top = 10; // the elevations at the top and bottom of the usable height
        double bottom = -10;
        std::vector<QPointF> points;
        double horizonY = 0;
        QPointF sun;
        bool sunIsUp = false;
    };

    SunCycleSnapshot snapshot;
    double lineWidth = 2;
    double sunSize = 12;

    Geometry geometry(QSizeF size) const;
    void paint(QPainter& painter, const QRectF& rect) const;
};

} // namespace quayline
