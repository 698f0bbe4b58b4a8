#include "dock/DockAnimationSpeed.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

double DockAnimationSpeed::current() {
    return SettingsStore::read(SettingsKeys::globalAnimationSpeed());
}

std::optional<double> DockAnimationSpeed::response(double baseResponse, double speed) {
    return ScaledAnimations::scaledByGlobalSpeed(baseResponse, speed);
}

double DockAnimationSpeed::derivedDuration(double baseDuration, double speed) {
    return ScaledAnimations::derivedDuration(baseDuration, speed);
}

} // namespace quayline
