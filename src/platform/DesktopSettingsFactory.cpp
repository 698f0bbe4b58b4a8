/*
 * Creates the settings object, which the caller owns: scripted for sim, the GIO one for any other
 * backend value.
 */
#include "platform/DesktopSettingsFactory.h"

#include "platform/GioDesktopSettings.h"
#include "platform/sim/SimDesktopSettings.h"

namespace platform {

std::unique_ptr<DesktopSettings> createDesktopSettings(Backend backend) {
    if (backend == Backend::sim) return std::make_unique<sim::SimDesktopSettings>();
    return std::make_unique<GioDesktopSettings>();
}

} // namespace platform
