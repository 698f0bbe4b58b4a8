#pragma once

#include "widgets/framework/BuiltInWidgetServices.h"

#include <functional>

namespace platform {
struct RunningApp;
}

namespace quayline {

struct DockItem;

// What the dock asks of the application layer above it, which it cannot reach itself.
struct DockAppHooks {
    std::function<void()> openSettingsWindow;      // the gear of the controls pill
    std::function<void(const DockItem&)> openItem; // folders, files and links opened from the keyboard
    // App Exposé for a running app, where the desktop has it; none: a file drag resting on an icon opens nothing.
    std::function<void(const platform::RunningApp&)> showAppExpose;
    // The Trash in the file manager (a click on the Trash widget); none: the click opens nothing.
    std::function<void()> openTrash;
    // The services widget modules get (media, weather, windows, clock); none: the platform's clock alone.
    std::function<BuiltInWidgetServices()> widgetServices;
};

} // namespace quayline
