#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace quayline::test {

// What a window does with a repaint: the asked area cleared, then drawn with the paint clipped to it. The pixels
// outside it stay as they were, as a window's do between paints.
inline void repaintInto(QImage& window, const QRegion& asked, const std::function<void(QPainter&)>& paint) {
    QPainter painter(&window);
    painter.setClipRegion(asked);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(asked.boundingRect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paint(painter);
}

// The largest difference of a colour channel between two pictures: a stale pixel differs by far more than the
// rounding of a resampled raster, which depends on where the repaint's clip starts a row.
inline int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

} // namespace quayline::test
