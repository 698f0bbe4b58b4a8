/*
 * Shows the profile of one display as a paged control with an update dot, and writes the display's
 * choice back to the stored display-to-profile mapping. State flows one way: setInputs,
 * setPanelOpen, a cycle step and a commit from the control all end in syncControl, which rebuilds
 * the control's inputs, resizes the node and places the dot. The control calls back through the
 * lambdas made in controlInputs, where a commit goes to writeProfile and a click to togglePanel.
 * The drawer anchors to the frame stored by captureFrame, so that has to run before a click can
 * open it.
 */
#include "dock/cells/DockProfileButton.h"

#include "core/HapticFeedback.h"
#include "dock/UpdateNotificationDot.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/cells/PagedDockControl.h"
#include "dock/icon/DockItemPanelRequest.h"
#include "model/DockProfileManager.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

namespace {

// Gives 0 for an unknown id and for an empty list as well, so a result of 0 does not prove that a
// profile exists. With the ids a, b, c, "b" gives 1 and "x" gives 0.
int indexOf(const std::vector<const DockProfile*>& profiles, const QString& id) {
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i]->id == id) return int(i);
    return 0;
}

} // namespace

DockProfileButton::DockProfileButton(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.iconId)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    // Kept as a raster: a magnified frame copies it instead of drawing its card and glyph again.
    setCachesLayer(true);
    // Built with its real inputs: the page strip starts on the shown page.
    m_control = &emplaceChild<PagedDockControl>(platform, controlInputs());
    m_dot = &emplaceChild<UpdateNotificationDot>();
    followCycling();
    // Takes the node's size from the finished control and places the dot, which building the
    // children alone does not do.
    syncControl();
}

// The children are destroyed here in the body, while m_hoverState and the other members they point
// to still exist; the base class is torn down only after those members.
DockProfileButton::~DockProfileButton() {
    // The control's hover gate writes the hover state as it goes.
    clearChildren();
}

// Knows only the icon size, position and compact setting. The frame set in syncControl comes from
// the control's contentSize, which can differ when a custom picture is shown.
QSizeF DockProfileButton::sizeFor(const Inputs& inputs) {
    return PagedDockControl::controlSize(inputs.iconSize, inputs.dockPosition, inputs.compactProfileButton);
}

void DockProfileButton::setInputs(Inputs inputs) {
    // Compared before the move below, which overwrites the old controller pointer.
    const bool cyclingChanged = inputs.keyboardNavController != m_inputs.keyboardNavController;
    m_inputs = std::move(inputs);
    if (cyclingChanged) followCycling();
    setIdentifier(m_inputs.iconId);
    syncControl();
}

// Drops the old connection first, so at most one controller drives the button. With no controller
// it stays unconnected, and controlInputs then reports generation 0.
void DockProfileButton::followCycling() {
    QObject::disconnect(m_cycleConnection);
    if (!m_inputs.keyboardNavController) return;
    // A new generation reaches the control, whose dock under the pointer steps on.
    m_cycleConnection =
        QObject::connect(m_inputs.keyboardNavController, &DockNavController::profileCycleGenerationChanged,
                         &m_connections, [this] { syncControl(); });
}

// The order matters: the control's content size depends on its new inputs, the frame on that size,
// and the dot on the frame's width. The top left corner is kept, so the place the bar chose
// survives.
void DockProfileButton::syncControl() {
    m_control->setInputs(controlInputs());
    // Square once icon styling shows a profile's custom picture, whatever the compact setting says.
    setFrame(QRectF(frame().topLeft(), m_control->contentSize()));
    placeDot();
    update();
}

