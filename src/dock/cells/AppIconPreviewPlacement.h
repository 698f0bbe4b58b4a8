#pragma once

#include "core/ProcessStats.h"
#include "dock/cells/DockLiveWindowPreviewSource.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockFrameRegistry;
class MagnificationCoordinator;
class PanelCoordinator;

// Opens the window preview panel of an app icon at the icon: decides whether it may open, on which screen
// and at which anchor, logs the decision and hands the preview content to the panel host. Main thread.
class AppIconPreviewPlacement {
public:
    struct Inputs {
        QString iconID;
        std::optional<platform::DisplayInfo> panelScreen;
        DockFrameRegistry* frameRegistry = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
        DockExpansionController* expansionController = nullptr;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        bool keepMagnificationWithPanels = false;
        PanelCoordinator* panels = nullptr; // none: the shared host
    };
    // What the cell supplies.
    struct Cell {
        std::function<bool()> panelShouldStayOpen;
        std::function<DockLiveWindowPreviewSource(const platform::DisplayInfo&, std::optional<ProcessStats>)>
            previewSource;
        std::function<void()> previewPanelDismissed;
        std::function<void()> clearProcessStats;
    };

    static void showPanel(platform::Platform& platform, const Inputs& inputs, const Cell& cell,
                          std::optional<ProcessStats> stats);

    // "(x, y, width, height)", each number with its decimals.
    static QString rectText(const QRectF& rect);
};

} // namespace quayline
