/*
 * Derives colours and paints rounded shapes for panel views, without keeping any state. The colour
 * functions return new values and bound the channels they compute to 0...1. The two painting
 * functions save and restore the painter, so the antialiasing they turn on does not leak to the
 * caller.
 */
#include "kit/PanelPalette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {

QColor PanelPalette::withAlpha(QColor colour, double alpha) {
    // Clamping would let a NaN through, so non-finite input is caught first; infinity therefore
    // gives 0, not 1.
    colour.setAlphaF(float(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0));
    return colour;
}

QColor PanelPalette::scaledAlpha(QColor colour, double opacity) {
    return withAlpha(colour, colour.alphaF() * opacity);
}

// Colour channels are blended without weighting by opacity. To fade a colour in without a dark
// tint, start from that same colour at opacity 0 rather than from transparent black.
QColor PanelPalette::mix(const QColor& from, const QColor& to, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QColor PanelPalette::shiftedTowardStrongestChannel(const QColor& colour, double factor) {
    if (!colour.isValid() || !std::isfinite(factor)) return colour;
    // Only an extended-range colour reads outside 0...1 here; one that sRGB cannot hold stays as it is.
    const auto inGamut = [](double channel) { return channel >= 0 && channel <= 1; };
    if (!(inGamut(colour.redF()) && inGamut(colour.greenF()) && inGamut(colour.blueF()))) return colour;
    const QColor rgb = colour.toRgb();
    const double strongest = std::max({rgb.redF(), rgb.greenF(), rgb.blueF()});
    const auto shift = [&](double channel) {
        // At factor 0.5, channels 0.2, 0.4, 0.8 become 0.5, 0.6, 0.8; at -0.5 they become 0, 0.2,
        // 0.8, the first clamped from -0.1. The strongest channel stays put, and so does any grey.
        return float(std::clamp(channel + factor * (strongest - channel), 0.0, 1.0));
    };
    return QColor::fromRgbF(shift(rgb.redF()), shift(rgb.greenF()), shift(rgb.blueF()), rgb.alphaF());
}

void PanelPalette::fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour) {
    if (rect.isEmpty()) return;
    // A radius of 20 on a 40 by 10 rectangle is cut to 5, giving round ends.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(rect, r, r);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, colour);
    painter.restore();
}

void PanelPalette::strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& colour,
                                double width) {
    if (rect.isEmpty()) return;
    // A pen straddles its path, so the path moves in by half the width. For width 2 and radius 8
    // it runs 1 inside with radius 7, and the outer edge of the stroke meets the rectangle at
    // radius 8.
    const double inset = width / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    const double r = std::clamp(radius - inset, 0.0, std::min(inner.width(), inner.height()) / 2);
    QPainterPath edge;
    edge.addRoundedRect(inner, r, r);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(edge, QPen(colour, width));
    painter.restore();
}

} // namespace quayline
