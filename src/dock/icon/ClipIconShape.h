#pragma once

#include <QPainterPath>

class QPainter;

namespace quayline {

// The rounded outline of an icon of this size: corner radius 0.2237 × size.
QPainterPath iconClipPath(double size);
// Clips the painter to the icon outline when enabled; otherwise leaves it alone.
void clipIconShape(QPainter& painter, bool enabled, double size);

} // namespace quayline
