#pragma once

#include <optional>

namespace quayline {

// The crest's smoothing between evaluations: it has no time base, every evaluation closes a fixed share of the
// remaining way. Kept in a MutableBox so that writing it redraws nothing.
struct CrestMotionModel {
    double lastCenter = 0;                // the last clamped target centre
    std::optional<double> smoothedCenter; // the centre last drawn
    double smoothedEngagement = 0;        // 0 ... 1
    bool wasActive = false;

    bool operator==(const CrestMotionModel&) const = default;
};

// A change of this value plays the crest's rest animation: an ease to rest, or the pointer coming or going.
struct CrestRestKey {
    int easeSession = 0;
    bool isActive = false;

    bool operator==(const CrestRestKey&) const = default;
};

} // namespace quayline
