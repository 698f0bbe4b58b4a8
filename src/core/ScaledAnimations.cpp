#include "core/ScaledAnimations.h"

namespace quayline {

std::optional<double> ScaledAnimations::scaledByGlobalSpeed(std::optional<double> duration, double speed) {
    if (skipsAnimation(speed) || !duration) return std::nullopt;
    const double usable = usableSpeed(speed);
    if (usable == 1) return duration;
    return *duration / usable;
}

double ScaledAnimations::derivedDuration(double duration, double speed) {
    return scaledByGlobalSpeed(duration, speed).value_or(0);
}

} // namespace quayline
