/*
 * Centres a square of the symbol's size in the given rectangle and paints the named symbol there
 * in the primary foreground colour.
 */
#include "widgets/framework/WidgetSymbol.h"

#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <algorithm>

namespace quayline {

QRectF WidgetSymbol::frame(const QRectF& rect) const {
    // A negative size counts as 0, giving an empty square that paint refuses.
    const double edge = std::max(0.0, size);
    return QRectF(rect.center() - QPointF(edge / 2, edge / 2), QSizeF(edge, edge));
}

bool WidgetSymbol::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    const QRectF square = frame(rect);
    if (square.isEmpty() || name.isEmpty()) return false;
    return PanelSymbol::paint(painter, name, square, widgetForeground(palette, WidgetForeground::primary));
}

} // namespace quayline
