#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace quayline {

// The indicator of a launching app: its dots (or, with no dots, a capsule bar), all fading together from full
// to a quarter and back, 0.6 s each way with ease-in-ease-out, for 32 s at the animation speed of its start.
struct LaunchingIndicatorPulse {
    static constexpr double fadeDuration = 0.6;       // seconds, one way
    static constexpr double repeatCount = 80.0 / 3.0; // fade-outs and back
    static constexpr double lowestOpacity = 0.25;

    QColor color;
    int dotCount = 1; // less than 1: one bar
    double barLength = 0;
    double thickness = 3;
    double dotSize = 3;
    double dotSpacing = 3;
    bool isHorizontal = true;

    // `elapsed` seconds after the pulse began at animation speed `speed`; 1 once over, and always at 3.99 or more.
    // A speed of 0 or less, or not a number, plays as 1.
    static double pulseOpacity(double elapsed, double speed);
    static bool isPulsing(double elapsed, double speed);
    // The pulse's whole length in seconds at that speed.
    static double duration(double speed);

    void paint(QPainter& painter, const QPointF& centre, double elapsed, double speed) const;
};

} // namespace quayline
