#include "dock/DockAnimationSpeed.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

double DockAnimationSpeed::current() {
    return SettingsStore::read(SettingsKeys::globalAnimationSpeed());
}

std::optional<double> DockAnimationSpeed::response(double baseResponse, double speed) {
    if (dropsAnimations(speed)) return std::nullopt;
    return baseResponse / usable(speed);
}

double DockAnimationSpeed::derivedDuration(double baseDuration, double speed) {
    if (dropsAnimations(speed)) return 0;
    return baseDuration / usable(speed);
}

} // namespace quayline
