#pragma once

#include <optional>

namespace quayline {

// The one rule by which `globalAnimationSpeed` applies to an animation, described by its duration or, for a
// spring, its response (any unit). The setting is read through currentSpeed() once per animated change, never
// cached, so a new value applies to the next change.
//  - at 3.99 or more there is no animation: the result is absent and a duration derived from one is 0;
//  - at exactly 1 the animation is used as it is;
//  - otherwise every duration is divided by the speed (a spring's timing sped up by it).
// A stored speed of 0 or less, or not a number, would give infinite or negative durations: it counts as 1.
struct ScaledAnimations {
    static constexpr double noAnimationSpeed = 3.99;

    // The stored `globalAnimationSpeed`, read on every call.
    static double currentSpeed();

    // The speed an animation plays at once the stored value is mended.
    static double usableSpeed(double speed) { return speed > 0 ? speed : 1.0; }
    static bool skipsAnimation(double speed) { return usableSpeed(speed) >= noAnimationSpeed; }

    // The animation at `speed`; an absent animation stays absent.
    static std::optional<double> scaledByGlobalSpeed(std::optional<double> duration, double speed);
    // A delay or duration derived from an animation: scaled like one, 0 where animations are skipped.
    static double derivedDuration(double duration, double speed);
    // An animation block scales whatever it is handed, also an animation already scaled once: such an animation
    // ends up at speed x speed against its design.
    static std::optional<double> withScaledAnimation(std::optional<double> alreadyScaled, double speed) {
        return scaledByGlobalSpeed(alreadyScaled, speed);
    }
};

} // namespace quayline
