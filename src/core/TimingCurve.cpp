#include "core/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

double bezier(double a, double b, double t) {
    // One coordinate of the cubic from 0 to 1 with control values a and b.
    const double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

double bezierSlope(double a, double b, double t) {
    const double u = 1 - t;
    return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}

} // namespace

double TimingCurve::value(double progress) const {
    const double x = std::clamp(progress, 0.0, 1.0);
    if (x <= 0 || x >= 1) return x;
    // Newton's steps from the linear guess, bisection where the slope is flat.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(x1, x2, t) - x;
        if (std::abs(error) < 1e-9) return bezier(y1, y2, t);
        const double slope = bezierSlope(x1, x2, t);
        if (std::abs(slope) < 1e-6) break;
        t = std::clamp(t - error / slope, 0.0, 1.0);
    }
    double low = 0, high = 1;
    t = x;
    for (int i = 0; i < 40; ++i) {
        const double at = bezier(x1, x2, t);
        if (std::abs(at - x) < 1e-9) break;
        (at < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return bezier(y1, y2, t);
}

} // namespace quayline
