#include "dock/icon/WindowCountDots.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

double WindowCountDots::length(int count, double dotSize, double dotSpacing) {
    if (count <= 0) return 0;
    return count * dotSize + (count - 1) * dotSpacing;
}

void WindowCountDots::paint(QPainter& painter, const QPointF& centre) const {
    if (count <= 0 || color.alpha() == 0) return;
    const bool horizontal = isHorizontal(position);
    const double total = length();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isOutlined) {
        painter.setPen(QPen(color, 1.0));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
    }
    for (int i = 0; i < count; ++i) {
        const double along = -total / 2 + i * (dotSize + dotSpacing) + dotSize / 2;
        const QPointF c =
            horizontal ? QPointF(centre.x() + along, centre.y()) : QPointF(centre.x(), centre.y() + along);
        const double r = isOutlined ? dotSize / 2 - 0.5 : dotSize / 2;
        painter.drawEllipse(c, r, r);
    }
    painter.restore();
}

} // namespace quayline
