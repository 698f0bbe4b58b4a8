#pragma once

#include <QPainterPath>

class QPainter;

namespace quayline {

// The corner radius of an icon's rounded outline, as a share of its size.
inline constexpr double iconCornerFraction = 0.2237;

// The rounded outline of an icon of this size.
QPainterPath iconClipPath(double size);
// Clips the painter to the icon outline when enabled; otherwise leaves it alone.
void clipIconShape(QPainter& painter, bool enabled, double size);

} // namespace quayline
