#include "platform/sim/SimPlatform.h"

namespace platform::sim {

Platform::Facilities createFacilities(const FileLocations&) { return {}; }

} // namespace platform::sim
