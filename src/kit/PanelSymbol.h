#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// The kit's symbols: the symbol catalogue's picture for a name, in one colour, fitted into a square. A name the
// catalogue lacks draws nothing.
struct PanelSymbol {
    // The symbol in `colour`, `pixels` × `pixels`; null for a name without a picture. Kept in the pixmap cache.
    static QImage image(const QString& name, int pixels, const QColor& colour);
    // Draws the symbol into the largest square centred in `box`, at the painter's pixel density. False when nothing
    // was drawn.
    static bool paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour);
};

} // namespace quayline
