#pragma once

#include "dock/bar/HandoffActivity.h"
#include "dock/cells/DockItemCell.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "settings/store/RunningAppIndicatorStyle.h"

#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

// The tile of an activity that another device offers: the app's icon; a click takes the activity over.
class DockHandoffIcon final : public DockItemCell {
public:
    struct Inputs {
        HandoffActivity activity;
        double iconSize = 48;
        double adornmentTextSize = 0;
        DockPosition dockPosition = DockPosition::bottom;
        RunningAppIndicatorStyle indicatorStyle{};
        bool enableMagnification = false;
        double magnificationScale = 1;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        double iconInsetPadding = 0;
        double hoverActivateDelay = 0;
        double longPressDelay = 0;
        bool showsTooltip = true;
        std::function<void()> onTap;
        DockIcon::Environment environment;
    };

    static QString slotID() { return QStringLiteral("handoff-tile"); }

    DockHandoffIcon(platform::Platform& platform, Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    DockIcon* icon() const override { return m_icon; }

private:
    DockIcon::Inputs iconInputs() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockIcon* m_icon = nullptr;
};

} // namespace quayline
