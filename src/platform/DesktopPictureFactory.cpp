/*
 * Picks the desktop picture implementation by backend: any value but sim gets the x11 one, new on
 * each call.
 */
#include "platform/DesktopPictureFactory.h"

#include "platform/sim/SimDesktopPicture.h"
#include "platform/x11/X11DesktopPicture.h"

namespace platform {

std::shared_ptr<DesktopPicture> createDesktopPicture(Backend backend) {
    if (backend == Backend::sim) return std::make_shared<sim::SimDesktopPicture>();
    return std::make_shared<x11::X11DesktopPicture>();
}

} // namespace platform
