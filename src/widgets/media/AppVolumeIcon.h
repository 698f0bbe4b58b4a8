#pragma once

#include <QImage>
#include <QPalette>
#include <QRectF>

class QPainter;

namespace quayline {

// An application's icon in the mixer, filling a size × size square centred in the rectangle; without an icon,
// the "app.dashed" symbol at half that size.
struct AppVolumeIcon {
    QImage image;
    double size = 20;
    double opacity = 1;

    QRectF frame(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

} // namespace quayline
