/*
 * Searches the window server's on-screen list for a trace of the menu being read and turns the
 * outcome into a verdict, which here is either hidden or menuOnScreen.
 */
#include "services/window/NativeDockMenuCanary.h"

#include "paneforge/windowserver/WindowServerQueries.h"

namespace quayline {

std::optional<std::uint32_t> NativeDockMenuCanary::windowOnScreen(const platform::WindowServer& server, pid_t menuPID,
                                                                  std::optional<std::uint32_t> window) {
    // Either test is enough and list order decides, so the ID returned may belong to another
    // window of the menu's process.
    for (const auto& descriptor : paneforge::WindowServerQueries::onScreenWindowDescriptors(server, std::nullopt, true))
        if (descriptor.ownerPID == menuPID || (window && descriptor.windowID == *window)) return descriptor.windowID;
    return std::nullopt;
}

NativeDockMenuCanary::Verdict NativeDockMenuCanary::verdict(const platform::WindowServer& server, std::uint32_t window,
                                                            pid_t menuPID) {
    if (const auto onScreen = windowOnScreen(server, menuPID, window)) return Verdict::menuOnScreen(*onScreen);
    return Verdict::hidden(window);
}

} // namespace quayline
