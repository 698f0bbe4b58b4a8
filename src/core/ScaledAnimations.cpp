/*
 * Works out how long an animation plays at a given speed, with derivedDuration() turning an absent
 * result into 0.
 */
#include "core/ScaledAnimations.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

double ScaledAnimations::currentSpeed() {
    return SettingsStore::read(SettingsKeys::globalAnimationSpeed());
}

std::optional<double> ScaledAnimations::scaledByGlobalSpeed(std::optional<double> duration, double speed) {
    if (skipsAnimation(speed) || !duration) return std::nullopt;
    // A duration of 0.3 becomes 0.15 at speed 2, stays 0.3 at speed 0 and is absent at 4.
    const double usable = usableSpeed(speed);
    if (usable == 1) return duration;
    return *duration / usable;
}

double ScaledAnimations::derivedDuration(double duration, double speed) {
    return scaledByGlobalSpeed(duration, speed).value_or(0);
}

} // namespace quayline
