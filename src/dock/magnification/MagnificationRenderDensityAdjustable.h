#pragma once

namespace quayline {

// Content that draws itself at a higher density while its element is magnified, instead of being drawn once
// and scaled up. The host tells it when its render sync begins and ends.
class MagnificationRenderDensityAdjustable {
public:
    virtual ~MagnificationRenderDensityAdjustable() = default;
    // `pixelsPerPoint` is max(1, boost) × the device pixel ratio.
    virtual void beginMagnifiedDensity(double pixelsPerPoint) = 0;
    // The content may return to its normal density later than this.
    virtual void endMagnifiedDensity() = 0;
};

} // namespace quayline
