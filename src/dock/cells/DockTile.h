#pragma once

#include "dock/cells/DockItemCell.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"

#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

// A square tile of the bar for things that are neither apps nor pinned items: the behaviour of a dock icon
// (tooltip, frame registration, magnification slot, press effect, tap, middle click, hover) without the app's
// states, indicators and effects. The caller draws the content into the tile's inset square.
class DockTile : public DockItemCell {
public:
    struct Inputs {
        QString id; // tooltip anchor, frame-registry key and magnification slot
        QString name;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr; // none: no slot
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        bool enableMagnification = false;
        double magnificationScale = 1;
        double insetRatio = 0; // of iconSize, on every edge of the content
        bool showsTooltip = true;
        double longPressDelay = 0.5;
        std::function<void()> onTap;
        std::function<void()> onMiddleClick; // empty: a middle click does nothing
        DockIcon::Painter content;
        DockIcon::Environment environment;
    };

    static double effectiveScale(const Inputs& inputs) {
        return inputs.enableMagnification ? inputs.magnificationScale : 1.0;
    }
    // The icon view's inputs for a tile: idle, without indicators, badges, labels or effects.
    static DockIcon::Inputs iconInputs(const Inputs& inputs);

    DockTile(platform::Platform& platform, Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    DockIcon* icon() const override { return m_icon; }
    DockIconHoverState& hoverState() const { return m_icon->hoverState(); }
    // What the press effect shows: pressed, unless a long press has opened this tile's own panel.
    bool showsPressed() const;

private:
    Inputs m_inputs;
    DockIcon* m_icon = nullptr;
};

} // namespace quayline
