#pragma once

#include "platform/Displays.h"

#include <functional>
#include <optional>

namespace quayline {

class DockExpansionController;
class FileTrayState;
class QuaylineService;

// What one opening of the control panel drawer is made from, filled by the dock that opens it (its profile button
// or its drawer shortcut); the drawer, above the dock, registers with the panel host under `panelKind` and builds
// its view from it.
struct ControlPanelDrawerSource {
    static constexpr const char* panelKind = "controlPanelDrawer";

    std::optional<platform::DisplayInfo> screen;
    DockExpansionController* expansionController = nullptr;
    FileTrayState* fileTrayState = nullptr;
    QuaylineService* quaylineService = nullptr;
    std::function<void()> onDismiss;
};

} // namespace quayline
