#pragma once

#include "dock/cells/AppIconContextAction.h"
#include "dock/cells/SharedDockConfiguration.h"
#include "kit/PanelSpacingMetrics.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"

#include <functional>
#include <vector>

namespace quayline {

class KeyboardInputRouter;
class MediaServiceProtocol;
class QuaylineService;

// The app an actions panel is for and what its rows reach. The cell fills it once for its right-click modifier,
// which hands it on as is to every panel it opens.
struct AppActionsPanelSubject {
    DockAppState state;
    SharedDockConfiguration dockConfig;
    KeyboardInputRouter* keyboardInputRouter = nullptr;
    QuaylineService* quaylineService = nullptr;
    MediaServiceProtocol* mediaService = nullptr;
    QString profileId;
    std::vector<AppIconContextAction> extraActions;
};

// What the action panel of one app is made from: its subject and where the panel opens. The panel, above the dock,
// registers with the panel host under `panelKind` and builds its view from it.
struct AppActionsPanelSource : AppActionsPanelSubject {
    static constexpr const char* panelKind = "appActions";

    PanelSpacingMetrics spacingMetrics;
    int browserChildPanelDepth = 0;
    std::function<void()> onDismiss;
};

} // namespace quayline
