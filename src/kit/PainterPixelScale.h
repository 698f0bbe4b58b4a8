#pragma once

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace quayline {

// Device pixels per point where the painter draws now.
inline double painterPixelScale(const QPainter& painter) {
    const QTransform world = painter.worldTransform();
    const double transformScale = std::max(std::hypot(world.m11(), world.m12()), std::hypot(world.m21(), world.m22()));
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return std::max(transformScale, 1e-3) * ratio;
}

} // namespace quayline
