#include "dock/icon/LaunchingIndicatorPulse.h"

#include "dock/icon/WindowCountDots.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace quayline {

double LaunchingIndicatorPulse::pulseOpacity(double phaseTime) {
    const double wave = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * phaseTime / period);
    return 0.35 + 0.65 * wave;
}

void LaunchingIndicatorPulse::paint(QPainter& painter, const QPointF& centre, double phaseTime) const {
    painter.save();
    painter.setOpacity(painter.opacity() * pulseOpacity(phaseTime));
    if (dotCount > 0) {
        WindowCountDots dots{dotCount, color,      isHorizontal ? DockPosition::bottom : DockPosition::left,
                             dotSize,  dotSpacing, false,
                             false};
        dots.paint(painter, centre);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const QSizeF size = isHorizontal ? QSizeF(barLength, thickness) : QSizeF(thickness, barLength);
        const QRectF bar(centre - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawRoundedRect(bar, thickness / 2, thickness / 2);
    }
    painter.restore();
}

} // namespace quayline
