/*
 * Turns an animation's duration into the one to play at a given or the stored speed, leaving the
 * speed rule itself to ScaledAnimations.
 */
#include "tunewell/ScaledAnimation.h"

#include "core/ScaledAnimations.h"

#include <cmath>

namespace tunewell {

std::optional<std::chrono::milliseconds> scaledAnimationDuration(std::chrono::milliseconds duration, double speed) {
    const auto scaled = quayline::ScaledAnimations::scaledByGlobalSpeed(double(duration.count()), speed);
    if (!scaled) return std::nullopt;
    // Rounds to the nearest whole millisecond: 125 ms at speed 2 is 62.5 and becomes 63.
    return std::chrono::milliseconds(std::llround(*scaled));
}

std::optional<std::chrono::milliseconds> scaledAnimationDuration(std::chrono::milliseconds duration) {
    return scaledAnimationDuration(duration, quayline::ScaledAnimations::currentSpeed());
}

} // namespace tunewell
