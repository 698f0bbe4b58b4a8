/*
 * Draws a text line or a tinted symbol so that it fits the space given.
 */
#include "widgets/tools/ToolFacePainting.h"

#include "core/SymbolCatalog.h"
#include "kit/FittedFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quayline {

void paintFittedLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                     const QColor& colour, Qt::Alignment alignment, double minimumScale) {
    const QFont fitted = fittedFont(font, text, rect.width(), minimumScale);
    // The font and pen stay set on the painter afterwards; a caller that needs its own must
    // restore them.
    painter.setFont(fitted);
    painter.setPen(colour);
    painter.drawText(rect, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, rect.width()));
}

void paintTintedSymbol(QPainter& painter, const QPointF& centre, double size, const QString& name,
                       const QColor& colour) {
    if (size <= 0) return;
    const qreal ratio = std::max<qreal>(1, painter.device() ? painter.device()->devicePixelRatioF() : 1);
    // Rendered in device pixels so it stays sharp on scaled screens, rounded up: size 15 at ratio
    // 1.5 gives 22.5, so 23 pixels are drawn into 15 points.
    const int pixels = int(std::ceil(size * ratio));
    const QImage symbol = SymbolCatalog::render(name, QSize(pixels, pixels), colour);
    if (symbol.isNull()) return;
    painter.drawImage(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), symbol);
}

} // namespace quayline
