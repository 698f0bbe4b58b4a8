#pragma once

#include <QColor>
#include <QPalette>
#include <QRectF>

class QPainter;

namespace quayline {

// A circular gauge in the largest circle that fits the rectangle, its stroke kept inside: a faint full track and,
// from 12 o'clock clockwise, an arc in the tint over `progress` (held to 0…1) of the turn, with round ends.
struct WidgetGaugeRing {
    double progress = 0;
    double lineWidth = 4;
    QColor tint;
    double trackOpacity = 0.15;

    // The circle the strokes run along: the fitted circle less half a line on every side.
    QRectF circle(const QRectF& rect) const;
    double clampedProgress() const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;

    bool operator==(const WidgetGaugeRing&) const = default;
};

} // namespace quayline
