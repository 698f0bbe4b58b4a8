/*
 * Scales the values into a polyline and strokes it, over a gradient area when one is wanted. The
 * scaling is all in points, and paint only connects what that returns, so an empty list ends the
 * drawing early.
 */
#include "widgets/framework/WidgetSparkline.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {

QList<QPointF> WidgetSparkline::points(const QRectF& rect) const {
    QList<QPointF> line;
    const qsizetype count = qsizetype(values.size());
    if (count < 2) return line;
    double top = 0;
    if (maxValue) {
        top = *maxValue;
    } else {
        // NaN counts as the top, so it can't pull the top down either.
        top = -INFINITY;
        for (double value : values)
            if (!std::isnan(value)) top = std::max(top, value);
    }
    // The floor keeps the division below away from zero: values that are all zero, negative or NaN
    // end up with a top of 0.0001.
    top = std::isnan(top) ? 0.0001 : std::max(0.0001, top);
    const double width = rect.width();
    const double height = rect.height();
    for (qsizetype i = 0; i < count; ++i) {
        const double value = values[size_t(i)];
        const double share = std::isnan(value) ? 1.0 : std::clamp(value / top, 0.0, 1.0);
        // In a rectangle from y 0 to 20 with a line width of 2, share 1 gives y 1 and share 0
        // gives y 19, so the stroke stays inside.
        line << QPointF(rect.left() + width / double(count - 1) * double(i),
                        rect.top() + height - share * (height - lineWidth) - lineWidth / 2);
    }
    return line;
}

void WidgetSparkline::paint(QPainter& painter, const QRectF& rect) const {
    const QList<QPointF> line = points(rect);
    if (line.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (filled) {
        QPainterPath area(QPointF(line.first().x(), rect.bottom()));
        for (const QPointF& point : line)
            area.lineTo(point);
        area.lineTo(line.last().x(), rect.bottom());
        area.closeSubpath();
        // The fade spans the rectangle, not the line's own bounds, so a given height has the same
        // colour whatever the values.
        QLinearGradient fade(rect.topLeft(), rect.bottomLeft());
        QColor from = tint;
        from.setAlphaF(tint.alphaF() * 0.35f);
        QColor to = tint;
        to.setAlphaF(tint.alphaF() * 0.03f);
        fade.setColorAt(0, from);
        fade.setColorAt(1, to);
        painter.fillPath(area, fade);
    }
    QPen pen(tint, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line.constData(), int(line.size()));
    painter.restore();
}

} // namespace quayline
