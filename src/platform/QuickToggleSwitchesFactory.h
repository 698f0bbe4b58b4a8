#pragma once

#include "platform/Platform.h"
#include "platform/QuickToggleSwitches.h"

#include <memory>

namespace platform {

// The desktop's services and the platform's desktop settings for x11 (dark mode set only where XDG_CURRENT_DESKTOP
// names GNOME), scripted switches for sim. Nothing is asked until startWatching.
std::unique_ptr<QuickToggleSwitches> createQuickToggleSwitches(Platform& platform);

} // namespace platform
