#pragma once

namespace quayline {

// A view that keeps what it hosts sharp while its dock element is magnified: it raises the density its hosted
// content is rendered at itself, and the dock's boost does not look inside it.
class MagnificationContentsScaleBoostable {
public:
    virtual ~MagnificationContentsScaleBoostable() = default;
    // `scale` is in pixels per point: max(1, boost) × the device pixel ratio.
    virtual void applyContentsScaleBoost(double scale) = 0;
};

} // namespace quayline
