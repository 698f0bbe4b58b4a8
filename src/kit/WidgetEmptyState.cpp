/*
 * Draws the empty face either through a WidgetGlyphTile or, when there is no message, as a bare
 * glyph.
 */
#include "kit/WidgetEmptyState.h"

#include <algorithm>

namespace quayline {

std::optional<WidgetGlyphTile> WidgetEmptyState::tile() const {
    // Only an absent message drops the tile; an empty string still makes one.
    if (!message) return std::nullopt;
    WidgetGlyphTile face;
    face.symbol = symbol;
    face.title = *message;
    face.layout = layout;
    return face;
}

void WidgetEmptyState::paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const {
    if (const auto face = tile()) {
        face->paint(painter, origin, palette);
        return;
    }
    // Matches the tile's glyph-only size: 26.4 in a 48-point slot.
    const double m = std::min(layout.size.width(), layout.size.height());
    WidgetRestingGlyph{symbol, m * 0.55, std::nullopt, std::nullopt}.paint(painter, QRectF(origin, layout.size),
                                                                           palette);
}

} // namespace quayline
