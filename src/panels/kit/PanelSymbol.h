#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// The symbols of the panel kit's controls, drawn in one colour into a square box: the window-control and
// disclosure glyphs are strokes of our own, so they look the same on every desktop; any other name is the icon
// theme's picture for it, in one colour (WidgetRestingGlyph::symbolImage).
struct PanelSymbol {
    // Whether `name` is one of the glyphs drawn as strokes.
    static bool isDrawn(const QString& name);
    // Draws the symbol centred in `box`; the weight thickens the strokes. False when nothing could be drawn.
    static bool paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
                      QFont::Weight weight = QFont::Normal);
};

} // namespace quayline
