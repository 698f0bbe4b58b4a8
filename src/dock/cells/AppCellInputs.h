#pragma once

#include "dock/cells/SharedDockConfiguration.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"
#include "settings/store/DockPosition.h"

#include <QString>

namespace paneforge {
class Paneforge;
}

namespace quayline {

class KeyboardInputRouter;
class QuaylineService;

// What every cell of an app takes, on the bar or inside a group's fan-out: the app's state, its icon and text
// sizes, the dock's edge, the profile and its configuration, and the services the cell reads.
struct AppCellInputs {
    DockAppState state;
    double iconSize = 48;
    double adornmentTextSize = 0;
    DockPosition dockPosition = DockPosition::bottom;
    QString profileId;
    SharedDockConfiguration dockConfig;
    QuaylineService* quaylineService = nullptr;
    // The key input hub that the right-click actions panel takes.
    KeyboardInputRouter* keyboardInputRouter = nullptr;
    // Where the windows, the launching apps and the frontmost app are read; the shared facade when null.
    paneforge::Paneforge* paneforge = nullptr;
};

} // namespace quayline
