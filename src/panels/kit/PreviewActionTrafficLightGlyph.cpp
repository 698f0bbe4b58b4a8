/*
 * Turns a window action into a small round picture: paint() takes both colours from colors() and
 * the symbol from symbolName(), fills the disc, then has PanelSymbol draw the symbol over it.
 */
#include "panels/kit/PreviewActionTrafficLightGlyph.h"

#include "model/WindowAction.h"
#include "panels/kit/PanelSymbol.h"

#include <QPainter>

#include <cmath>

namespace quayline {

PreviewActionTrafficLightGlyph::Colors PreviewActionTrafficLightGlyph::colors() const {
    if (!useMonochrome) {
        const WindowAction presentation(action);
        return {presentation.orbColor(), presentation.glyphColor()};
    }
    const bool dark = colorScheme == platform::ColorScheme::dark;
    return {dark ? QColor::fromRgbF(1, 1, 1, 0.22f) : QColor::fromRgbF(0, 0, 0, 0.12f),
            dark ? QColor::fromRgbF(1, 1, 1, 0.88f) : QColor::fromRgbF(0, 0, 0, 0.72f)};
}

QString PreviewActionTrafficLightGlyph::symbolName() const {
    return WindowAction(action).glyphSymbolName();
}

void PreviewActionTrafficLightGlyph::paint(QPainter& painter, const QPointF& centre) const {
    const double drawn = size * scale;
    // The negated comparison also catches NaN, which a plain drawn <= 0 would let through; zero,
    // negative and infinite results draw nothing either.
    if (!(drawn > 0) || !std::isfinite(drawn)) return;
    const Colors c = colors();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.disc);
    painter.drawEllipse(centre, drawn / 2, drawn / 2);
    // At the default size 14 and scale 1 the box side is about 10.1, which leaves nearly 2 of the
    // disc on each side.
    const double symbol = drawn * symbolFraction;
    PanelSymbol::paint(painter, symbolName(), QRectF(centre - QPointF(symbol, symbol) / 2, QSizeF(symbol, symbol)),
                       c.symbol);
    painter.restore();
}

} // namespace quayline
