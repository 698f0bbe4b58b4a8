#include "paneforge/windowserver/CGWindowDescriptor.h"

namespace paneforge {

std::optional<CGWindowDescriptor> CGWindowDescriptor::fromWindowInfo(const platform::WindowInfo& window) {
    if (window.id == 0) return std::nullopt;
    CGWindowDescriptor descriptor;
    descriptor.windowID = window.id;
    descriptor.title = window.title;
    descriptor.bounds = window.frame;
    descriptor.ownerPID = int32_t(window.ownerPid);
    descriptor.layer = window.level;
    descriptor.alpha = window.alpha;
    descriptor.isOnScreen = window.isOnScreen;
    return descriptor;
}

} // namespace paneforge
