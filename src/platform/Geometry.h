#pragma once

#include <QPointF>
#include <QRectF>

namespace platform {

// Frames handed to the product are bottom-left-origin (y grows upwards from the bottom edge of
// the primary screen), as the dock's formulas expect. These convert to and from Qt's top-left
// origin given the primary screen's height.
QRectF toBottomLeftOrigin(const QRectF& topLeftRect, qreal primaryScreenHeight);
QRectF toTopLeftOrigin(const QRectF& bottomLeftRect, qreal primaryScreenHeight);
QPointF toBottomLeftOrigin(const QPointF& topLeftPoint, qreal primaryScreenHeight);
QPointF toTopLeftOrigin(const QPointF& bottomLeftPoint, qreal primaryScreenHeight);

} // namespace platform
