#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quayline {

// The shapes and colour blends that panel kit views paint with; the text styles and foreground levels are
// WidgetTextStyle's. Views draw in their palette's colours, so a panel's light or dark palette reaches them all.
struct PanelPalette {
    // The colour with its opacity replaced by `alpha` (0...1).
    static QColor withAlpha(QColor colour, double alpha);
    // The colour drawn at `opacity`: its own opacity multiplied by it, kept within 0...1 (a factor that is not a
    // number gives a clear colour).
    static QColor scaledAlpha(QColor colour, double opacity);
    // From `from` at 0 to `to` at 1, every channel and the opacity alike (hover cross-fades).
    static QColor mix(const QColor& from, const QColor& to, double t);
    // Red, green and blue each moved by `factor` of its distance to the largest of the three (away from it for a
    // negative factor), in sRGB and kept within 0...1; the opacity stays. A colour sRGB cannot hold is returned
    // as it is.
    static QColor shiftedTowardStrongestChannel(const QColor& colour, double factor);
    // Fills the rounded rectangle (a capsule when the radius is half the height or more).
    static void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour);
    // A border of `width` drawn inside the edge of that rectangle.
    static void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double width);
};

} // namespace quayline
