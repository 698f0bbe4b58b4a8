#pragma once

#include <QColor>
#include <QPalette>
#include <QRectF>

class QPainter;

namespace quayline {

// A horizontal capsule bar across the whole width it is given, `thickness` points high and centred on its height:
// a faint track, and over it the tint filling `progress` (held to 0…1) of the width from the leading end.
struct WidgetProgressBar {
    double progress = 0;
    QColor tint;
    double thickness = 4;

    // The track, and the filled part of it.
    QRectF track(const QRectF& rect) const;
    QRectF filled(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;

    bool operator==(const WidgetProgressBar&) const = default;
};

} // namespace quayline
