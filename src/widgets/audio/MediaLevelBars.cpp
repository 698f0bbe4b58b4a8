/*
 * Draws a segmented meter by combining a count of lit bars with a list of bar rectangles. Both
 * count from the start of the fill, so paint() only has to compare a bar's position with the
 * count.
 */
#include "widgets/audio/MediaLevelBars.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace quayline {

int MediaLevelBars::litCount() const {
    if (bars <= 0) return 0;
    // A NaN would pass through std::clamp and make the cast to int undefined, so a level that is
    // not finite counts as 0.
    const double clamped = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
    // Rounding up lights a bar for the faintest level: with 10 bars, 0.01 lights 1, 0.31 lights 4
    // and 0 lights none.
    return std::min(bars, int(std::ceil(double(bars) * clamped)));
}

std::vector<QRectF> MediaLevelBars::barRects(const QRectF& rect) const {
    std::vector<QRectF> rects;
    if (bars <= 0 || rect.isEmpty()) return rects;
    const bool vertical = axis == Qt::Vertical;
    const double length = vertical ? rect.height() : rect.width();
    // Five bars over a length of 48 leave 48 - 2 × 4 = 40, so each is 8 long. Where the gaps alone
    // fill the length, the bars shrink to 0.
    const double each = std::max(0.0, (length - spacing * (bars - 1)) / bars);
    for (int position = 0; position < bars; ++position) {
        const double offset = position * (each + spacing);
        rects.push_back(vertical ? QRectF(rect.left(), rect.bottom() - offset - each, rect.width(), each)
                                 : QRectF(rect.left() + offset, rect.top(), each, rect.height()));
    }
    return rects;
}

void MediaLevelBars::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    const int lit = litCount();
    QColor faint = palette.color(QPalette::WindowText);
    faint.setAlphaF(0.15);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const std::vector<QRectF> rects = barRects(rect);
    for (int position = 0; position < int(rects.size()); ++position) {
        const QRectF& bar = rects[std::size_t(position)];
        const double radius = std::min(bar.width(), bar.height()) / 2;
        painter.setBrush(position < lit ? tint : faint);
        painter.drawRoundedRect(bar, radius, radius);
    }
    painter.restore();
}

} // namespace quayline
