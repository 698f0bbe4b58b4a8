#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace quayline {

// The indicator of a launching app: its dots (or, with no dots, a bar) breathing in and out.
struct LaunchingIndicatorPulse {
    static constexpr double period = 1.0; // seconds per breath

    QColor color;
    int dotCount = 0;
    double barLength = 0;
    double thickness = 3;
    double dotSize = 4;
    double dotSpacing = 3;
    bool isHorizontal = true;

    // The opacity at `phaseTime` seconds into the pulse: 0.35 to 1.
    static double pulseOpacity(double phaseTime);
    void paint(QPainter& painter, const QPointF& centre, double phaseTime) const;
};

} // namespace quayline
