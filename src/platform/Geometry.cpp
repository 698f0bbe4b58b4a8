/*
 * Mirrors y within height h, its own inverse; a rectangle also subtracts its height because its
 * origin edge changes: h 100, y 10, height 20 give 70.
 */
#include "platform/Geometry.h"

namespace platform {

QRectF toBottomLeftOrigin(const QRectF& r, qreal h) { return {r.x(), h - r.y() - r.height(), r.width(), r.height()}; }
QRectF toTopLeftOrigin(const QRectF& r, qreal h) { return {r.x(), h - r.y() - r.height(), r.width(), r.height()}; }
QPointF toBottomLeftOrigin(const QPointF& p, qreal h) { return {p.x(), h - p.y()}; }
QPointF toTopLeftOrigin(const QPointF& p, qreal h) { return {p.x(), h - p.y()}; }

} // namespace platform
