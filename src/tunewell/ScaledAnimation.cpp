#include "tunewell/ScaledAnimation.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <cmath>

namespace tunewell {

std::optional<std::chrono::milliseconds> scaledAnimationDuration(std::chrono::milliseconds duration, double speed) {
    if (speed >= 3.99) return std::nullopt;
    if (!(speed > 0) || speed == 1) return duration;
    return std::chrono::milliseconds(std::llround(double(duration.count()) / speed));
}

std::optional<std::chrono::milliseconds> scaledAnimationDuration(std::chrono::milliseconds duration) {
    return scaledAnimationDuration(duration,
                                   quayline::SettingsStore::read(quayline::SettingsKeys::globalAnimationSpeed()));
}

} // namespace tunewell
