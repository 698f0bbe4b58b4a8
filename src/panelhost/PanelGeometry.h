#pragma once

#include <QRectF>
#include <QSizeF>

namespace quayline::panelGeometry {

// Screen coordinates have their origin at the bottom left: QRectF's top() is the lower edge.
inline double minY(const QRectF& rect) {
    return rect.y();
}
inline double maxY(const QRectF& rect) {
    return rect.y() + rect.height();
}

inline bool isZero(const QRectF& rect) {
    return rect == QRectF();
}

// No size yet: zero, or a default QSizeF (-1 by -1).
inline bool isZero(const QSizeF& size) {
    return size.width() <= 0 && size.height() <= 0;
}

} // namespace quayline::panelGeometry
