#pragma once

#include "core/ScaledAnimations.h"

#include <optional>

namespace quayline {

// The dock's face of the animation-speed rule (core/ScaledAnimations.h) for `globalAnimationSpeed`: at 3.99 or
// more an animation is dropped (its change applies at once) and a duration derived from one is 0; otherwise an
// animation plays at that speed and a derived duration is divided by it. A speed of 0 or less, or not a number,
// counts as 1.
struct DockAnimationSpeed {
    static constexpr double dropThreshold = ScaledAnimations::noAnimationSpeed;

    // The stored setting, read on every call.
    static double current() { return ScaledAnimations::currentSpeed(); }

    static bool dropsAnimations(double speed) { return ScaledAnimations::skipsAnimation(speed); }
    // The time a spring of this response takes at the speed; none when animations are dropped.
    static std::optional<double> response(double baseResponse, double speed);
    // A delay or duration derived from an animation: divided by the speed, 0 when animations are dropped.
    static double derivedDuration(double baseDuration, double speed);
    // The speed an animation plays at.
    static double usable(double speed) { return ScaledAnimations::usableSpeed(speed); }
};

} // namespace quayline
