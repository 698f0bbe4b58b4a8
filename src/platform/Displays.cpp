/*
 * Narrows a display's visible frame by the bands whose centre lies on that display. Every cut is a
 * max or min against the side reached so far, so bands may overlap or come in any order and none
 * can widen the frame.
 */
#include "platform/Displays.h"

#include <algorithm>

namespace platform {

QRectF Displays::frameLessBands(const DisplayInfo& display, const QList<ReservedBand>& bands) {
    QRectF frame = display.visibleFrame;
    for (const ReservedBand& band : bands) {
        if (!display.frame.contains(band.rect.center())) continue;
        // Bottom-left origin: a rectangle's top() is its lower edge.
        const QRectF& r = band.rect;
        switch (band.edge) {
        case ReservedBand::Edge::left:
            frame.setLeft(std::max(frame.left(), r.right()));
            break;
        case ReservedBand::Edge::right:
            frame.setRight(std::min(frame.right(), r.left()));
            break;
        case ReservedBand::Edge::bottom:
            // For a visible frame from y 0 to 1080, a band from 0 to 60 moves top() to 60.
            frame.setTop(std::max(frame.top(), r.bottom()));
            break;
        case ReservedBand::Edge::top:
            frame.setBottom(std::min(frame.bottom(), r.top()));
            break;
        }
    }
    return frame.width() > 0 && frame.height() > 0 ? frame : display.visibleFrame;
}

} // namespace platform
