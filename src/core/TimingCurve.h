#pragma once

namespace quayline {

// A cubic timing curve from (0, 0) to (1, 1) through the two control points.
struct TimingCurve {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    // The curve's value at `progress` (clamped to 0...1).
    double value(double progress) const;
};

inline constexpr TimingCurve easeInOutCurve{0.42, 0, 0.58, 1};
inline constexpr TimingCurve easeInCurve{0.42, 0, 1, 1};
inline constexpr TimingCurve easeOutCurve{0, 0, 0.58, 1};
// A panel's size and a child panel's frame heading for a new value: fast at first, settling gently.
inline constexpr TimingCurve panelResizeCurve{0.2, 0.9, 0.3, 1.0};

} // namespace quayline
