#pragma once

#include "platform/Platform.h"

namespace platform::x11 {

// The real desktop's facilities. Needs a QGuiApplication on the xcb platform.
Platform::Facilities createFacilities(const FileLocations& locations);

} // namespace platform::x11
