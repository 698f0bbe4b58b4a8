#pragma once

#include "dock/cells/DockItemCell.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/WidgetStackConfig.h"
#include "widgets/framework/WidgetStackMountLifecycle.h"

#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockKeyboardNavCoordinator;
class DropReceiverExclusionStore;
class MagnifiedControlHost;
class TrashStatusMonitor;

// The tile of a widget stack: one to three icon slots along the dock, with the slot gap between them. For now it shows
// the stack's card; its widgets come with the widget framework. Given a coordinator, the card is a layer in the tile's
// own magnification slot (as wide as the slots it spans): it grows under the pointer when the stack magnifies, and
// magnified neighbours push it aside either way.
class WidgetStackView final : public DockItemCell {
public:
    struct Inputs {
        platform::Platform* platform = nullptr; // none: no magnification slot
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
        // How much denser the card is drawn while magnified (the magnification scale when it magnifies), else 1.
        double contentsScaleBoost = 1;
        // Where the Trash tile's panel opens: the frame registry and panel host, the shelf and the screen.
        DockIcon::Environment environment{};
        DockExpansionController* expansionController = nullptr;
        std::optional<platform::DisplayInfo> panelScreen{};
        TrashStatusMonitor* trashMonitor = nullptr; // none: the Trash is taken to hold something
    };

    static constexpr double pixelsPerItem = 35;

    explicit WidgetStackView(Inputs inputs);
    ~WidgetStackView() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    WidgetStackConfig stack() const;

    // The host of the card's layer while the tile has a slot, else none.
    MagnifiedControlHost* magnificationHost() const { return m_host; }
    DockNode& card() const { return *m_card; }

    // Hits follow the card where its slot draws it.
    bool contains(const QPointF& point) const override;

    // Whether the widget it shows is the Trash: a secondary click then opens the Trash actions panel.
    bool showsTrash() const;
    bool acceptsPointer() const override;
    bool pointerEvent(const DockPointerEvent& event) override;
    RightClickPanelModifier& trashPanelClick() const { return *m_rightClick; }
    // The Trash actions panel, from the panel host; the argument closes it.
    QWidget* trashPanelContent(std::function<void()> dismiss);

protected:
    void sizeChanged(const QSizeF& oldSize) override;

private:
    void placeCard();

    Inputs m_inputs;
    DockNode* m_card = nullptr;
    MagnifiedControlHost* m_host = nullptr;
    // Tells the stack's presence-aware widgets that they are on the dock while this tile is.
    WidgetStackMountLifecycle m_mountLifecycle;
    std::unique_ptr<RightClickPanelModifier> m_rightClick;
};

} // namespace quayline
