/*
 * Picks the message that fits the slot's shape and paints it with the symbol through
 * WidgetEmptyState.
 */
#include "widgets/files/FilesEmptyState.h"

#include <algorithm>

namespace quayline {

std::optional<QString> FilesEmptyState::shownText() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    if (h <= 1.2 * w) return message;
    const double shorter = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    // In a vertical dock, 50 × 100 gives the short message (100 > 75), while 50 × 70 fails both
    // this and the 60-point test and shows none.
    if (along > 1.5 * shorter && shortMessage) return shortMessage;
    return shorter >= 60 ? message : std::nullopt;
}

void FilesEmptyState::paint(QPainter& painter, const QPalette& palette) const {
    emptyState().paint(painter, QPointF(0, 0), palette);
}

} // namespace quayline
