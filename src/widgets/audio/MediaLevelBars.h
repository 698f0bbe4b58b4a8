#pragma once

#include <QColor>
#include <QRectF>

#include <vector>

class QPainter;
class QPalette;

namespace quayline {

// A segmented level meter: `bars` capsules side by side (horizontal, lit from the left) or stacked (vertical, lit
// from the bottom), 2 points apart, the first ceil(bars × level) of them in `tint`, the rest faint.
struct MediaLevelBars {
    double level = 0; // clamped to 0...1
    int bars = 0;
    QColor tint;
    Qt::Orientation axis = Qt::Horizontal;

    static constexpr double spacing = 2;

    int litCount() const;
    // One rectangle per bar, by position from the start of the fill (left or bottom).
    std::vector<QRectF> barRects(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

} // namespace quayline
