#pragma once

#include "settings/store/DockPosition.h"

#include <QRectF>

namespace quayline {

// A band 2 × halfThickness thick centred on the dock's edge of `rect`, spanning that whole edge.
// Coordinates have y growing upwards, so the bottom edge is at rect.y().
inline QRectF edgeStripRect(DockPosition position, const QRectF& rect, double halfThickness) {
    const double e = halfThickness;
    switch (position) {
    case DockPosition::bottom:
        return QRectF(rect.x(), rect.y() - e, rect.width(), 2 * e);
    case DockPosition::top:
        return QRectF(rect.x(), rect.y() + rect.height() - e, rect.width(), 2 * e);
    case DockPosition::left:
        return QRectF(rect.x() - e, rect.y(), 2 * e, rect.height());
    case DockPosition::right:
        return QRectF(rect.x() + rect.width() - e, rect.y(), 2 * e, rect.height());
    }
    return {};
}

} // namespace quayline
