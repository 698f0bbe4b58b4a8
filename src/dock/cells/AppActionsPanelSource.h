#pragma once

#include "dock/PanelSpacingMetrics.h"
#include "dock/cells/AppIconContextAction.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"

#include <functional>
#include <vector>

namespace quayline {

class KeyboardInputRouter;
class MediaServiceProtocol;
class QuaylineService;

// What the action panel of one app is made from. The app icon cell fills it; the panel, above the dock,
// registers with the panel host under `panelKind` and builds its view from it.
struct AppActionsPanelSource {
    static constexpr const char* panelKind = "appActions";

    PanelSpacingMetrics spacingMetrics;
    DockAppState state;
    DockConfiguration dockConfig;
    KeyboardInputRouter* keyboardInputRouter = nullptr;
    QuaylineService* quaylineService = nullptr;
    MediaServiceProtocol* mediaService = nullptr;
    QString profileId;
    std::vector<AppIconContextAction> extraActions;
    int browserChildPanelDepth = 0;
    std::function<void()> onDismiss;
};

} // namespace quayline