// A snapshot of the current inputs plus callbacks that read live state when they are called. The
// callbacks hold a bare `this`, which works because the control is a child that goes in the
// destructor.
PagedDockControl::Inputs DockProfileButton::controlInputs() {
    const std::vector<const DockProfile*> profiles = profileItems();
    PagedDockControl::Inputs in;
    in.iconId = m_inputs.iconId;
    for (const DockProfile* profile : profiles)
        in.items.push_back(
            {profile->id, PagedDockControl::symbolPicture(profile->icon), profile->name, profile->customIconPath});
    // Comes from the profile the bar handed over, while liveCurrentIndex reads the stored mapping.
    // After a commit the two can differ until the bar passes new inputs.
    in.activeIndex = activeIndex();
    in.iconSize = m_inputs.iconSize;
    in.dockPosition = m_inputs.dockPosition;
    in.compact = m_inputs.compactProfileButton;
    // Exactly one of the page indicator and the panel can apply: the indicator needs inline mode
    // and its own setting, and any other mode gets the panel.
    const bool inline_ = m_inputs.profileButtonMode == ProfileButtonMode::inline_;
    in.showsIndicator = inline_ && m_inputs.showProfileButtonIndicator;
    in.showsPanel = !inline_;
    in.isActive = m_isPanelOpen;
    in.cardBackgroundRadius = m_inputs.cardRadius;
    in.dockBackgroundRadius = m_inputs.dockBackgroundRadius;
    in.sizeBarsInsideDockContainer = m_inputs.sizeBarsInsideDockContainer;
    in.dockFrameStore = m_inputs.dockFrameStore;
    in.screenIdentifier = m_inputs.screenIdentifier;
    in.scrollRouter = m_inputs.scrollRouter;
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.expansionController = m_inputs.expansionController;
    in.keepMagnificationWithPanels = m_inputs.keepMagnificationWithPanels;
    in.frameRegistry = m_inputs.frameRegistry;
    in.rootToWindow = m_inputs.rootToWindow;
    in.panelScreen = m_inputs.panelScreen;
    in.liveItemCount = [this] { return int(profileItems().size()); };
    in.liveCurrentIndex = [this] { return currentProfileIndex(); };
    // The write stands first in the condition, so it happens whether or not a haptic follows.
    // Choosing the profile already shown returns false and stays silent.
    in.onCommit = [this](int index) {
        // A cycle step plays its own haptic: one per step.
        if (writeProfile(index) && !(m_control && m_control->isAdvancingOnCycle()))
            HapticFeedback::performLevelChange();
        // The next gesture or cycle starts from the profile shown now.
        syncControl();
    };
    in.onPrimaryAction = [this] {
        if (m_inputs.onTap)
            m_inputs.onTap();
        else
            togglePanel();
    };
    in.cycleGeneration = m_inputs.keyboardNavController ? m_inputs.keyboardNavController->profileCycleGeneration() : 0;
    // The control writes this flag and isHovered reads it, also for the open drawer's anchor
    // check.
    in.externalHoverState = &m_hoverState;
    in.panels = m_inputs.panels;
    in.pagerWrapsAround = true;
    in.pagerOwner = QStringLiteral("profileButtonScroll");
    in.pixelsPerItem = pixelsPerItem;
    in.usesPagingAxisFallback = false;
    return in;
}

void DockProfileButton::sizeChanged(const QSizeF&) {
    placeDot();
}

// The control sits at the origin with its own size. The dot's right edge is dotPadding from the
// node's right: for a width of 48 it ends at 46, with its top at 2.
void DockProfileButton::placeDot() {
    const double d = UpdateNotificationDot::diameter;
    m_control->setFrame(QRectF(QPointF(0, 0), m_control->frame().size()));
    m_dot->setFrame(QRectF(bounds().width() - dotPadding - d, dotPadding, d, d));
}

// The QPointer turns null when the given manager is destroyed, so the shared one takes over then
// too. The result can still be null, and callers check it.
DockProfileManager* DockProfileButton::manager() const {
    return m_inputs.profileManager ? m_inputs.profileManager.data() : DockProfileManager::shared();
}

PanelCoordinator* DockProfileButton::panels() const {
    return m_inputs.panels ? m_inputs.panels : PanelCoordinator::shared();
}

std::vector<const DockProfile*> DockProfileButton::profileItems() const {
    const DockProfileManager* profiles = manager();
    return profiles ? profiles->enabledProfileEntries() : std::vector<const DockProfile*>{};
}

int DockProfileButton::activeIndex() const {
    return m_inputs.activeProfile ? indexOf(profileItems(), m_inputs.activeProfile->id) : 0;
}

// Reads the mapping from the settings on each call, so it sees a change before the bar passes a
// new activeProfile.
int DockProfileButton::currentProfileIndex() const {
    const DockProfileManager* profiles = manager();
    if (!profiles) return 0;
    const auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    return indexOf(profileItems(), profiles->profileIdForDisplay(m_inputs.screenIdentifier, mapping));
}

