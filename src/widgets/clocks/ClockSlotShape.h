#pragma once

#include <QSizeF>

#include <algorithm>

namespace quayline {

// How the clock faces read a slot: m its shorter side, L its length along the dock. A slot is long when L exceeds
// 1.5 × m and very long past 2.5 × m; tall when its height exceeds 1.2 × its width. All comparisons are strict.
struct ClockSlotShape {
    double w = 0;
    double h = 0;
    bool isVertical = false;

    ClockSlotShape(QSizeF size, bool vertical)
        : w(size.width())
        , h(size.height())
        , isVertical(vertical) {}

    double m() const { return std::min(w, h); }
    double length() const { return isVertical ? h : w; }
    bool isLong() const { return length() > 1.5 * m(); }
    bool isVeryLong() const { return length() > 2.5 * m(); }
    bool isTall() const { return h > 1.2 * w; }
};

} // namespace quayline
