/*
 * Elides one line to the space it has, then draws it with a pen whose brush is a gradient spanning
 * the measured text instead of the whole rectangle.
 */
#include "kit/FluidGradientText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace quayline {

QString FluidGradientText::fitted(const QFont& font, double width, Qt::TextElideMode truncation) const {
    return QFontMetricsF(font).elidedText(text, truncation, std::max(0.0, width));
}

void FluidGradientText::paint(QPainter& painter, const QRectF& rect, Qt::TextElideMode truncation,
                              Qt::LayoutDirection direction) const {
    const QString shown = fitted(painter.font(), rect.width(), truncation);
    if (shown.isEmpty()) return;
    const bool rightToLeft = direction == Qt::RightToLeft;
    // Capped to the rectangle, so the gradient's last colour still falls inside it when the
    // measured text is wider.
    const double width = std::min(rect.width(), QFontMetricsF(painter.font()).horizontalAdvance(shown));
    const QRectF drawn(rightToLeft ? rect.right() - width : rect.left(), rect.top(), width, rect.height());
    // Keeps the gradient pen from leaking into the caller's later drawing.
    painter.save();
    if (!colors.isEmpty()) {
        const QPointF leading = rightToLeft ? drawn.topRight() : drawn.topLeft();
        const QPointF trailing = rightToLeft ? drawn.topLeft() : drawn.topRight();
        QLinearGradient gradient(leading, trailing);
        // Three colours land at 0, 0.5 and 1; a single one goes to 0, which avoids dividing by
        // zero.
        for (int i = 0; i < colors.size(); ++i)
            gradient.setColorAt(colors.size() == 1 ? 0 : double(i) / (colors.size() - 1), colors[i]);
        painter.setPen(QPen(QBrush(gradient), 1));
    }
    painter.drawText(drawn, Qt::AlignVCenter | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
                     shown);
    painter.restore();
}

} // namespace quayline
