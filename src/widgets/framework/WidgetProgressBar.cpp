/*
 * Draws the bar as two capsules, where the filled one is the track rectangle with a shortened
 * width, so both share left edge, height and vertical centre.
 */
#include "widgets/framework/WidgetProgressBar.h"

#include "kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetShapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

QRectF WidgetProgressBar::track(const QRectF& rect) const {
    const double height = std::max(0.0, thickness);
    return QRectF(rect.left(), rect.center().y() - height / 2, rect.width(), height);
}

QRectF WidgetProgressBar::filled(const QRectF& rect) const {
    QRectF bar = track(rect);
    // NaN fills nothing.
    const double share = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    // With a track 200 wide and a progress of 0.25 the fill is 50 wide; at 0 the rectangle is
    // empty and fillCapsule leaves only the track.
    bar.setWidth(bar.width() * share);
    return bar;
}

void WidgetProgressBar::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor trackColour = widgetForeground(palette, WidgetForeground::primary);
    trackColour.setAlphaF(trackColour.alphaF() * 0.15f);
    fillCapsule(painter, track(rect), trackColour);
    fillCapsule(painter, filled(rect), tint);
    painter.restore();
}

} // namespace quayline
