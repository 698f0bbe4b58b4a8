#pragma once

#include "settings/store/DockPosition.h"

#include <QPointF>

namespace quayline {

// An offset of `distance` towards the screen edge the dock sits on: down for a bottom dock, left for a left one.
inline QPointF dockEdgeOffset(DockPosition side, double distance) {
    switch (side) {
    case DockPosition::bottom:
        return {0, distance};
    case DockPosition::top:
        return {0, -distance};
    case DockPosition::left:
        return {-distance, 0};
    case DockPosition::right:
        return {distance, 0};
    }
    return {};
}

} // namespace quayline
