#pragma once

#include <cmath>
#include <numbers>

// Small numeric helpers the dock's drawing and motion share.
namespace quayline {

// The straight blend from `a` (t = 0) to `b` (t = 1).
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

inline double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

inline double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace quayline
