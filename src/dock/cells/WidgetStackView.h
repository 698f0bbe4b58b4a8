#pragma once

#include "dock/cells/DockItemCell.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/WidgetStackConfig.h"
#include "widgets/framework/WidgetStackMountLifecycle.h"

#include <functional>

namespace quayline {

class DockKeyboardNavCoordinator;
class DropReceiverExclusionStore;

// The tile of a widget stack: one to three icon slots along the dock. For now it shows the stack's card; its
// widgets come with the widget framework.
class WidgetStackView final : public DockItemCell {
public:
    struct Inputs {
        // Reads the stack's current definition; the stack as resolved when unset.
        std::function<WidgetStackConfig()> stack;
        WidgetStackConfig resolvedStack;
        double iconSize = 48;
        int layoutSlotSpan = 1;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        bool magnifies = false;
        bool keepMagnificationWithPanels = false;
        DockKeyboardNavCoordinator* reorderCoordinator = nullptr;
        DropReceiverExclusionStore* dropExclusionStore = nullptr;
        double cardRadius = 0;
        double spacing = 0; // between the slots it spans
    };

    static constexpr double pixelsPerItem = 35;

    explicit WidgetStackView(Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    WidgetStackConfig stack() const;

    static int slotSpan(WidgetStackConfig::SlotSize size);

    void paint(QPainter& painter) const override;

private:
    Inputs m_inputs;
    // Tells the stack's presence-aware widgets that they are on the dock while this tile is.
    WidgetStackMountLifecycle m_mountLifecycle;
};

} // namespace quayline
