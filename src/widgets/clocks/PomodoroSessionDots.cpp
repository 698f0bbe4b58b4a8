/*
 * Lays out and paints a row of dots, the config giving their number and the state which are filled
 * or ringed.
 */
#include "widgets/clocks/PomodoroSessionDots.h"

#include "kit/WidgetTextStyle.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

double PomodoroSessionDots::width() const {
    // Gaps are half a dot, one fewer than the dots: four at size 8 give 32 + 12 = 44. No sessions
    // give 0.
    const int count = std::max(config.sessions, 0);
    return count > 0 ? count * dotSize + (count - 1) * 0.5 * dotSize : 0;
}

void PomodoroSessionDots::paint(QPainter& painter, const QPointF& origin, double maxWidth,
                                const QPalette& palette) const {
    const QColor red = pomodoroPhaseTint(PomodoroPhase::focus);
    QColor faint = widgetForeground(palette, WidgetForeground::primary);
    faint.setAlphaF(0.15f);
    const double border = std::max(0.2 * dotSize, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < config.sessions; ++i) {
        const double left = origin.x() + i * 1.5 * dotSize;
        // Stops before a dot that would be cut off: at size 8, a width of 40 fits three. The 0.01
        // absorbs rounding when maxWidth equals width().
        if (left + dotSize > origin.x() + maxWidth + 0.01) break;
        const QRectF dot(left, origin.y() - dotSize / 2, dotSize, dotSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isFilled(i) ? red : faint);
        painter.drawEllipse(dot);
        if (hasBorder(i)) {
            // Inside the circle.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(red, border));
            // A pen straddles its path, so insetting by half the border keeps the ring within the
            // dot.
            painter.drawEllipse(dot.adjusted(border / 2, border / 2, -border / 2, -border / 2));
        }
    }
    painter.restore();
}

} // namespace quayline
