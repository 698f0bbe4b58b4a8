#pragma once

#include "platform/Appearance.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>

class QPainter;

namespace quayline {

// The text styles and colours of panel kit views; sizes in points (pixel sizes at density 1). Views draw in
// their palette's colours, so a panel's light or dark palette reaches everything inside it.
struct PanelPalette {
    static constexpr int body = 13;
    static constexpr int caption = 10;
    static constexpr int caption2 = 10;

    static QFont font(int size, QFont::Weight weight) {
        QFont font;
        font.setPixelSize(size);
        font.setWeight(weight);
        return font;
    }
    // The label colour of the palette, and its secondary shade.
    static QColor primary(const QPalette& palette) { return palette.color(QPalette::WindowText); }
    static QColor secondary(const QPalette& palette) {
        QColor colour = primary(palette);
        colour.setAlphaF(colour.alphaF() * 0.55f);
        return colour;
    }
    static platform::ColorScheme colorScheme(const QPalette& palette) {
        return palette.color(QPalette::Window).lightness() < 128 ? platform::ColorScheme::dark
                                                                 : platform::ColorScheme::light;
    }
    static QColor withOpacity(QColor colour, double opacity) {
        colour.setAlphaF(float(opacity));
        return colour;
    }
    // From `from` at 0 to `to` at 1, every channel and the opacity alike (hover cross-fades).
    static QColor mix(const QColor& from, const QColor& to, double t);
    // Fills the rounded rectangle (a capsule when the radius is half the height or more).
    static void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour);
    // A border of `width` drawn inside the edge of that rectangle.
    static void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double width);
};

} // namespace quayline
