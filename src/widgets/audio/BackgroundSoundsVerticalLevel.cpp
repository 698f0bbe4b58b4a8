/*
 * Paints the track and, over it, the bar that filled() computes, so the drawn level and the
 * geometry given to callers agree.
 */
#include "widgets/audio/BackgroundSoundsVerticalLevel.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

QRectF BackgroundSoundsVerticalLevel::filled(const QRectF& rect) const {
    if (progress <= 0 || rect.isEmpty()) return {};
    // In a rectangle 10 wide and 100 high, progress 0.03 gives a bar of 10, 0.4 gives 40 and 1.5
    // is held at 100. The outer minimum keeps the bar inside a rectangle that is wider than high.
    const double height = std::min(rect.height(), std::max(rect.width(), rect.height() * std::min(progress, 1.0)));
    return QRectF(rect.left(), rect.bottom() - height, rect.width(), height);
}

void BackgroundSoundsVerticalLevel::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    if (rect.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = rect.width() / 2;
    QColor track = palette.color(QPalette::WindowText);
    track.setAlphaF(0.15f);
    painter.setBrush(track);
    painter.drawRoundedRect(rect, radius, radius);
    if (const QRectF bar = filled(rect); !bar.isEmpty()) {
        painter.setBrush(tint);
        painter.drawRoundedRect(bar, radius, radius);
    }
    painter.restore();
}

} // namespace quayline
