/*
 * Feeds one DockIcon from three sources: the inputs its owner passes in, the window, focus and
 * launch values the state readers report, and an optimistic launch flag raised by a tap. Changes
 * in these end in refresh(), which rebuilds the icon's whole input set, places the icon in the
 * cell and asks for a repaint. setInputs() also rebuilds the right-click panel and syncs the
 * readers, in that order, before its refresh. Taps, middle clicks and hover changes come back from
 * the icon through the callbacks that iconInputs() sets.
 */
#include "dock/cells/AppGroupMemberDockIconCell.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/cells/AppActionsRightClick.h"
#include "dock/cells/AppIconActionsPanelModifier.h"
#include "dock/cells/AppIconHoverGestures.h"
#include "dock/cells/PaneforgeGestureServices.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "model/IconGestureActions.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "services/window/NativeDockMenuReader.h"
#include "services/window/QuaylineService.h"

#include <QCoreApplication>

#include <chrono>

namespace quayline {

// Used by both the constructor and setInputs(), so a cell given another group or app changes its
// identifier too. Group "g1" and state "42" give "group-member-g1-42".
QString AppGroupMemberDockIconCell::cellIdentifier(const QString& groupID, const QString& stateID) {
    return QStringLiteral("group-member-") + groupID + u'-' + stateID;
}

// The base class is initialised first, so the identifier is read from inputs before they are moved
// into m_inputs.
AppGroupMemberDockIconCell::AppGroupMemberDockIconCell(platform::Platform& platform, Inputs inputs)
    : DockNode(cellIdentifier(inputs.groupID, inputs.state.id))
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_optimisticLaunch(std::make_unique<OptimisticLaunchGate>(platform.scheduler())) {
    // A member's middle click reaches the app's windows as the app's own icon's does.
    IconGestureActions::Services services = paneforgeGestureServices(m_platform, [this] { return facade(); });
    // Looks up the service at the time of the call, so one swapped in by setInputs() is used.
    // Without a service the request is dropped.
    services.openNewWindow = [this](const platform::RunningApp& app) {
        if (m_inputs.quaylineService) m_inputs.quaylineService->openNewWindow(app);
    };
    // Must exist before the icon is created below: iconInputs() hands the icon a plain pointer to
    // it for the middle click.
    m_gestureActions = std::make_unique<IconGestureActions>(m_platform, std::move(services));
    DockIcon::Environment environment;
    environment.panels = m_inputs.panels;
    m_icon = &emplaceChild<DockIcon>(m_platform, iconInputs(), environment);
    // The plain pointer is taken before ownership moves to the icon. It stays usable only as long
    // as the icon lives, and setInputs() needs it to swap the panel.
    auto rightClick = std::make_unique<AppActionsRightClick>();
    m_rightClick = rightClick.get();
    m_icon->addPointerModifier(std::move(rightClick));
    // m_connections is the context object and the last member, so the connection ends before the
    // members that refresh() reads are destroyed.
    QObject::connect(m_optimisticLaunch.get(), &OptimisticLaunchGate::isLaunchingChanged, &m_connections,
                     [this] { refresh(); });
    // Passes a copy of the cell's own inputs to run the full set-up once: panel, readers, then
    // placement. The running state is the same before and after, so the launch gate is left alone.
    setInputs(m_inputs);
}

AppGroupMemberDockIconCell::~AppGroupMemberDockIconCell() {
    // The icon goes first: its own clean-up still calls into this cell.
    clearChildren();
    // The cell leaves with its panel: the name goes at once, and no pending step runs later (the gate's
    // time-out goes with it).
    QObject::disconnect(m_optimisticLaunch.get(), nullptr, &m_connections, nullptr);
    // Runs whether or not the cell is hovered. hoverState is a plain pointer, so it must outlive
    // the cell.
    if (m_inputs.hoverState) m_inputs.hoverState->clear(m_inputs.item.id(), true);
}

// A facade from the inputs wins over the shared one. It is resolved on each call, so the gestures
// and the next reader sync follow a change of inputs.
paneforge::Paneforge* AppGroupMemberDockIconCell::facade() const {
    return m_inputs.paneforge ? m_inputs.paneforge : paneforge::Paneforge::shared();
}

AppIconActionsPanelModifier* AppGroupMemberDockIconCell::actionsPanel() const {
    return m_rightClick->panel();
}

// The order matters: the old running state is sampled before the inputs are replaced, and the
// readers are synced before the final refresh(), so that one refresh shows the new inputs together
// with what the readers stored.
void AppGroupMemberDockIconCell::setInputs(Inputs inputs) {
    const bool wasRunning = m_inputs.state.runningApp.has_value();
    m_inputs = std::move(inputs);
    setIdentifier(cellIdentifier(m_inputs.groupID, m_inputs.state.id));
    // Ends the gate only on the step from not running to running. iconState() already ignores the
    // gate while the app runs, but a gate left open would show launching again if the app quit
    // before the time-out.
    if (!wasRunning && m_inputs.state.runningApp) m_optimisticLaunch->end();

    // Built anew on every call, since the modifier takes its inputs only in its constructor. It
    // stays null without a keyboard input router.
    std::unique_ptr<AppIconActionsPanelModifier> panel;
    if (m_inputs.keyboardInputRouter) {
        AppIconActionsPanelModifier::Inputs in;
        in.state = m_inputs.state;
        in.dockConfig = m_inputs.dockConfig;
        in.keyboardInputRouter = m_inputs.keyboardInputRouter;
        in.quaylineService = m_inputs.quaylineService;
        in.profileId = m_inputs.profileId;
        if (m_inputs.allowsRemoveFromGroupAction) {
            AppIconContextAction remove;
            remove.id = QStringLiteral("removeFromGroup");
            remove.iconName = QStringLiteral("minus.circle");
            //: Action to remove item from app group
            remove.title = QCoreApplication::translate("AppGroupMemberDockIconCell", "Remove from Group");
            remove.isDestructive = true;
            // The cell does not change the group itself; the entry just runs the owner's callback.
            remove.perform = m_inputs.onRemoveFromGroup;
            in.extraActions.push_back(std::move(remove));
        }
        // Inside the fan-out the actions open as a child of its panel.
        in.presentation = m_inputs.actionsPanelPresentation.value_or(AppIconActionsPanelPresentation::child(0));
        // The null frame registry and the empty screen are used only by an anchored presentation;
        // the default child presentation reads neither.
        panel = std::make_unique<AppIconActionsPanelModifier>(std::move(in), nullptr, std::nullopt, m_inputs.panels);
    }
    m_rightClick->setPanel(std::move(panel));
    syncReaders();
    refresh();
}

void AppGroupMemberDockIconCell::syncReaders() {
    const DockAppState& state = m_inputs.state;
    // Member badges are always read: the group's setting decides only the group icon's sum.
    WindowStateReader::Inputs windows{.pid = state.pid,
                                      .bundleIdentifier = state.bundleIdentifier,
                                      .enableNotificationBadges = true,
                                      .tracksFrontWindow = false,
                                      .boundWindowID = std::nullopt};
    // The readers write while the cell is set up without refreshing the icon that is being set up.
    m_building = true;
    // Created once; later calls only sync the same readers to the new state. The callbacks capture
    // this, so the readers must not outlive the cell, which owns them.
    if (!m_readers)
        m_readers = std::make_unique<AppStateReaders>(
            m_platform, AppStateReaders::Bindings{.windows =
                                                      [this](const WindowStateSnapshot& value) {
                                                          m_windowSnapshot = value;
                                                          if (!m_building) refresh();
                                                      },
                                                  .isFocused =
                                                      [this](bool focused) {
                                                          m_isFocused = focused;
                                                          if (!m_building) refresh();
                                                      },
                                                  .isLaunching =
                                                      [this](bool launching) {
                                                          m_isLaunching = launching;
                                                          // The reported launch takes over from the tap's
                                                          // guess. m_isLaunching is set first, so a refresh
                                                          // caused by the gate ending still finds a launch and
                                                          // the icon does not drop to idle in between.
                                                          if (launching) m_optimisticLaunch->end();
                                                          if (!m_building) refresh();
                                                      }});
    m_readers->sync(facade(), state, windows);
    // From here on a reported value refreshes the icon by itself. Those stored during sync() are
    // shown by the refresh() at the end of setInputs().
    m_building = false;
}

// Focused wins over running, running over launching, and idle is what remains. A tapped app that
// is not running shows launching; once runningApp is set it shows running, even if m_isLaunching
// is still true.
DockIcon::Kind AppGroupMemberDockIconCell::iconState() const {
    const bool running = m_inputs.state.runningApp.has_value();
    if (!m_isFocused && !running) {
        if (m_isLaunching || m_optimisticLaunch->isLaunching()) return DockIcon::Kind::launching;
    }
    if (m_isFocused) return DockIcon::Kind::focused;
    return running ? DockIcon::Kind::running : DockIcon::Kind::idle;
}

DockIcon::Inputs AppGroupMemberDockIconCell::iconInputs() {
    const DockAppState& state = m_inputs.state;
    const bool custom = state.iconPresentation.customIconPath.has_value();
    DockIcon::Inputs in;
    in.id = identifier();
    in.name = state.name;
    in.state = iconState();
    in.insetIcon = custom;
    in.clipIcon = custom;
    in.onTap = [this] { handleTap(); };
    // Set only for a running app with a configured action. The callback keeps its own copy of the
    // action and the app, so a change reaches it through the next refresh().
    if (m_inputs.middleClickAction != IconGestureAction::none && state.runningApp) {
        IconGestureActions* actions = m_gestureActions.get();
        in.onMiddleClick = [actions, action = m_inputs.middleClickAction, app = *state.runningApp] {
            actions->perform(action, app);
        };
    }
    // The icon's own hover session publishes the name: resting here opens nothing.
    in.onHoverActivated = [this] { activateHover(); };
    in.onHoverDeactivated = [this] { deactivateHover(); };
    // An image is made from the presentation only when the state brings no icon of its own.
    in.icon.image = state.icon ? state.icon : DockItemIconPresentation::makeImage(state.iconPresentation);
    in.iconSize = m_inputs.iconSize;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.dockPosition = m_inputs.dockPosition;
    in.indicatorStyle = m_inputs.indicatorStyle;
    in.enableMagnification = false;
    in.magnificationScale = 1;
    in.hoverIntentCoordinator = m_inputs.hoverIntentCoordinator;
    in.iconInsetPadding = m_inputs.iconInsetPadding;
    in.iconScale = state.iconPresentation.customIconScale;
    in.hoverToActivate = false;
    in.hoverCommitDelay = m_inputs.hoverIntentCoordinator ? hoverIntentEntryDelay : 0;
    in.hoverActivateDelay = 0;
    in.instantHoverWhenPanelOpen = false;
    in.longPressDelay = longPressDelay;
    in.enhancedRunningIndicators = m_inputs.enhancedRunningIndicators;
    in.showSingleWindowDot = m_inputs.showSingleWindowDot;
    in.focusedAppHandleBar = m_inputs.focusedAppHandleBar;
    in.dimMinimizedIcons = true;
    in.minimizedIconDimOpacity = 0.6;
    // These four values come from the readers' last snapshot, and from a default one until the
    // first report.
    in.showNotificationBadge = m_windowSnapshot.hasNotificationBadge;
    in.notificationCount = m_windowSnapshot.notificationCount;
    in.windowCount = m_windowSnapshot.count;
    in.allMinimized = m_windowSnapshot.allMinimized;
    in.runningApp = state.runningApp;
    in.showsTooltip = m_inputs.showsTooltip;
    in.tooltipAnimationStyle = TooltipAnimationStyle::dockEdge;
    in.enableHoverHaptic = false;
    in.enableBounceAnimation = false;
    in.cardBackgroundOpacity = m_inputs.cardBackgroundOpacity;
    in.cardTintColors = state.cardTintColors;
    return in;
}

// The icon takes its inputs first because placeIcon() reads the icon's resulting size.
void AppGroupMemberDockIconCell::refresh() {
    m_icon->setInputs(iconInputs());
    placeIcon();
    update();
}

void AppGroupMemberDockIconCell::placeIcon() {
    const QSizeF cell(m_inputs.cellWidth, m_inputs.cellHeight);
    // The cell sets only its size and passes its current corner back, so its position is left to
    // whoever placed it.
    if (frame().size() != cell) setFrame(QRectF(frame().topLeft(), cell));
    const QSizeF icon = m_icon->frame().size();
    // Centred on both axes first; the switch then overrides one of them. A 32 by 32 icon in a 40
    // by 40 cell starts at (4, 4) and ends at (4, 0) for bottom, (4, 8) for top, (8, 4) for left
    // and (0, 4) for right.
    double x = (cell.width() - icon.width()) / 2;
    double y = (cell.height() - icon.height()) / 2;
    // Towards the side away from the dock's edge, as the panel opens.
    switch (m_inputs.dockPosition) {
    case DockPosition::bottom:
        y = 0;
        break;
    case DockPosition::top:
        y = cell.height() - icon.height();
        break;
    case DockPosition::left:
        x = cell.width() - icon.width();
        break;
    case DockPosition::right:
        x = 0;
        break;
    }
    m_icon->setFrame(QRectF(QPointF(x, y), icon));
}

void AppGroupMemberDockIconCell::handleTap() {
    // The gate opens before the action runs, so an action that leads straight to new inputs with a
    // running app finds it open and ends it. A tap on a running app does not touch it.
    if (!m_inputs.state.runningApp) m_optimisticLaunch->begin();
    if (m_inputs.onAction) m_inputs.onAction();
}

void AppGroupMemberDockIconCell::activateHover() {
    m_isHovered = true;
    if (m_inputs.hoverState) m_inputs.hoverState->show(m_inputs.item.id(), m_inputs.item.displayName());
    AppIconHoverGestures::prefetchOnHoverActivation(m_inputs.state, m_inputs.quaylineService);
}

void AppGroupMemberDockIconCell::deactivateHover() {
    // Without an earlier activateHover() this cell has published no name, so there is nothing to
    // clear.
    if (!m_isHovered) return;
    m_isHovered = false;
    if (m_inputs.hoverState) m_inputs.hoverState->clear(m_inputs.item.id(), false);
}

} // namespace quayline
