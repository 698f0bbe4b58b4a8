#pragma once

#include "platform/Displays.h"

#include <functional>
#include <optional>

namespace quayline {

class DockExpansionController;
class QuaylineService;

// What the control panel drawer is made from. The dock's profile button fills it; the drawer, above the dock,
// registers with the panel host under `panelKind` and builds its view from it.
struct ControlPanelDrawerSource {
    static constexpr const char* panelKind = "controlPanelDrawer";

    std::optional<platform::DisplayInfo> screen;
    DockExpansionController* expansionController = nullptr;
    QuaylineService* quaylineService = nullptr;
    std::function<void()> onDismiss;
};

} // namespace quayline
