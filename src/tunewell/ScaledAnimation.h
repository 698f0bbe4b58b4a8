#pragma once

#include <chrono>
#include <optional>

namespace tunewell {

// The animation-speed rule (core/ScaledAnimations.h) for durations in milliseconds: none at 3.99 or
// more (the change applies at once), otherwise the duration divided by the speed. Speeds at or below
// 0, or not a number, count as 1 and leave the duration as it is.
std::optional<std::chrono::milliseconds> scaledAnimationDuration(std::chrono::milliseconds duration, double speed);
// The same with the stored setting.
std::optional<std::chrono::milliseconds> scaledAnimationDuration(std::chrono::milliseconds duration);

} // namespace tunewell
