/*
 * Passes the dock's spring responses and derived durations on to ScaledAnimations, which holds the
 * speed rule for both.
 */
#include "dock/DockAnimationSpeed.h"

namespace quayline {

std::optional<double> DockAnimationSpeed::response(double baseResponse, double speed) {
    return ScaledAnimations::scaledByGlobalSpeed(baseResponse, speed);
}

double DockAnimationSpeed::derivedDuration(double baseDuration, double speed) {
    return ScaledAnimations::derivedDuration(baseDuration, speed);
}

} // namespace quayline
