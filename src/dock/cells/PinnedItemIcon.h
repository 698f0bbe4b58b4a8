#pragma once

#include "dock/DockSettings.h"
#include "dock/cells/DockItemCell.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockNavController;
class DockSelectionState;

// The cell of a pinned folder, file or link.
class PinnedItemIcon final : public DockItemCell {
public:
    struct Inputs {
        DockItem item;
        DockItemIconPresentation icon;
        DockItemIconMetrics iconMetrics;
        double iconSize = 48;
        double adornmentTextSize = 0;
        double cardRadius = 0;
        std::optional<int> keyboardIndex;
        DockNavController* navController = nullptr;
        int pinnedIndex = 0;
        std::function<void()> onRemove;
        DockExpansionController* expansionController = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        bool hoverToActivate = false;
        bool showsItemCountBadge = false;
        std::function<void()> onTap;
        DockSelectionState* dockSelectionState = nullptr;
        QString profileId;
        std::shared_ptr<const DockSettings> settings;
        // The icon's magnification slot and frame key ("a-0"); the item's id when empty.
        QString slotID;
        DockIcon::Environment environment;
    };

    PinnedItemIcon(platform::Platform& platform, Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    // Takes the item off the dock (the cell's remove action).
    void remove() const;
    DockIcon* icon() const override { return m_icon; }

private:
    DockIcon::Inputs iconInputs() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockIcon* m_icon = nullptr;
};

} // namespace quayline
