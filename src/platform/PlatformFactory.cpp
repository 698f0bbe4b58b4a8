/*
 * Builds the x11 facilities for Backend::x11 and the sim ones otherwise, then moves them and the
 * file locations into a new Platform.
 */
#include "platform/Platform.h"
#include "platform/sim/SimPlatform.h"
#include "platform/x11/X11Platform.h"

namespace platform {

std::unique_ptr<Platform> Platform::create(Backend backend, FileLocations locations) {
    auto facilities = backend == Backend::x11 ? x11::createFacilities(locations) : sim::createFacilities(locations);
    return std::make_unique<Platform>(backend, std::move(locations), std::move(facilities));
}

} // namespace platform
