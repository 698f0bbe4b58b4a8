/*
 * Draws the switch and answers whether a point hits it. Both start from the same centred frame, so
 * the clickable shape is the capsule that is seen.
 */
#include "widgets/framework/WidgetSwitch.h"

#include "kit/DockAccentColor.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetShapes.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

QRectF WidgetSwitch::frame(const QRectF& rect) const {
    return QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

bool WidgetSwitch::contains(const QRectF& rect, const QPointF& point) const {
    // Testing the path rather than the frame leaves out the corners beyond the rounded ends.
    return capsulePath(frame(rect)).contains(point);
}

void WidgetSwitch::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    const QRectF track = frame(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplying keeps an opacity the caller has already set.
    painter.setOpacity(painter.opacity() * (isEnabled ? 1.0 : 0.5));
    painter.setPen(Qt::NoPen);
    QColor off = widgetForeground(palette, WidgetForeground::primary);
    off.setAlphaF(off.alphaF() * 0.18f);
    fillCapsule(painter, track, isOn ? dockAccentColor(palette) : off);

    // The knob is 18 − 4 = 14 points wide and has 32 − 4 − 14 = 14 to travel, so its left edge
    // runs from 2 to 16.
    const double knob = size.height() - 2 * knobInset;
    const double position = std::clamp(knobPosition.value_or(isOn ? 1.0 : 0.0), 0.0, 1.0);
    const QRectF knobRect(track.left() + knobInset + position * (size.width() - 2 * knobInset - knob),
                          track.top() + knobInset, knob, knob);
    // The knob's shadow: black at 0.2, half a point down, a point soft (two faint rings stand in for the blur).
    for (const auto& [grow, alpha] : {std::pair{1.0, 0.08}, std::pair{0.5, 0.12}}) {
        // Where both rings overlap the black adds up to about 0.19; outside the smaller one it is
        // 0.08.
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(alpha)));
        painter.drawEllipse(knobRect.translated(0, 0.5).adjusted(-grow, -grow, grow, grow));
    }
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
    painter.restore();
}

} // namespace quayline
