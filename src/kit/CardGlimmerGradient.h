#pragma once

#include <QLinearGradient>

namespace quayline {

// The white glimmer along the edge of dock cards and widget backings, from the top-leading to the
// bottom-trailing corner of the object it paints (object bounding coordinates). Made once per process; a
// painter that strokes a path with it maps it onto that path's rectangle itself (see cardGlimmerGradientFor).
const QLinearGradient& cardGlimmerGradient();

// The glimmer spread over `rect`, for strokes (a pen's brush does not follow the object bounding mode).
QLinearGradient cardGlimmerGradientFor(const QRectF& rect);

// The same stops from the top to the bottom of `rect`: the rim of the window-action orbs.
QLinearGradient verticalRimGradientFor(const QRectF& rect);

} // namespace quayline
