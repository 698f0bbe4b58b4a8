#pragma once

#include "model/IconGestureActions.h"

#include <functional>

namespace paneforge {
class Paneforge;
}

namespace quayline {

// The gesture actions' window, desktop, stash and Dock tile services over the window package that `facade`
// gives at the time of each call; new-window, key posting and reveal are left to the caller.
IconGestureActions::Services paneforgeGestureServices(platform::Platform& platform,
                                                      std::function<paneforge::Paneforge*()> facade);

} // namespace quayline
