/*
 * Computes a global position for a popover: above the anchor first, below it if that leaves the
 * screen, then clamped to the screen's usable area.
 */
#include "settingswindow/PopoverPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quayline {

QPoint popoverPlaceAbove(const QWidget& anchor, QSize size) {
    const QPoint top = anchor.mapToGlobal(QPoint(anchor.width() / 2, 0));
    QPoint place(top.x() - size.width() / 2, top.y() - size.height() - 4);
    if (const QScreen* screen = anchor.screen()) {
        const QRect area = screen->availableGeometry();
        if (place.y() < area.top()) place.setY(anchor.mapToGlobal(QPoint(0, anchor.height())).y() + 4);
        // QRect's right edge is left + width - 1, hence the + 1. The inner max keeps the clamp's
        // bounds in order for a popover wider than the screen, which then starts at the left edge.
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    return place;
}

} // namespace quayline
