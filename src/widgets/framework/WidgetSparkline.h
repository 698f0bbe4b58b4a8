#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace quayline {

// A line chart across the whole rectangle: the values evenly spaced from the left edge to the right, scaled to
// `maxValue` (else the largest value), a value at the top touching the upper edge by half a line and 0 lying half
// a line above the bottom; optionally a fading area under the line. Fewer than two values draw nothing.
struct WidgetSparkline {
    std::vector<double> values;
    std::optional<double> maxValue;
    QColor tint;
    double lineWidth = 1.5;
    bool filled = false;

    // The line's points in `rect`'s coordinates.
    QList<QPointF> points(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect) const;

    bool operator==(const WidgetSparkline&) const = default;
};

} // namespace quayline
