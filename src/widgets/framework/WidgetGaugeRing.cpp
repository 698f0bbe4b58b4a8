/*
 * Works out the circle of a gauge and strokes the track and then the progress arc on it, leaving
 * the painter's state as it was.
 */
#include "widgets/framework/WidgetGaugeRing.h"

#include "kit/WidgetTextStyle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

QRectF WidgetGaugeRing::circle(const QRectF& rect) const {
    // A stroke lies half on each side of its path. In 40 by 30 with a line of 4, the inset is 2
    // and the diameter 26, so the outer edge spans exactly 30.
    const double inset = std::max(0.0, lineWidth) / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    const double diameter = std::max(0.0, std::min(inner.width(), inner.height()));
    return QRectF(inner.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
}

double WidgetGaugeRing::clampedProgress() const {
    // NaN is caught first because std::clamp would pass it through.
    return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
}

void WidgetGaugeRing::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    const QRectF ring = circle(rect);
    if (ring.isEmpty() || lineWidth <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    QColor track = widgetForeground(palette, WidgetForeground::primary);
    track.setAlphaF(track.alphaF() * float(std::clamp(trackOpacity, 0.0, 1.0)));
    QPen trackPen(track, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    trackPen.setMiterLimit(10);
    painter.setPen(trackPen);
    painter.drawEllipse(ring);

    const double share = clampedProgress();
    if (share > 0) {
        painter.setPen(QPen(tint, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A full turn is drawn as a closed ellipse without caps; a quarter spans -1440 from 1440
        // and ends at 3 o'clock.
        if (share >= 1) {
            painter.drawEllipse(ring);
        } else {
            // Qt's angles run anticlockwise from 3 o'clock in sixteenths of a degree.
            painter.drawArc(ring, 90 * 16, -int(std::lround(share * 360 * 16)));
        }
    }
    painter.restore();
}

} // namespace quayline
