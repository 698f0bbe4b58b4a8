#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// One line of a tool widget's face: the font shrunk (down to `minimumScale`) until the text fits the rectangle's
// width, then cut short with an ellipsis if it still doesn't.
void paintFittedLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                     const QColor& colour, Qt::Alignment alignment, double minimumScale);
// The named symbol in `colour`, fitted into the square of `size` centred on `centre`.
void paintTintedSymbol(QPainter& painter, const QPointF& centre, double size, const QString& name,
                       const QColor& colour);

} // namespace quayline
