/*
 * Builds an icon's rounded outline, the corner radius growing with the size (22.37 for a size of
 * 100), and optionally narrows a painter's clip to it.
 */
#include "dock/icon/ClipIconShape.h"

#include <QPainter>

namespace quayline {

QPainterPath iconClipPath(double size) {
    QPainterPath path;
    const double radius = size * iconCornerFraction;
    path.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    return path;
}

void clipIconShape(QPainter& painter, bool enabled, double size) {
    if (!enabled) return;
    painter.setClipPath(iconClipPath(size), Qt::IntersectClip);
}

} // namespace quayline
