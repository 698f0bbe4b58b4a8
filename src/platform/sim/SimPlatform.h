/*
 * Offers the single entry point for building the simulated platform.
 */
#pragma once

#include "platform/Platform.h"

namespace platform::sim {

Platform::Facilities createFacilities(const FileLocations& locations);

} // namespace platform::sim
