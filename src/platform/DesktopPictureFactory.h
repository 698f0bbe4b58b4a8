#pragma once

#include "platform/DesktopPicture.h"
#include "platform/Platform.h"

#include <memory>

namespace platform {

// The backend's desktop picture: the running desktop's settings for x11, a scripted one for sim.
std::shared_ptr<DesktopPicture> createDesktopPicture(Backend backend);

} // namespace platform
