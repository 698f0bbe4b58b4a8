#pragma once

#include "platform/DesktopSettings.h"
#include "platform/Platform.h"

#include <memory>

namespace platform {

// GSettings for x11, scripted schemas for sim. Nothing is looked up until first use.
std::unique_ptr<DesktopSettings> createDesktopSettings(Backend backend);

} // namespace platform
