#pragma once

#include "dock/cells/DockProfileButton.h"
#include "dock/cells/DockSettingsButton.h"
#include "dock/cells/SettingsPillContainer.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockIconHoverState;
class MagnificationCoordinator;
struct DockSettings;

// How a dock bar builds its two leading controls from its settings: the settings pill with its gear, and the
// profile button.
struct DockControlsPill {
    struct Context {
        const DockSettings* settings = nullptr;
        double iconSize = 48; // the bar's effective icon size
        DockPosition position = DockPosition::bottom;
        double chin = 0;
        bool hasLeadingSection = false;
        DockExpansionController* expansionController = nullptr;
        MagnificationCoordinator* magnificationCoordinator = nullptr; // the bar's
        DockIconHoverState* settingsPillHoverState = nullptr;         // the bar's, outliving the pill
        std::function<void()> openSettingsWindow;
    };

    static double cardRadius(const Context& context);
    static double pillLength(const Context& context);
    static double leadingReserve(const Context& context);
    static double contentsScaleBoost(const Context& context);
    // The bar's coordinator when the controls magnify, else none.
    static MagnificationCoordinator* controlsCoordinator(const Context& context);
    // Magnification on but the controls kept still: magnified neighbours push the gear and the profile button
    // aside.
    static bool controlsNudged(const Context& context);
    // The control in a leading nudge host of the bar's coordinator while the controls are nudged, else as it is.
    static std::unique_ptr<DockNode> nudged(const Context& context, std::unique_ptr<DockNode> control);
    // The control as the bar places it: in its own magnification slot of the leading accessories while the
    // controls magnify (its centre at `centerAxis` when given; `placement` carries the slot over to a control
    // rebuilt in its place), nudged while they are kept still, else as it is.
    static std::unique_ptr<DockNode> hosted(platform::Platform& platform, const Context& context,
                                            std::unique_ptr<DockNode> control,
                                            std::optional<double> centerAxis = std::nullopt,
                                            std::shared_ptr<QRectF> placement = nullptr);
    // The gear's centre along the axis in the icon row's coordinates (negative: before the row).
    static double gearCenterAxis(const Context& context);
    static bool pillShowsBackground(const Context& context);

    static DockSettingsButton::Inputs gearInputs(const Context& context, bool shelfOpen);
    static SettingsPillContainer::Inputs pillInputs(platform::Platform& platform, const Context& context);
    static std::unique_ptr<SettingsPillContainer> makePill(platform::Platform& platform, const Context& context);

    static DockProfileButton::Inputs
    profileButtonInputs(const Context& context, std::optional<DockProfile> activeProfile, std::function<void()> onTap);
};

} // namespace quayline
