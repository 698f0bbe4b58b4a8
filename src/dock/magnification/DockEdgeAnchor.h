#pragma once

#include "settings/store/DockPosition.h"

#include <QPointF>
#include <QRectF>

namespace quayline {

// The middle of the side of `bounds` that faces the dock's screen edge: what an icon scales, tilts and pulses
// about, so that it grows away from the edge and stays on it.
constexpr QPointF dockEdgeAnchor(const QRectF& bounds, DockPosition position) {
    switch (position) {
    case DockPosition::bottom:
        return {bounds.center().x(), bounds.bottom()};
    case DockPosition::top:
        return {bounds.center().x(), bounds.top()};
    case DockPosition::left:
        return {bounds.left(), bounds.center().y()};
    case DockPosition::right:
        return {bounds.right(), bounds.center().y()};
    }
    return bounds.center();
}

} // namespace quayline