void DockProfileButton::commitProfile(int index) {
    if (writeProfile(index)) HapticFeedback::performLevelChange();
}

// Returns false without writing when there is no manager, the index is out of range, or the
// display already shows that profile. With three enabled profiles, -1 and 3 are both refused.
bool DockProfileButton::writeProfile(int index) {
    const DockProfileManager* profiles = manager();
    const std::vector<const DockProfile*> items = profileItems();
    if (!profiles || index < 0 || index >= int(items.size())) return false;
    // The id alone: the write below changes the profiles the entries point into.
    const QString chosen = items[std::size_t(index)]->id;
    auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    if (profiles->profileIdForDisplay(m_inputs.screenIdentifier, mapping) == chosen) return false;
    // Only this display changes; the active profile and the other displays keep theirs.
    mapping[m_inputs.screenIdentifier] = chosen;
    SettingsStore::write(SettingsKeys::displayProfileMapping(), mapping);
    return true;
}

void DockProfileButton::captureFrame() {
    if (!m_inputs.frameRegistry) return;
    // Mapped to the root and then, through two opposite corners, to the window. It is stored under
    // iconId, the key openDrawer looks up.
    const QRectF placed = toRootTransform().mapRect(bounds());
    const auto& toWindow = m_inputs.rootToWindow;
    m_inputs.frameRegistry->setFrame(
        m_inputs.iconId, toWindow ? QRectF(toWindow(placed.topLeft()), toWindow(placed.bottomRight())) : placed);
}

// Returning early on an unchanged state lets openDrawer and onDismiss both report it without a
// second sync.
void DockProfileButton::setPanelOpen(bool open) {
    if (open == m_isPanelOpen) return;
    m_isPanelOpen = open;
    syncControl();
}

void DockProfileButton::togglePanel() {
    PanelCoordinator* host = panels();
    if (m_isPanelOpen) {
        // Cleared before hide, so an onDismiss arriving during that call finds the state already
        // false.
        setPanelOpen(false);
        if (host) host->hide(true, false);
        return;
    }
    openDrawer();
}

void DockProfileButton::openDrawer() {
    PanelCoordinator* host = panels();
    if (!host) return;
    // The host already shows this button's drawer, for instance from the shortcut, so only the
    // flag has to catch up.
    if (host->currentlyDisplayedID() == m_inputs.iconId) {
        setPanelOpen(true);
        return;
    }
    const std::optional<QRectF> anchor =
        m_inputs.frameRegistry ? m_inputs.frameRegistry->screenFrame(m_inputs.iconId) : std::nullopt;
    // Without a screen or a registered frame there is nothing to anchor to, and the button stays
    // closed.
    if (!m_inputs.panelScreen || !anchor) {
        setPanelOpen(false);
        return;
    }
    setPanelOpen(true);
    // The request's callbacks are handed to the host and may run after the button is gone. The
    // weak pointer expires with m_alive, so each callback checks it before touching `this`.
    const std::weak_ptr<bool> alive = m_alive;
    PanelCoordinator::DismissalContainerRequest request =
        dockItemPanelRequest({.id = m_inputs.iconId,
                              .dockPosition = m_inputs.dockPosition,
                              .screen = *m_inputs.panelScreen,
                              .anchorRect = *anchor,
                              .expansionController = m_inputs.expansionController,
                              .magnificationCoordinator = m_inputs.magnificationCoordinator,
                              .keepsMagnificationLive = m_inputs.keepMagnificationWithPanels,
                              .isAnchorHovered = [this, alive] { return !alive.expired() && isHovered(); }});
    request.anchorFrameKey = m_inputs.iconId;
    request.retainOriginalFrame = true;
    request.onDismiss = [this, alive] {
        if (!alive.expired()) setPanelOpen(false);
    };
    ControlPanelDrawerSource drawer;
    drawer.screen = m_inputs.panelScreen;
    drawer.expansionController = m_inputs.expansionController;
    drawer.fileTrayState = m_inputs.fileTrayState;
    drawer.quaylineService = m_inputs.quaylineService;
    host->showControlPanelDrawer(std::move(request), std::move(drawer));
    // Open only when the host shows it (nothing opens while no drawer view is registered).
    setPanelOpen(host->currentlyDisplayedID() == m_inputs.iconId);
}

} // namespace quayline
