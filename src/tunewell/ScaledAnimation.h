#pragma once

#include <chrono>
#include <optional>

namespace tunewell {

// The shared rule of interface animations under `globalAnimationSpeed`: none at 3.99 or more (the
// change applies at once), otherwise the duration divided by the speed. Speeds at or below 0, or
// not a number, leave the duration as it is.
std::optional<std::chrono::milliseconds> scaledAnimationDuration(std::chrono::milliseconds duration, double speed);
// The same with the stored setting.
std::optional<std::chrono::milliseconds> scaledAnimationDuration(std::chrono::milliseconds duration);

} // namespace tunewell
