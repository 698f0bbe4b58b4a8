#pragma once

#include <QColor>
#include <QPalette>
#include <QRectF>

class QPainter;

namespace quayline {

// A vertical level gauge, filling from the bottom: a capsule track in the primary colour at 15 % over the
// whole rectangle and a capsule in the tint, max(width, height × progress) tall, none at 0, so a small level
// shows as a dot as wide as the track.
struct BackgroundSoundsVerticalLevel {
    double progress = 0;
    QColor tint;

    // Empty when nothing is filled.
    QRectF filled(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;

    bool operator==(const BackgroundSoundsVerticalLevel&) const = default;
};

} // namespace quayline
