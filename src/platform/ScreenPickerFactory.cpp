/*
 * Every backend but sim gets the X11 picker, which is handed the platform's own window capture,
 * window server and displays to work with.
 */
#include "platform/ScreenPickerFactory.h"

#include "platform/sim/SimScreenPicker.h"
#include "platform/x11/X11ScreenPicker.h"

namespace platform {

std::unique_ptr<ScreenPicker> createScreenPicker(Platform& platform) {
    if (platform.backend() == Backend::sim) return std::make_unique<sim::SimScreenPicker>();
    return std::make_unique<x11::X11ScreenPicker>(platform.windowCapture(), platform.windowServer(),
                                                  platform.displays());
}

} // namespace platform
