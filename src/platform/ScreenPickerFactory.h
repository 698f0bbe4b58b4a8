#pragma once

#include "platform/Platform.h"
#include "platform/ScreenPicker.h"

#include <memory>

namespace platform {

// The backend's screen picker: frozen displays in windows above everything on x11, scripted picks for sim. It uses
// the platform's capture, window list and displays, so it goes before the platform.
std::unique_ptr<ScreenPicker> createScreenPicker(Platform& platform);

} // namespace platform
