#pragma once

#include "dock/DockIcon.h"
#include "dock/DockItemCell.h"
#include "dock/DockSettings.h"
#include "dock/MagnificationCoordinator.h"
#include "model/DockAppState.h"

#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockNavController;
class DockScrollRouter;
class DockSelectionState;
class QuaylineService;

// The cell of one app, pinned or running: its icon with card and running indicator.
class AppStateIconView final : public DockItemCell {
public:
    struct Inputs {
        DockAppState state;
        double iconSize = 48;
        double adornmentTextSize = 0;
        double cardRadius = 0;
        int keyboardIndex = 0;
        std::optional<int> pinnedIndex;
        DockNavController* navController = nullptr;
        QuaylineService* quaylineService = nullptr;
        DockExpansionController* expansionController = nullptr;
        DockScrollRouter* scrollRouter = nullptr;
        DockSelectionState* dockSelectionState = nullptr;
        bool hoverToActivate = false;
        bool showWindowTitleLabels = false;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        QString idScope;
        // The inputs that take the setting of the same name.
        std::shared_ptr<const DockSettings> settings;
        // The icon's magnification slot and frame key ("a-0"); the item's id when empty.
        QString slotID;
        DockIcon::Environment environment;
    };

    AppStateIconView(platform::Platform& platform, Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    bool isRunning() const { return m_inputs.state.runningApp.has_value(); }
    DockIcon* icon() const override { return m_icon; }

private:
    DockIcon::Inputs iconInputs() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockIcon* m_icon = nullptr;
};

} // namespace quayline
