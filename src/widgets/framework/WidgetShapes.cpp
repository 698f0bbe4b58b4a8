/*
 * Builds capsule outlines and fills them, for drawing and hit testing alike.
 */
#include "widgets/framework/WidgetShapes.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

QPainterPath capsulePath(const QRectF& rect) {
    QPainterPath path;
    // A 40 × 10 rectangle gets a radius of 5, so its short ends become half circles.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& colour) {
    if (rect.isEmpty()) return;
    painter.fillPath(capsulePath(rect), colour);
}

} // namespace quayline
