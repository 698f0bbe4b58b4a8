#include "core/ScaledFont.h"

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Far beyond any text on a screen; keeps the conversion to a whole pixel count defined.
constexpr double largestSize = 10000;

double boundedSize(double size) {
    return size >= 1 ? std::min(size, largestSize) : 1; // NaN fails `>=` and becomes 1
}

} // namespace

QFont scaledFont(const QFont& base, double factor) {
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(boundedSize(base.pointSizeF() * factor));
    else
        font = fontAtPixels(base, base.pixelSize() * factor);
    return font;
}

QFont fontAtPixels(const QFont& base, double pixels) {
    QFont font = base;
    font.setPixelSize(int(std::lround(boundedSize(pixels))));
    return font;
}

} // namespace quayline
