#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace quayline {

// A rounded rectangle whose corners are half its shorter side.
QPainterPath capsulePath(const QRectF& rect);
// The capsule filled; nothing for an empty rectangle.
void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& colour);

} // namespace quayline
