/*
 * Turns a Context into the sizes, inputs and nodes of the bar's leading controls, keeping no state
 * of its own. Lengths and radii scale with the icon size, and a null settings pointer falls back
 * to fixed choices throughout. The magnification settings and the coordinator together decide
 * whether a control gets its own slot, a nudge wrapper or neither; hosted makes that choice, and
 * pillInputs applies it to the gear each time the pill asks for its content.
 */
#include "dock/cells/DockControlsPill.h"

#include "dock/DockSettings.h"
#include "dock/cells/MagnifiedControlHost.h"
#include "dock/cells/NudgeWrapper.h"

namespace quayline {

double DockControlsPill::cardRadius(const Context& c) {
    // An icon size of 48 gives 8.64 before the extra from the settings.
    return 0.18 * c.iconSize + (c.settings ? c.settings->cardCornerRadiusExtra : 0.0);
}

double DockControlsPill::pillLength(const Context& c) {
    // Missing settings count as compact: at an icon size of 48 the pill is 26.4 long, against 48
    // when not compact.
    const bool compact = c.settings ? c.settings->compactProfileButton : true;
    return compact ? 0.55 * c.iconSize : c.iconSize;
}

double DockControlsPill::leadingReserve(const Context& c) {
    // The pill is followed by ordinary icon spacing when a leading section comes next, else by the
    // widget gap; without settings there is no gap.
    const double gap = c.settings ? (c.hasLeadingSection ? c.settings->iconSpacing : c.settings->widgetGap) : 0.0;
    return pillLength(c) + gap;
}

double DockControlsPill::contentsScaleBoost(const Context& c) {
    // Depends on enableMagnification alone, so it exceeds the plain 1.0 case even while the
    // controls are kept still; hosted uses it only once a coordinator has been found.
    return c.settings && c.settings->enableMagnification ? c.settings->magnificationScale : 1.0;
}

MagnificationCoordinator* DockControlsPill::controlsCoordinator(const Context& c) {
    // May still return null with both settings on, when the bar has no coordinator, so callers
    // have to test the result.
    if (!c.settings || !c.settings->enableMagnification || !c.settings->magnifyDockControls) return nullptr;
    return c.magnificationCoordinator;
}

bool DockControlsPill::controlsNudged(const Context& c) {
    return c.settings && c.settings->enableMagnification && !c.settings->magnifyDockControls;
}

std::unique_ptr<DockNode> DockControlsPill::nudged(const Context& c, std::unique_ptr<DockNode> control) {
    // Ownership passes straight through here, and a null control comes back as null.
    if (!control || !controlsNudged(c) || !c.magnificationCoordinator) return control;
    return std::make_unique<NudgeWrapper>(c.magnificationCoordinator, c.position, NudgeEdge::leading,
                                          std::move(control));
}

std::unique_ptr<DockNode> DockControlsPill::hosted(platform::Platform& platform, const Context& c,
                                                   std::unique_ptr<DockNode> control, std::optional<double> centerAxis,
                                                   std::shared_ptr<QRectF> placement) {
    MagnificationCoordinator* coordinator = controlsCoordinator(c);
    // Covers both kept-still controls and magnification switched off: nudged tells the two apart
    // and returns the control unwrapped in the second case.
    if (!control || !coordinator) return nudged(c, std::move(control));
    // The identifier has to be read here, before the control is moved into its host below.
    MagnificationContainer::Inputs slot =
        MagnificationContainer::Inputs::hosted(control->identifier(), c.iconSize, c.position, coordinator,
                                               MagnificationCoordinator::SlotRegion::leadingAccessory, true);
    slot.centerAxisOverride = centerAxis;
    return std::make_unique<MagnifiedControlHost>(platform, std::move(slot), contentsScaleBoost(c), std::move(control),
                                                  std::move(placement));
}

double DockControlsPill::gearCenterAxis(const Context& c) {
    // Half the pill's length, shifted back by the reserve, since the row starts after the pill and
    // its gap. With a compact pill at icon size 48 and a gap of 8: 13.2 - 34.4 = -21.2.
    return 0.5 * pillLength(c) - leadingReserve(c);
}

bool DockControlsPill::pillShowsBackground(const Context& c) {
    return c.settings && (c.settings->showFileTrayBackgrounds || c.settings->showDockControlsCardBackground);
}

DockSettingsButton::Inputs DockControlsPill::gearInputs(const Context& c, bool shelfOpen) {
    DockSettingsButton::Inputs in;
    in.iconSize = c.iconSize;
    in.dockPosition = c.position;
    in.cardRadius = cardRadius(c);
    in.magnificationCoordinator = controlsCoordinator(c);
    in.magnificationRegion = MagnificationCoordinator::SlotRegion::leadingAccessory;
    in.contentsScaleBoost = contentsScaleBoost(c);
    // The pill gets this same hover object in pillInputs, so gear and pill share one hover state.
    in.externalHoverState = c.settingsPillHoverState;
    in.magnificationCenterAxis = gearCenterAxis(c);
    // The gear draws its own card only while the shelf is closed.
    in.showsCardBackground = !shelfOpen;
    in.iconId = QStringLiteral("settingsButton");
    return in;
}

SettingsPillContainer::Inputs DockControlsPill::pillInputs(platform::Platform& platform, const Context& c) {
    SettingsPillContainer::Inputs in;
    in.dockPosition = c.position;
    in.pillLength = pillLength(c);
    in.iconSize = c.iconSize;
    in.expansionController = c.expansionController;
    in.hoverState = c.settingsPillHoverState;
    in.showsBackground = pillShowsBackground(c);
    in.chin = c.chin;
    in.dockBackgroundRadius = c.settings ? c.settings->dockBackgroundRadius : 14.0;
    in.openSettingsWindow = c.openSettingsWindow;
    // Takes the bar's coordinator directly rather than controlsCoordinator, so the pill follows
    // the bar's frame clock even when the controls do not magnify. Only the address is kept, so
    // the clock must outlive its use by the pill.
    if (c.magnificationCoordinator) in.frameClock = &c.magnificationCoordinator->frameClock();
    // The gear is rebuilt as the shelf opens and closes; the new one keeps the old one's slot.
    in.content = [&platform, c, placement = std::make_shared<QRectF>()](bool shelfOpen) -> std::unique_ptr<DockNode> {
        // The context is copied into the closure, but the platform is held by reference and the
        // context's pointers stay raw, so all of them must live as long as the closure can be
        // called.
        DockSettingsButton::Inputs gear = gearInputs(c, shelfOpen);
        // Read out first, because the gear's inputs are moved away in the next statement.
        const std::optional<double> centerAxis = gear.magnificationCenterAxis;
        return hosted(platform, c, std::make_unique<DockSettingsButton>(platform, std::move(gear)), centerAxis,
                      placement);
    };
    return in;
}

std::unique_ptr<SettingsPillContainer> DockControlsPill::makePill(platform::Platform& platform, const Context& c) {
    return std::make_unique<SettingsPillContainer>(platform, pillInputs(platform, c));
}

DockProfileButton::Inputs DockControlsPill::profileButtonInputs(const Context& c,
                                                                std::optional<DockProfile> activeProfile,
                                                                std::function<void()> onTap) {
    DockProfileButton::Inputs in;
    in.activeProfile = std::move(activeProfile);
    in.expansionController = c.expansionController;
    in.iconSize = c.iconSize;
    in.dockPosition = c.position;
    in.cardRadius = cardRadius(c);
    // Without settings these fields keep the defaults of the inputs struct.
    if (c.settings) {
        in.dockBackgroundRadius = c.settings->dockBackgroundRadius;
        in.sizeBarsInsideDockContainer = c.settings->sizeBarsInsideDockContainer;
        in.keepMagnificationWithPanels = c.settings->keepMagnificationWithPanels;
        in.compactProfileButton = c.settings->compactProfileButton;
        in.profileButtonMode = c.settings->profileButtonMode;
        in.showProfileButtonIndicator = c.settings->showProfileButtonIndicator;
    }
    in.magnificationCoordinator = controlsCoordinator(c);
    in.contentsScaleBoost = contentsScaleBoost(c);
    in.iconId = QStringLiteral("profileButton");
    in.onTap = std::move(onTap);
    return in;
}

} // namespace quayline
