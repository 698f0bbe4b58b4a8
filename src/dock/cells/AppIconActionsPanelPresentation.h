#pragma once

#include "settings/store/DockPosition.h"

#include <QString>

#include <variant>

namespace quayline {

class DockExpansionController;
class MagnificationCoordinator;

// The panel opens as the main panel anchored to the icon.
struct AppIconActionsAnchoredPresentation {
    QString anchorId;
    DockPosition dockPosition = DockPosition::bottom;
    DockExpansionController* expansionController = nullptr;
    MagnificationCoordinator* magnificationCoordinator = nullptr;
    bool keepsMagnificationLive = false;
};

// The icon sits inside a panel: its actions open as a child panel at this depth.
struct AppIconActionsChildPresentation {
    int depth = 0;
};

// Whether an app icon's actions open as the main panel anchored to the icon, or as a child panel of the panel
// the icon sits in.
struct AppIconActionsPanelPresentation {
    using Anchored = AppIconActionsAnchoredPresentation;
    using Child = AppIconActionsChildPresentation;

    static AppIconActionsPanelPresentation anchored(Anchored values) { return {values}; }
    static AppIconActionsPanelPresentation child(int depth) { return {Child{depth}}; }

    std::variant<Anchored, Child> value;
};

} // namespace quayline
