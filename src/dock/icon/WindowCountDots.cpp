/*
 * Draws a row or column of dots for a window count, with a plus after the third dot from four
 * windows on. The static length gives the extent along the dock's edge, and paint starts half that
 * length before the centre, so both must count dots, gaps and plus alike. Shapes are laid out
 * first and then drawn by one shared routine, which a card background runs twice, first for the
 * shadow.
 */
#include "dock/icon/WindowCountDots.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

QPen strokePen(const QColor& color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

// The outline is one closed path of twelve corners, so a translucent fill does not darken where
// the arms cross. For a 6 by 6 rectangle and thickness 0.34, h is 1.02 and each arm is 2.04 wide.
QPainterPath plusShape(const QRectF& r, double thickness) {
    const double h = thickness * std::min(r.width(), r.height()) / 2;
    const double cx = r.center().x();
    const double cy = r.center().y();
    QPainterPath path;
    path.moveTo(cx - h, r.top());
    for (const QPointF& p :
         {QPointF(cx + h, r.top()), QPointF(cx + h, cy - h), QPointF(r.right(), cy - h), QPointF(r.right(), cy + h),
          QPointF(cx + h, cy + h), QPointF(cx + h, r.bottom()), QPointF(cx - h, r.bottom()), QPointF(cx - h, cy + h),
          QPointF(r.left(), cy + h), QPointF(r.left(), cy - h), QPointF(cx - h, cy - h)})
        path.lineTo(p);
    path.closeSubpath();
    return path;
}

double WindowCountDots::length(int count, double dotSize, double dotSpacing) {
    // With size 4 and spacing 3, four or more windows take 12 + 9 + 6 = 27: the third gap
    // separates the last dot from the plus. Two windows take 8 + 3 = 11, and zero counts as one
    // dot, 4.
    if (count >= mostDots + 1) return mostDots * dotSize + mostDots * dotSpacing + plusScale * dotSize;
    const int dots = std::max(1, count);
    return dots * dotSize + (dots - 1) * dotSpacing;
}

void WindowCountDots::paint(QPainter& painter, const QPointF& centre) const {
    if (color.alpha() == 0) return;
    const bool horizontal = isHorizontal(position);
    const bool plus = count > mostDots;
    const int dots = plus ? mostDots : std::max(1, count);
    const auto at = [&](double along, double side) {
        const QPointF c =
            horizontal ? QPointF(centre.x() + along, centre.y()) : QPointF(centre.x(), centre.y() + along);
        return QRectF(c - QPointF(side / 2, side / 2), QSizeF(side, side));
    };
    QList<QRectF> dotRects;
    double along = -length() / 2;
    for (int i = 0; i < dots; ++i) {
        dotRects.append(at(along + dotSize / 2, dotSize));
        along += dotSize + dotSpacing;
    }
    // The loop leaves `along` one gap past the last dot, where the plus begins. At the default
    // sizes that is -13.5 + 21 = 7.5, so the plus ends at 13.5, the other end of the group.
    const QRectF plusRect = at(along + plusScale * dotSize / 2, plusScale * dotSize);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto drawGroup = [&](const QColor& fill, bool rims) {
        for (const QRectF& r : dotRects) {
            if (isOutlined) {
                // Stroked inside its bounds.
                painter.setPen(strokePen(fill, 0.75));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(r.adjusted(0.375, 0.375, -0.375, -0.375));
                continue;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(r);
            if (rims) {
                painter.setPen(strokePen(QColor(0, 0, 0, int(255 * 0.35)), 0.25));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(r.adjusted(0.125, 0.125, -0.125, -0.125));
            }
        }
        // The plus is filled in the outlined style too; only the dots become rings.
        if (!plus) return;
        const QPainterPath shape = plusShape(plusRect, onCardBackground ? 0.3 : 0.34);
        painter.fillPath(shape, fill);
        if (rims) painter.strokePath(shape, strokePen(QColor(0, 0, 0, int(255 * 0.35)), 0.25));
    };
    if (onCardBackground) {
        // The group's shadow: black at 0.45, half a point down.
        painter.save();
        painter.translate(0, 0.5);
        drawGroup(QColor(0, 0, 0, int(255 * 0.45)), false);
        painter.restore();
    }
    drawGroup(color, onCardBackground);
    painter.restore();
}

} // namespace quayline
