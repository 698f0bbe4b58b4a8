#include "platform/x11/X11Platform.h"

namespace platform::x11 {

Platform::Facilities createFacilities(const FileLocations&) { return {}; }

} // namespace platform::x11
