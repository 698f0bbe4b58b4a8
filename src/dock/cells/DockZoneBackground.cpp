/*
 * Paints a drop zone's fill and border and computes the states between two such backgrounds.
 * blend() returns an ordinary value, so paint() needs to know nothing about a transition in
 * progress.
 */
#include "dock/cells/DockZoneBackground.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace quayline {

namespace {

// Blends each channel on its own, alpha included. Both colours are converted to RGB first, so that
// colours given in different specs mix by the same components.
QColor mix(const QColor& from, const QColor& to, double t) {
    const QColor a = from.toRgb(), b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Takes away only the alpha and keeps the other channels, so a blend with the result changes
// opacity without drifting through black.
QColor clear(const QColor& colour) {
    QColor c = colour;
    c.setAlphaF(0);
    return c;
}

} // namespace

void DockZoneBackground::paint(QPainter& painter, const QRectF& rect, double cornerRadius) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.fillPath(shape, fill);
    if (lineWidth > 0 && stroke.alphaF() > 0) {
        // Inside the shape: the stroke's centre line runs half its width in.
        const double inset = lineWidth / 2;
        QPainterPath border;
        const double radius = std::max(0.0, cornerRadius - inset);
        border.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
        QPen pen(stroke, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        if (!dash.isEmpty()) {
            // Qt counts dashes in line widths.
            QList<qreal> pattern;
            for (double length : dash)
                pattern.append(length / lineWidth);
            pen.setDashPattern(pattern);
            pen.setDashOffset(0);
        }
        painter.strokePath(border, pen);
    }
    painter.restore();
}

std::optional<DockZoneBackground> DockZoneBackground::blend(const std::optional<DockZoneBackground>& from,
                                                            const std::optional<DockZoneBackground>& to,
                                                            double progress) {
    const double t = std::clamp(progress, 0.0, 1.0);
    if (!from && !to) return std::nullopt;
    // At either end the given side is returned as it is, nullopt included, so a finished
    // transition leaves no blended copy behind.
    if (t >= 1) return to;
    if (t <= 0) return from;
    const DockZoneBackground a = from.value_or(DockZoneBackground{clear(to->fill), clear(to->stroke), to->lineWidth, {}});
    const DockZoneBackground b = to.value_or(DockZoneBackground{clear(a.fill), clear(a.stroke), a.lineWidth, {}});
    // Widths 1 and 3 at t 0.25 give 1.5. Dash patterns may differ in length and are not
    // interpolated: they switch at once, and t 0.5 already takes the second one.
    return DockZoneBackground{mix(a.fill, b.fill, t), mix(a.stroke, b.stroke, t),
                              a.lineWidth + (b.lineWidth - a.lineWidth) * t, t < 0.5 ? a.dash : b.dash};
}

} // namespace quayline
