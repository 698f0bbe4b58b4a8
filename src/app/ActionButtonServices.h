#pragma once

#include "model/ActionButtonPerformer.h"

namespace platform {
class Platform;
}

namespace quayline {

// The application's operations behind the quick-action buttons: opening items, the settings window,
// quitting, restarting and the confirmation alert.
ActionButtonPerformer::Services actionButtonServices(platform::Platform& platform);

} // namespace quayline
