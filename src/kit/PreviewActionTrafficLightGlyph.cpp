/*
 * Paints a window action's mark over an orb, both sized from one symbol box and centred on the
 * same point. Colours come from the action itself or, in monochrome, from fixed greys and white.
 */
#include "kit/PreviewActionTrafficLightGlyph.h"

#include "kit/PanelSymbol.h"
#include "kit/TrafficLightOrb.h"
#include "model/WindowAction.h"

#include <QPainter>

#include <cmath>

namespace quayline {

PreviewActionTrafficLightGlyph::Colors PreviewActionTrafficLightGlyph::colors() const {
    if (!useMonochrome) {
        const WindowAction presentation(action);
        return {presentation.orbColor(), presentation.glyphColor()};
    }
    // Only the orb follows the scheme: the mark stays the same grey on both.
    const bool dark = colorScheme == platform::ColorScheme::dark;
    return {dark ? QColor::fromRgbF(0.557f, 0.557f, 0.576f, 0.85f) : QColor(Qt::white),
            QColor::fromRgbF(0.24f, 0.24f, 0.26f, 0.6f)};
}

QString PreviewActionTrafficLightGlyph::symbolName() const {
    return WindowAction(action).glyphSymbolName();
}

void PreviewActionTrafficLightGlyph::paint(QPainter& painter, const QPointF& centre) const {
    const double symbol = size * scale * symbolFraction;
    // Skips zero and negative sizes, and also NaN and infinity, which a bad size or scale would
    // carry into the geometry.
    if (!(symbol > 0) || !std::isfinite(symbol)) return;
    const Colors c = colors();
    // The orb goes first because the mark lies on it. Size 14 at scale 1 gives a box of about
    // 10.1, an orb of 10.5 and a mark of 6.1.
    TrafficLightOrb{c.disc, symbol * orbFraction}.paint(painter, centre);
    const double mark = symbol * markFraction;
    PanelSymbol::paint(painter, symbolName(), QRectF(centre - QPointF(mark, mark) / 2, QSizeF(mark, mark)), c.symbol);
}

} // namespace quayline
