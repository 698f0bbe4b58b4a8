#pragma once

#include <QColor>
#include <QPalette>
#include <QRectF>

class QPainter;

namespace quayline {

// The ring of the focus timers: a gauge of `progress` in a `size` × `size` square centred in the rectangle, its
// line max(0.1 × size, 2.5) wide over a 15% track; the label goes in labelRect, inset by 0.17 × size.
struct FocusRing {
    double progress = 0;
    double size = 40;
    QColor tint;

    double lineWidth() const;
    QRectF frame(const QRectF& rect) const;
    QRectF labelRect(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// The timers' colours.
QColor focusOrange();
QColor focusGreen();

} // namespace quayline
