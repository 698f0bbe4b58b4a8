#pragma once

#include "dock/cells/DockItemCell.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/OrphanedWindowState.h"

namespace quayline {

// The tile of a window minimized into the dock whose app has no icon on the bar: its preview.
class OrphanedWindowIconView final : public DockItemCell {
public:
    struct Inputs {
        OrphanedWindowState state;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        bool enableMagnification = false;
        double magnificationScale = 1;
        bool closeOnMiddleClick = false;
    };

    explicit OrphanedWindowIconView(Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);

    void paint(QPainter& painter) const override;

private:
    Inputs m_inputs;
};

} // namespace quayline
