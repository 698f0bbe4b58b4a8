/*
 * Centres a square gauge in whatever rectangle it is given and scales line width and label inset
 * with the square's side, leaving the drawing itself to WidgetGaugeRing.
 */
#include "widgets/clocks/FocusRing.h"

#include "widgets/framework/WidgetGaugeRing.h"

#include <algorithm>

namespace quayline {

double FocusRing::lineWidth() const {
    // The floor takes over below a size of 25: at 20 the line is 2.5 wide, not 2.
    return std::max(0.1 * size, 2.5);
}

QRectF FocusRing::frame(const QRectF& rect) const {
    return {rect.center().x() - size / 2, rect.center().y() - size / 2, size, size};
}

QRectF FocusRing::labelRect(const QRectF& rect) const {
    const double inset = 0.17 * size;
    return frame(rect).adjusted(inset, inset, -inset, -inset);
}

void FocusRing::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    WidgetGaugeRing{progress, lineWidth(), tint, 0.15}.paint(painter, frame(rect), palette);
}

QColor focusOrange() {
    return {255, 149, 0};
}

QColor focusGreen() {
    return {52, 199, 89};
}

} // namespace quayline
