#pragma once

#include <functional>

namespace quayline {

struct DockItem;

// What the dock asks of the application layer above it, which it cannot reach itself.
struct DockAppHooks {
    std::function<void()> openSettingsWindow;      // the gear of the controls pill
    std::function<void(const DockItem&)> openItem; // folders, files and links opened from the keyboard
};

} // namespace quayline
