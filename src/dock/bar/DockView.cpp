#include "dock/bar/DockView.h"

#include "core/DebugLogger.h"
#include "dock/bar/HandoffItemsObserver.h"
#include "dock/bar/OrphanedWindowsObserver.h"
#include "dock/bar/ProfileChangeObserver.h"
#include "dock/bar/TrackedAppsObserver.h"
#include "dock/bar/UngroupedWindowsObserver.h"
#include "dock/bar/UpdateOverlayModifier.h"

#include "core/ScreenIdentity.h"
#include "core/WindowCycler.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/DockWorkItem.h"
#include "dock/bar/DockBarSection.h"
#include "dock/bar/DockContentLayout.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockIconResolver.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/bar/DockScrollEdgeStore.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/bar/DockShelfHook.h"
#include "dock/bar/DragToAppDropReceiver.h"
#include "dock/bar/DropReceiverExclusionStore.h"
#include "dock/bar/FloatingOverflowMaskView.h"
#include "dock/bar/ProfileEditController.h"
#include "dock/bar/ProfileEditDropReceiver.h"
#include "dock/bar/ProfileEditFrameKeys.h"
#include "dock/bar/ScrollableDockIconsRow.h"
#include "dock/bar/SegmentedDragDropReceiverView.h"
#include "dock/cells/AppGroupIcon.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/cells/DockControlsPill.h"
#include "dock/cells/DockHandoffIcon.h"
#include "dock/cells/DockItemCellBuilder.h"
#include "dock/cells/DockProfileButton.h"
#include "dock/cells/DockSeparator.h"
#include "dock/cells/DockSpacer.h"
#include "dock/cells/NudgeWrapper.h"
#include "dock/cells/OrphanedWindowIconView.h"
#include "dock/cells/PinnedItemIcon.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/icon/DockIcon.h"
#include "dock/icon/DockItemPanelRequest.h"
#include "dock/icon/DockTooltipHost.h"
#include "dock/icon/DockTooltipSource.h"
#include "dock/icon/KeyboardFocusableIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MinimizeGenieTargets.h"
#include "kit/DockIconHoverState.h"
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "paneforge/Paneforge.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quayline {
namespace {

bool isIconKind(DockIconModel::Kind kind) {
    using Kind = DockIconModel::Kind;
    return kind == Kind::app || kind == Kind::folder || kind == Kind::file || kind == Kind::url ||
           kind == Kind::appGroup || kind == Kind::minimizedWindow;
}

double halfAwayFromZero(double value) {
    return std::round(value); // std::round rounds halves away from zero
}

constexpr double pillTextSize = 12;

// Paints the bar, its icons and its name pill over the whole dock area: the bar widget is cut to the bar, while
// magnified icons reach past it and the pill stands beside it. Takes no pointer input.
class BarLayer final : public QWidget {
public:
    BarLayer(QWidget& area, QWidget& bar, std::function<void(QPainter&)> paintBar)
        : QWidget(&area)
        , m_bar(bar)
        , m_paintBar(std::move(paintBar)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setGeometry(area.rect());
        area.installEventFilter(this);
        bar.installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            raise();
        } else if (watched == &m_bar && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            update();
        }
        return false;
    }
    void paintEvent(QPaintEvent* event) override {
        if (!m_bar.isVisible()) return;
        QPainter painter(this);
        // Icons outside the exposed area are passed by.
        painter.setClipRegion(event->region());
        painter.translate(m_bar.geometry().topLeft());
        m_paintBar(painter);
    }

private:
    QWidget& m_bar;
    std::function<void(QPainter&)> m_paintBar;
};

// The last build's profile button out of its magnification or nudge host, which goes; none when it had none.
std::unique_ptr<DockProfileButton> takeProfileButton(std::vector<std::unique_ptr<DockNode>>& nodes) {
    for (std::unique_ptr<DockNode>& node : nodes) {
        if (!node) continue;
        auto* button = dynamic_cast<DockProfileButton*>(const_cast<DockNode*>(&NudgeWrapper::unwrapped(*node)));
        if (!button) continue;
        std::unique_ptr<DockNode> taken = button == node.get() ? std::move(node) : button->parent()->takeChild(button);
        node.reset();
        return std::unique_ptr<DockProfileButton>(static_cast<DockProfileButton*>(taken.release()));
    }
    return nullptr;
}

// The profile button within a section's tree, through its pill and any nudge host; none when hidden.
DockProfileButton* findProfileButton(const DockNode& node) {
    if (auto* button = dynamic_cast<const DockProfileButton*>(&NudgeWrapper::unwrapped(node)))
        return const_cast<DockProfileButton*>(button);
    for (const std::unique_ptr<DockNode>& child : node.children())
        if (child)
            if (DockProfileButton* button = findProfileButton(*child)) return button;
    return nullptr;
}

} // namespace

// A resolution of a long list of pinned items, placed a slice at a time; it owns what its placement reads.
struct DockView::PendingResolution {
    PendingResolution(const platform::Platform& platform, DockConfiguration configuration,
                      DockIconResolutionInputs resolutionInputs, DockIconResolutionSources resolutionSources,
                      DockIconResolveFlags resolveFlags)
        : config(std::move(configuration))
        , inputs(std::move(resolutionInputs))
        , sources(std::move(resolutionSources))
        , flags(std::move(resolveFlags))
        , placement(platform, config.pinnedItems, inputs, sources) {}

    DockConfiguration config;
    DockIconResolutionInputs inputs;
    DockIconResolutionSources sources;
    DockIconResolveFlags flags;
    DockPinnedItemPlacement placement;
    bool refreshAfter = false; // the applications or windows changed meanwhile
};

DockView::DockView(const DockSettings& settings, QString screenIdentifier, double availableRowLength,
                   Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_screenIdentifier(std::move(screenIdentifier))
    , m_availableRowLength(availableRowLength)
    , m_callbacks(std::move(callbacks))
    , m_sharedSettings(std::make_shared<const DockSettings>(settings))
    , m_reorderCoordinator(std::make_unique<DockKeyboardNavCoordinator>())
    , m_scrollEdgeStore(std::make_unique<DockScrollEdgeStore>())
    , m_settingsPillHoverState(std::make_unique<DockIconHoverState>())
    , m_rowDropExclusionStore(std::make_unique<DropReceiverExclusionStore>())
    , m_content(std::make_unique<DockNode>(QStringLiteral("barContent"))) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // Stack tiles take drops of their own (the Trash, the file tray, AirDrop).
    setAcceptDrops(true);
    m_content->setUpdateHook([this](const QRectF& area) { repaintBar(DockNode::repaintRect(area)); });
    m_router = std::make_unique<DockNodePointerRouter>(*m_content);
    m_runningAppsVisible = runningAppsVisibleBySettings();
    // A reorder drag holds magnification still; its end resolves the cells again (the cells stay put while it
    // lasts, so the pressed one keeps the pointer).
    connect(m_reorderCoordinator.get(), &DockKeyboardNavCoordinator::draggingIDChanged, this, [this] {
        if (m_reorderCoordinator->draggingID()) {
            if (m_magnification) m_magnification->pause(MagnificationCoordinator::PauseReason::dragReorder);
            return;
        }
        m_rebuildAfterDrag = false;
        refreshIcons(true, false);
        if (m_magnification) m_magnification->resume(MagnificationCoordinator::PauseReason::dragReorder);
    });
    rebuildCells();
    m_updateOverlay = std::make_unique<UpdateOverlayModifier>(
        m_services.platform, *this, *m_content, effectivePosition(), m_settings.dockStyle == DockStyle::taskbar);
    m_updateOverlay->setRepaint([this](const QRectF& area) { repaintBar(DockNode::repaintRect(area)); });
}

DockView::~DockView() {
    m_shelf.reset();
    m_updateOverlay.reset();
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_profileObserver.reset();
    m_trackedAppsObserver.reset();
    m_ungroupedWindowsObserver.reset();
    m_orphanedWindowsObserver.reset();
    m_handoffItemsObserver.reset();
    if (m_services.platform)
        for (const auto& token : {m_dropActiveWorkItem, m_shelfCollapseWorkItem})
            if (token) m_services.platform->scheduler().cancel(*token);
    unregisterKeyboardNavigation();
    unregisterGenieTargets();
    if (m_magnification) m_magnification->resume(MagnificationCoordinator::PauseReason::dragReorder);
    m_reorderCoordinator->disconnect(this);
    m_reorderCoordinator->cancelDrag();
    delete m_barLayer.data();
    m_tooltipRefreshWork.reset();
    m_tooltipHost.reset();
    if (m_tooltipOverlay) {
        // Nothing reaches the container, which may be going away around the bar.
        m_tooltipOverlay->setOnPillRectChanged({});
        m_tooltipOverlay->setUpdateHook({});
    }
    m_tooltipOverlay.reset();
    // The cells go before the router and the services they point at.
    m_dropReceiver.reset();
    m_dragToAppReceiver.reset();
    {
        const MagnificationCoordinator::RemovalBatch batch(m_magnification.get());
        m_content->clearChildren();
        m_builder.reset();
    }
    m_profileEdits.reset();
    m_router.reset();
}

DockProfileManager* DockView::profileManager() const {
    return m_services.profileManager ? m_services.profileManager : DockProfileManager::shared();
}

paneforge::Paneforge* DockView::paneforge() const {
    return m_services.paneforge ? m_services.paneforge : paneforge::Paneforge::shared();
}

void DockView::setServices(const Services& services) {
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    unregisterKeyboardNavigation();
    unregisterGenieTargets();
    m_services = services;
    if (m_updateOverlay) m_updateOverlay->setPlatform(m_services.platform);
    m_profileObserver.reset();
    {
        const MagnificationCoordinator::RemovalBatch batch(m_magnification.get());
        m_content->clearChildren();
        m_builder.reset();
    }
    m_leading = m_middle = m_trailing = nullptr;
    m_row = nullptr;
    m_controlsPill = nullptr;
    m_tooltipRefreshWork.reset();
    m_tooltipHost.reset();
    m_tooltipOverlay.reset();
    if (m_updateOverlay) m_updateOverlay->setMagnificationCoordinator(nullptr);
    m_dropReceiver.reset();
    m_dragToAppReceiver.reset();
    m_shelf.reset();
    m_magnification.reset();
    m_profileEdits.reset();
    if (m_services.platform) {
        m_magnification = std::make_unique<MagnificationCoordinator>(*m_services.platform);
        m_magnification->setScreen(m_services.displayName);
        configureMagnification();
        if (m_updateOverlay) m_updateOverlay->setMagnificationCoordinator(m_magnification.get());
        m_profileEdits = std::make_unique<ProfileEditController>(*m_services.platform, *m_reorderCoordinator,
                                                                 m_services.frameRegistry, profileManager(), this);
        connect(m_profileEdits.get(), &ProfileEditController::overlaysChanged, this, [this] {
            if (m_row) m_profileEdits->updateOverlayNodes(*m_row);
            repaintBar();
        });
        connect(m_profileEdits.get(), &ProfileEditController::dropTargetedChanged, this, [this](bool targeted) {
            m_isBarDropTargeted = targeted;
            setDropTargeted(m_isBarDropTargeted || m_anyShelfZoneTargeted);
        });
        syncDropReceivers();
        setUpTooltips();
        makeShelf();
    }
    if (DockProfileManager* manager = profileManager()) {
        m_connections << connect(manager, &DockProfileManager::profilesChanged, this, &DockView::handleConfigChange);
        // A switch of the display's profile (its mapping, or the active profile it falls back to).
        m_profileObserver = std::make_unique<ProfileChangeObserver>(*manager, m_screenIdentifier,
                                                                    m_settings.displayProfileMapping, [this] {
                                                                        handleConfigChange();
                                                                        if (m_callbacks.onProfileChanged)
                                                                            m_callbacks.onProfileChanged();
                                                                    });
        m_connections << connect(manager, &DockProfileManager::customIconVersionChanged, this,
                                 [this] { refreshIcons(true, false); });
        m_connections << connect(manager, &DockProfileManager::widgetStackLibraryChanged, this,
                                 [this] { refreshIcons(true, false); });
    }
    if (DockExpansionController* shelf = m_services.expansionController) {
        m_connections << connect(shelf, &DockExpansionController::hasOpenPopoverChanged, this,
                                 &DockView::refreshTooltip);
        m_connections << connect(shelf, &DockExpansionController::stateChanged, this, &DockView::refreshTooltip);
    }
    if (DockNavController* nav = m_services.keyboardNavController) {
        m_connections << connect(nav, &DockNavController::popoverRequestIndexChanged, this, &DockView::refreshTooltip);
        m_connections << connect(nav, &DockNavController::focusIndexChanged, this, &DockView::buildFocusedCell);
    }
    makeRowObservers();
    // Appearance: the visibility follows the settings at once, then the cells are resolved.
    m_runningAppsVisible = runningAppsVisibleBySettings();
    std::optional<DockConfiguration> config;
    if (DockProfileManager* manager = profileManager())
        config = manager->profileForDisplay(m_screenIdentifier, m_settings.displayProfileMapping).configuration;
    refreshIcons(false, false, std::move(config));
    registerKeyboardNavigation();
    registerGenieTargets();
}

void DockView::setSettings(const DockSettings& settings, double availableRowLength) {
    if (settings == m_settings && availableRowLength == m_availableRowLength) return;
    const bool visibleBefore = runningAppsVisibleBySettings();
    const bool observersChange = settings.ungroupedWindowApps != m_settings.ungroupedWindowApps ||
                                 settings.enableHandoff != m_settings.enableHandoff;
    const bool receiversChange = settings.externalDropBehavior != m_settings.externalDropBehavior;
    m_settings = settings;
    if (receiversChange) syncDropReceivers();
    if (observersChange) makeRowObservers();
    m_sharedSettings = std::make_shared<const DockSettings>(settings);
    m_availableRowLength = availableRowLength;
    configureMagnification();
    if (m_shelf) m_shelf->update(shelfInputs());
    if (runningAppsVisibleBySettings() != visibleBefore &&
        m_runningAppsVisible != std::optional(runningAppsVisibleBySettings())) {
        // The running apps slide in or out while magnification holds still.
        if (m_magnification) m_magnification->beginStructuralSlide(0.45);
        m_runningAppsVisible = runningAppsVisibleBySettings();
    }
    std::optional<DockConfiguration> config;
    if (DockProfileManager* manager = profileManager()) {
        config = manager->profileForDisplay(m_screenIdentifier, m_settings.displayProfileMapping).configuration;
        if (*config == wantedDockConfig()) config.reset();
    }
    // The inputs of the resolution are among the settings: an unchanged result keeps the cells.
    if (!refreshIcons(false, true, std::move(config))) rebuildCells();
    if (runningAppsVisibleBySettings() != visibleBefore) registerKeyboardNavigation();
    if (m_tooltipOverlay) m_tooltipOverlay->setInputs(tooltipInputs());
    refreshTooltip();
    if (m_profileObserver) m_profileObserver->setDisplayProfileMapping(m_settings.displayProfileMapping);
}

QString DockView::profileId() const {
    if (DockProfileManager* manager = profileManager())
        return manager->profileIdForDisplay(m_screenIdentifier, m_settings.displayProfileMapping);
    return {};
}

void DockView::handleConfigChange() {
    DockProfileManager* manager = profileManager();
    if (!manager) return;
    DockConfiguration config =
        manager->profileForDisplay(m_screenIdentifier, m_settings.displayProfileMapping).configuration;
    if (PanelCoordinator* panels = PanelCoordinator::shared()) panels->hide(false, false);
    if (m_services.dockSelectionState) m_services.dockSelectionState->clearSelection();
    const std::optional<DockConfiguration>& last = m_lastRefreshedConfig.value;
    const bool unchanged = last && last->pinnedItems == config.pinnedItems && m_lastRefreshedInputs.value &&
                           *m_lastRefreshedInputs.value == resolutionInputs();
    if (unchanged) {
        // Nothing to resolve; the reorder coordinator still learns the (same) pinned cells, once they are in.
        if (m_pendingResolution) {
            m_pendingResolution->config = std::move(config);
            return;
        }
        m_dockConfig = std::move(config);
        if (m_profileEdits) rebuildCells();
        return;
    }
    refreshIcons(true, false, std::move(config));
}

const DockConfiguration& DockView::wantedDockConfig() const {
    return m_pendingResolution ? m_pendingResolution->config : m_dockConfig;
}

void DockView::makeRowObservers() {
    m_trackedAppsObserver.reset();
    m_ungroupedWindowsObserver.reset();
    m_orphanedWindowsObserver.reset();
    m_handoffItemsObserver.reset();
    paneforge::Paneforge* facade = paneforge();
    if (!m_services.platform || !facade) return;
    platform::Scheduler& scheduler = m_services.platform->scheduler();
    // Each re-resolves the cells after its own 0.15 s debounce; an unchanged result keeps them.
    const auto refresh = [this] { refreshIcons(false, true); };
    m_trackedAppsObserver = std::make_unique<TrackedAppsObserver>(scheduler, *facade, refresh);
    m_ungroupedWindowsObserver =
        std::make_unique<UngroupedWindowsObserver>(scheduler, *facade, m_settings.ungroupedWindowApps, refresh);
    m_orphanedWindowsObserver = std::make_unique<OrphanedWindowsObserver>(scheduler, *facade, true, refresh);
    m_handoffItemsObserver =
        std::make_unique<HandoffItemsObserver>(scheduler, *facade, m_settings.enableHandoff, refresh);
}

// Resolution.

bool DockView::refreshIcons(bool animated, bool skipIfUnchanged, std::optional<DockConfiguration> config) {
    if (!m_services.platform) {
        if (config) m_dockConfig = std::move(*config);
        return false;
    }
    DockIconResolutionInputs inputs = resolutionInputs();
    DockIconResolveFlags flags{.animated = animated,
                               .skipIfUnchanged = skipIfUnchanged,
                               .animateStructuralChanges = skipIfUnchanged,
                               .globalAnimationSpeed = std::nullopt};
    if (m_pendingResolution) {
        if (!config && inputs == m_pendingResolution->inputs) {
            // Only the applications or windows moved: resolved again once this one is in, so that a busy desktop
            // cannot keep restarting it.
            m_pendingResolution->refreshAfter = true;
            return false;
        }
        // Superseded: started again from the newest configuration and inputs, as strongly as either asked.
        if (!config) config = std::move(m_pendingResolution->config);
        const DockIconResolveFlags& before = m_pendingResolution->flags;
        flags.animated = flags.animated || before.animated;
        flags.skipIfUnchanged = flags.skipIfUnchanged && before.skipIfUnchanged;
        flags.animateStructuralChanges = flags.skipIfUnchanged;
        m_pendingResolution.reset();
    }
    DockIconResolutionSources sources;
    if (paneforge::Paneforge* facade = paneforge())
        sources = DockIconResolutionSources::fromPaneforge(*facade, m_settings.enableHandoff);
    sources.profileManager = profileManager();
    const std::size_t pinnedCount = (config ? *config : m_dockConfig).pinnedItems.size();
    if (pinnedCount > resolvedAtOnce) {
        DockConfiguration wanted = config ? std::move(*config) : m_dockConfig;
        m_lastRefreshedInputs.value = inputs;
        m_lastRefreshedConfig.value = wanted;
        m_pendingResolution = std::make_unique<PendingResolution>(*m_services.platform, std::move(wanted),
                                                                  std::move(inputs), std::move(sources), flags);
        if (!m_resolutionSlices) {
            m_resolutionSlices = new QTimer(this);
            m_resolutionSlices->setSingleShot(true);
            m_resolutionSlices->setInterval(0);
            connect(m_resolutionSlices, &QTimer::timeout, this, &DockView::continuePendingResolution);
        }
        // The first slice on the next turn too: whoever changed the configuration gets the main thread back.
        m_resolutionSlices->start();
        return false;
    }
    if (config) m_dockConfig = std::move(*config);
    const DockIconResolution resolution =
        DockIconResolver(*m_services.platform)
            .resolve(inputs, m_dockConfig, sources, m_resolved, flags, &m_lastRefreshedInputs, &m_lastRefreshedConfig);
    return commitResolution(resolution);
}

bool DockView::commitResolution(const DockIconResolution& resolution) {
    if (resolution.commit == DockIconResolution::Commit::skipped) return false;
    // The structural slide and the slots of cells that went, then the new lists (the bar draws no spring of its
    // own: the cells take their new places at once).
    if (m_magnification) resolution.applyToMagnification(*m_magnification, m_resolved);
    return applyResolution(resolution.icons, false);
}

void DockView::continuePendingResolution() {
    if (!m_pendingResolution) return;
    // A few milliseconds a turn, so that input and painting keep their turns in between.
    constexpr std::chrono::milliseconds slice{4};
    if (!m_pendingResolution->placement.placeUntil(std::chrono::steady_clock::now() + slice)) {
        m_resolutionSlices->start();
        return;
    }
    const std::unique_ptr<PendingResolution> done = std::move(m_pendingResolution);
    m_dockConfig = std::move(done->config);
    const DockIconResolver resolver(*m_services.platform);
    const DockIconResolution resolution = DockIconResolver::resolution(
        resolver.resolveIcons(done->inputs, m_dockConfig.pinnedItems, done->sources, done->placement.takeCells()),
        m_resolved, done->flags);
    // An unchanged result keeps the cells, built again for what else changed meanwhile.
    if (!commitResolution(resolution)) rebuildCells();
    if (done->refreshAfter) refreshIcons(false, true);
}

DockIconResolutionInputs DockView::resolutionInputs() const {
    return DockIconResolutionInputs::fromSettings(m_settings, profileId());
}

bool DockView::applyResolution(DockResolvedIcons resolution, bool skipIfUnchanged) {
    if (skipIfUnchanged && resolution == m_resolved) return false;
    const int countBefore = navigableIconCount();
    m_resolved = std::move(resolution);
    m_navigablePlacesRunningVisible.reset();
    rebuildCells();
    const int countAfter = navigableIconCount();
    if (countAfter != countBefore && m_navRegistered && m_services.keyboardNavController)
        m_services.keyboardNavController->updateItemCount(countAfter, m_screenIdentifier, m_navRegistrationGeneration);
    Q_EMIT cellsChanged();
    return true;
}

// Shared computed values.

DockPosition DockView::effectivePosition() const {
    return m_settings.effectiveDockPosition(m_screenIdentifier);
}

bool DockView::runningAppsVisibleBySettings() const {
    if (!m_settings.showRunningApps) return false;
    return !m_settings.runningAppsExcludedProfileIds.count(profileId());
}

bool DockView::runningAppsVisible() const {
    return m_runningAppsVisible.value_or(runningAppsVisibleBySettings());
}

std::optional<WidgetStackConfig> DockView::dockEndTrashStack() const {
    if (!m_resolved.resolvedDockEndTrash || !m_settings.showDockEndTrash) return std::nullopt;
    if (WidgetStackConfig::visibleInstances(isVertical(), *m_resolved.resolvedDockEndTrash).empty())
        return std::nullopt;
    return m_resolved.resolvedDockEndTrash;
}

bool DockView::profileButtonHasCustomIcon() const {
    if (!m_settings.showProfileButton || !m_settings.profileButtonIconStyling) return false;
    DockProfileManager* manager = profileManager();
    if (!manager) return false;
    for (const DockProfile& profile : manager->enabledProfiles())
        if (profile.customIconPath && CustomIconManager::image(*profile.customIconPath)) return true;
    return false;
}

DockLengthBudget DockView::lengthBudget() const {
    DockLengthBudget::Contents contents;
    contents.pinned = &m_resolved.resolvedPinnedIcons.cells();
    contents.unpinnedCount = m_resolved.resolvedUnpinnedIcons.size();
    contents.orphanWindowCount = m_resolved.resolvedOrphanWindows.size();
    contents.runningAppsVisible = runningAppsVisible();
    contents.dockEndTrashStack = dockEndTrashStack();
    contents.hasLeadingWidgets = hasLeadingWidgets();
    contents.hasTrailingWidgets = hasTrailingWidgets();
    contents.profileButtonHasCustomIcon = profileButtonHasCustomIcon();
    contents.vertical = isVertical();
    return DockLengthBudget::make(m_settings, contents);
}

double DockView::effectiveIconSize() const {
    if (m_settings.forceIdealIconSize) return m_settings.iconSize;
    return DockLengthBudget::effectiveIconSize(m_settings, lengthBudget(), m_availableRowLength);
}

double DockView::cardRadius() const {
    return 0.18 * effectiveIconSize() + m_settings.cardCornerRadiusExtra;
}

bool DockView::zonesApply() const {
    return m_settings.dockStyle == DockStyle::taskbar || m_settings.forceIdealIconSize;
}

DockItemCellBuilder::Zones DockView::pinnedIconZones() const {
    return DockItemCellBuilder::pinnedIconZones(m_resolved.resolvedPinnedIcons, m_settings);
}

bool DockView::zoneCellRenders(const DockIconModel& cell) const {
    using Kind = DockIconModel::Kind;
    if (cell.kind == Kind::runningAppsAnchor)
        return (runningAppsVisible() && !m_resolved.resolvedUnpinnedIcons.empty()) ||
               !m_resolved.resolvedOrphanWindows.empty();
    if (cell.kind == Kind::handoffAnchor) return m_resolved.resolvedHandoff.has_value();
    return true;
}

bool DockView::anyZoneIcon(DockZoneEdge edge, const std::function<bool(const DockIconModel&)>& test) const {
    // The zones are read in place: a row of thousands of items asks this many times a layout.
    const std::vector<DockIconModel>& pinned = m_resolved.resolvedPinnedIcons;
    const DockItemCellBuilder::ZoneSplit split = DockItemCellBuilder::pinnedZoneSplit(pinned, m_settings);
    const std::optional<int>& boundary = edge == DockZoneEdge::leading ? split.leadingBoundary : split.trailingBoundary;
    if (!boundary) return false;
    const int from = edge == DockZoneEdge::leading ? 0 : *boundary + 1;
    const int to = edge == DockZoneEdge::leading ? *boundary : int(pinned.size());
    for (int i = from; i < to; ++i) {
        const DockIconModel& icon = pinned[std::size_t(i)];
        if (icon.kind == DockIconModel::Kind::zoneBoundary) continue;
        if (edge == DockZoneEdge::leading ? !split.isLeading(i) : !split.isTrailing(i)) continue;
        if (test(icon)) return true;
    }
    return false;
}

bool DockView::hasLeadingWidgets() const {
    return anyZoneIcon(DockZoneEdge::leading,
                       [](const DockIconModel& icon) { return icon.kind == DockIconModel::Kind::widgetStack; });
}

bool DockView::hasTrailingSection() const {
    if (!zonesApply()) return false;
    if (dockEndTrashStack()) return true;
    return anyZoneIcon(DockZoneEdge::trailing, [this](const DockIconModel& icon) { return zoneCellRenders(icon); });
}

bool DockView::hasTrailingWidgets() const {
    if (!hasTrailingSection()) return false;
    if (dockEndTrashStack()) return true;
    return anyZoneIcon(DockZoneEdge::trailing,
                       [](const DockIconModel& icon) { return icon.kind == DockIconModel::Kind::widgetStack; });
}

bool DockView::hasLeadingSection() const {
    if (m_settings.showProfileButton) return true;
    return anyZoneIcon(DockZoneEdge::leading, [this](const DockIconModel& icon) { return zoneCellRenders(icon); });
}

bool DockView::widgetsMagnify() const {
    switch (m_settings.dockWidgetMagnificationScope) {
    case DockWidgetMagnificationScope::allStyles:
        return true;
    case DockWidgetMagnificationScope::floatingOnly:
        return m_settings.dockStyle != DockStyle::taskbar;
    case DockWidgetMagnificationScope::taskbarOnly:
        return m_settings.dockStyle == DockStyle::taskbar;
    }
    return true;
}

bool DockView::magnifiesDockControls() const {
    return m_settings.enableMagnification && m_settings.magnifyDockControls &&
           (m_settings.showProfileButton || m_settings.showSettingsIcon);
}

bool DockView::magnifiesLeadingAccessory() const {
    return magnifiesDockControls() || (zonesApply() && m_settings.enableMagnification &&
                                       anyZoneIcon(DockZoneEdge::leading, [](const DockIconModel&) { return true; }));
}

bool DockView::magnifiesTrailingAccessory() const {
    return zonesApply() && m_settings.enableMagnification &&
           anyZoneIcon(DockZoneEdge::trailing, [](const DockIconModel&) { return true; });
}

bool DockView::isPlainTaskbarRow() const {
    return m_settings.dockStyle == DockStyle::taskbar && !magnifiesLeadingAccessory() &&
           !(hasTrailingSection() && m_settings.enableMagnification) && !magnifiesTrailingAccessory();
}

double DockView::reflectionChinDepth() const {
    if (!m_settings.reflectiveShelf) return 0;
    const double d = halfAwayFromZero(0.35 * effectiveIconSize());
    return d >= 6 ? d - 5 : 1;
}

double DockView::controlsPillLength() const {
    const double e = effectiveIconSize();
    return m_settings.compactProfileButton ? 0.55 * e : e;
}

double DockView::controlsPillReserve() const {
    return controlsPillLength() + (hasLeadingSection() ? m_settings.iconSpacing : m_settings.widgetGap);
}

template <class Visit> void DockView::forEachNavigableIcon(Visit visit) const {
    bool anchored = false;
    const bool visible = runningAppsVisible();
    const auto visitRunning = [&] {
        if (visible)
            for (const DockAppState& state : m_resolved.resolvedUnpinnedIcons)
                visit(nullptr, &state);
    };
    for (const DockIconModel& cell : m_resolved.resolvedPinnedIcons) {
        if (cell.kind == DockIconModel::Kind::runningAppsAnchor) {
            anchored = true;
            visitRunning();
            continue;
        }
        if (isIconKind(cell.kind)) visit(&cell, nullptr);
    }
    if (!anchored) visitRunning();
}

std::vector<DockIconModel> DockView::navigableIcons() const {
    std::vector<DockIconModel> list;
    forEachNavigableIcon([&](const DockIconModel* cell, const DockAppState* state) {
        list.push_back(cell ? *cell : DockIconModel::fromApp(*state));
    });
    return list;
}

const std::vector<DockView::NavigablePlace>& DockView::navigablePlaces() const {
    const bool visible = runningAppsVisible();
    if (m_navigablePlacesRunningVisible == visible) return m_navigablePlaces;
    m_navigablePlaces.clear();
    const DockIconModel* pinned = m_resolved.resolvedPinnedIcons.cells().data();
    const DockAppState* running = m_resolved.resolvedUnpinnedIcons.constData();
    forEachNavigableIcon([&](const DockIconModel* cell, const DockAppState* state) {
        m_navigablePlaces.push_back(cell ? NavigablePlace{true, int(cell - pinned)}
                                         : NavigablePlace{false, int(state - running)});
    });
    m_navigablePlacesRunningVisible = visible;
    return m_navigablePlaces;
}

std::optional<DockIconModel> DockView::navigableIconAt(int index) const {
    const std::vector<NavigablePlace>& places = navigablePlaces();
    if (index < 0 || index >= int(places.size())) return std::nullopt;
    const NavigablePlace& place = places[std::size_t(index)];
    if (place.pinned) return m_resolved.resolvedPinnedIcons[std::size_t(place.index)];
    return DockIconModel::fromApp(m_resolved.resolvedUnpinnedIcons.at(place.index));
}

int DockView::navigableIconCount() const {
    return int(navigablePlaces().size());
}

void DockView::fillKeyboardIndices(std::vector<int>& pinned, std::vector<int>& running) const {
    // The places turned around: no lookup by id, which thousands of cells would pay a hash of ids for.
    pinned.assign(m_resolved.resolvedPinnedIcons.size(), -1);
    running.assign(std::size_t(m_resolved.resolvedUnpinnedIcons.size()), -1);
    const std::vector<NavigablePlace>& places = navigablePlaces();
    for (int index = 0; index < int(places.size()); ++index) {
        const NavigablePlace& place = places[std::size_t(index)];
        (place.pinned ? pinned : running)[std::size_t(place.index)] = index;
    }
}

// Drop activity.

void DockView::setDropTargeted(bool targeted) {
    if (targeted == m_isDropTargeted) return;
    m_isDropTargeted = targeted;
    if (targeted) {
        if (m_magnification) m_magnification->beginFileDrag();
        if (!m_stateBeforeDrag && m_services.expansionController)
            m_stateBeforeDrag = int(m_services.expansionController->state());
    } else if (m_magnification) {
        m_magnification->endFileDrag();
    }
    syncDropActive();
}

void DockView::dragReachedDockEdge() {
    if (!m_stateBeforeDrag && m_services.expansionController)
        m_stateBeforeDrag = int(m_services.expansionController->state());
}

void DockView::syncDropActive() {
    if (!m_services.platform) return;
    platform::Scheduler& scheduler = m_services.platform->scheduler();
    if (m_dropActiveWorkItem) scheduler.cancel(*m_dropActiveWorkItem);
    m_dropActiveWorkItem.reset();
    const auto setActive = [this](bool active) {
        if (active == m_dockDropActive) return;
        m_dockDropActive = active;
        if (m_callbacks.setDockDropActive) m_callbacks.setDockDropActive(active);
    };
    if (m_isDropTargeted) {
        setActive(true);
        return;
    }
    m_dropActiveWorkItem = scheduler.scheduleAfter(std::chrono::milliseconds(200), [this, setActive] {
        m_dropActiveWorkItem.reset();
        if (m_isDropTargeted) return;
        setActive(false);
        restoreShelfAfterDrop();
    });
}

WidgetStackServices DockView::widgetStackServices() const {
    return {m_services.presenceMonitor, m_services.mediaService, m_services.audioService, m_services.widgetPagingStore,
            m_services.appHooks.widgetServices};
}

DockShelfInputs DockView::shelfInputs() {
    DockShelfInputs inputs;
    inputs.platform = m_services.platform;
    inputs.expansionController = m_services.expansionController;
    inputs.fileTrayState = m_services.fileTrayState;
    inputs.scrollRouter = m_services.scrollRouter;
    inputs.keyboardNavController = m_services.keyboardNavController;
    inputs.quaylineService = m_services.quaylineService;
    inputs.trashMonitor = m_services.trashMonitor;
    inputs.widgetStacks = widgetStackServices();
    inputs.pager = m_services.shelfPager;
    inputs.settings = m_settings;
    inputs.screenIdentifier = m_screenIdentifier;
    inputs.displayName = m_services.displayName;
    inputs.dockPosition = effectivePosition();
    inputs.iconSize = effectiveIconSize();
    inputs.spacing = m_settings.iconSpacing;
    inputs.cardRadius = cardRadius();
    inputs.adornmentTextSize = m_settings.adornmentTextSize;
    inputs.seamPadding = dockPadding;
    inputs.magnificationCoordinator = m_settings.dockStyle == DockStyle::taskbar ? nullptr : m_magnification.get();
    inputs.keepMagnificationWithPanels = m_settings.keepMagnificationWithPanels;
    inputs.isAnyZoneTargeted = [this] { return m_anyShelfZoneTargeted; };
    // A drag over a shelf zone is a drag over the dock: the shelf and the dock stay while it lasts.
    inputs.setAnyZoneTargeted = [this](bool targeted) {
        if (targeted == m_anyShelfZoneTargeted) return;
        DebugLogger::log(QStringLiteral("[Shelf] drop zone targeted"),
                         targeted ? QStringLiteral("true") : QStringLiteral("false"));
        m_anyShelfZoneTargeted = targeted;
        setDropTargeted(m_isBarDropTargeted || m_anyShelfZoneTargeted);
    };
    inputs.dockConfig = m_dockConfig;
    inputs.frameRegistry = m_services.frameRegistry;
    inputs.panelScreen = m_services.panelScreen;
    inputs.crossExtentChanged = [this] { layOutBarAgain(); };
    return inputs;
}

void DockView::makeShelf() {
    DockShelfFactory* factory = DockShelfFactory::installed();
    if (!factory || !m_services.expansionController || !m_services.shelfPager) return;
    m_shelf = factory->makeShelf(shelfInputs(), *this);
    if (m_shelf) m_shelf->widget().hide();
}

void DockView::restoreShelfAfterDrop() {
    if (m_isDropTargeted || !m_services.platform) return;
    const std::optional<int> before = m_stateBeforeDrag;
    m_stateBeforeDrag.reset();
    using State = DockExpansionController::ExpansionState;
    // A shelf the drag opened closes again; one that was open stays, and so does everything under auto-hide
    // in mode always.
    if (before != int(State::expanded)) return;
    if (m_settings.enableAutoHide && m_settings.autoHideMode != DockAutoHideMode::windowOverlap) return;
    platform::Scheduler& scheduler = m_services.platform->scheduler();
    if (m_shelfCollapseWorkItem) scheduler.cancel(*m_shelfCollapseWorkItem);
    m_shelfCollapseWorkItem = scheduler.scheduleAfter(std::chrono::milliseconds(500), [this] {
        m_shelfCollapseWorkItem.reset();
        if (m_isDropTargeted) return;
        if (DockExpansionController* shelf = m_services.expansionController) shelf->collapse();
    });
}

// Keyboard navigation.

void DockView::registerKeyboardNavigation() {
    DockNavController* nav = m_services.keyboardNavController;
    if (!nav) return;
    // The lookups read the cells as they are when asked: the bar resolves them again while it stays registered.
    DockNavController::ScreenNavData data;
    data.itemCount = navigableIconCount();
    // The controller asks once per index as it walks (a letter, a step): each answer copies one cell, not the list.
    data.appKeyToIconIndex = [this](const QString& key) -> std::optional<int> {
        std::optional<int> found;
        int index = 0;
        forEachNavigableIcon([&](const DockIconModel* cell, const DockAppState* state) {
            const bool matches = cell ? cell->kind == DockIconModel::Kind::app && cell->app.key == key
                                      : DockIconModel::fromApp(*state).app.key == key;
            if (matches && !found) found = index;
            ++index;
        });
        return found;
    };
    data.iconIndexToAppKey = [this](int index) -> std::optional<QString> {
        const std::optional<DockIconModel> cell = navigableIconAt(index);
        if (!cell || cell->kind != DockIconModel::Kind::app) return std::nullopt;
        return cell->app.key;
    };
    data.iconIndexToAppName = [this](int index) -> std::optional<QString> {
        const std::optional<DockIconModel> cell = navigableIconAt(index);
        if (!cell || cell->kind != DockIconModel::Kind::app || !cell->app.runningApp) return std::nullopt;
        return cell->app.name;
    };
    data.isDockHovered = m_callbacks.isDockHovered;
    data.onActivate = [this](int index) { activateNavigableIcon(index); };
    // The keyboard's choices in a preview panel go to the window service, as a click on a card does.
    if (QuaylineService* service = m_services.quaylineService) {
        QPointer<QuaylineService> guard(service);
        data.onWindowActivate = [guard](qint64 windowId) {
            if (guard) guard->focusWindowByID(windowId);
        };
        data.onWindowAction = [guard](PreviewAction action, qint64 windowId) {
            if (guard) guard->performPreviewAction(action, windowId);
        };
    }
    data.isIndexPreviewable = [this](int index) {
        if (!m_settings.enableWindowPreviews) return false;
        const std::optional<DockIconModel> cell = navigableIconAt(index);
        return cell && cell->kind == DockIconModel::Kind::app && cell->app.runningApp &&
               !cell->app.bundleIdentifier.isEmpty();
    };
    data.openControlPanelDrawer = [this] { openControlPanelDrawer(); };
    nav->registerScreenNavData(m_screenIdentifier, m_navRegistrationGeneration, data);
    m_navRegistered = true;
}

void DockView::openControlPanelDrawer() {
    PanelCoordinator* host = PanelCoordinator::shared();
    const QString id = QStringLiteral("profileButton");
    const std::optional<QRectF> anchor =
        m_services.frameRegistry ? m_services.frameRegistry->screenFrame(id) : std::nullopt;
    const std::optional<platform::DisplayInfo> screen = panelScreen();
    if (!host || !anchor || anchor->isEmpty() || !screen || !m_services.platform) return;
    if (host->currentlyDisplayedID() == id) {
        host->hide(true, false);
        return;
    }
    platform::Platform& platform = *m_services.platform;
    // Opened from the keyboard, the drawer stays while the pointer is elsewhere, and follows the usual hover rules
    // once the pointer has reached it or the button.
    auto armed = std::make_shared<bool>(true);
    QPointer<PanelCoordinator> weakHost(host);
    const QRectF zone = anchor->adjusted(-15, -15, 15, 15);
    const auto keepsOpenUntilPointerArrives = [armed, weakHost, zone, &platform] {
        if (!*armed) return false;
        const std::optional<QPointF> pointer = platform.input().pointerPosition();
        if (!pointer || !weakHost) return true;
        const double primaryHeight = paneforge::ScreenCoordinates::primaryScreenHeight(platform.displays());
        const QPointF point = platform::toBottomLeftOrigin(*pointer, primaryHeight);
        const QRectF panel = platform::toBottomLeftOrigin(QRectF(weakHost->geometry()), primaryHeight);
        if (!panel.contains(point) && !zone.contains(point)) return true;
        *armed = false;
        return false;
    };
    PanelCoordinator::DismissalContainerRequest request =
        dockItemPanelRequest({.id = id,
                              .dockPosition = effectivePosition(),
                              .screen = *screen,
                              .anchorRect = *anchor,
                              .expansionController = m_services.expansionController,
                              .magnificationCoordinator = magnificationCoordinator(),
                              .keepsMagnificationLive = m_settings.keepMagnificationWithPanels,
                              .isAnchorHovered = keepsOpenUntilPointerArrives});
    request.anchorFrameKey = id;
    request.retainOriginalFrame = false;
    // The button shows the drawer open until the host hides it, as when it was clicked.
    QPointer<DockView> view(this);
    request.onDismiss = [view] {
        if (!view || !view->leadingSection()) return;
        if (DockProfileButton* button = findProfileButton(*view->leadingSection())) button->setPanelOpen(false);
    };
    ControlPanelDrawerSource drawer;
    drawer.screen = screen;
    drawer.expansionController = m_services.expansionController;
    drawer.fileTrayState = m_services.fileTrayState;
    drawer.quaylineService = m_services.quaylineService;
    host->showControlPanelDrawer(std::move(request), std::move(drawer));
    if (m_leading)
        if (DockProfileButton* button = findProfileButton(*m_leading))
            button->setPanelOpen(host->currentlyDisplayedID() == id);
}

void DockView::activateNavigableIcon(int index) {
    const std::optional<DockIconModel> found = navigableIconAt(index);
    if (!found) return;
    if (m_services.expansionController && m_services.platform)
        m_services.expansionController->lastActivationTime = m_services.platform->clock().monotonicSeconds();
    const DockIconModel& cell = *found;
    using Kind = DockIconModel::Kind;
    if (cell.kind == Kind::app) {
        WindowCycler* cycler = WindowCycler::shared();
        if (!cycler || !m_services.platform) return;
        platform::Platform* platform = m_services.platform;
        const DockAppState state = cell.app;
        const WindowCyclingApp app{.key = state.key,
                                   .runningApp = state.runningApp,
                                   .windowID = state.windowID,
                                   .activateOrLaunch = [platform, state] { state.activateOrLaunch(*platform, {}); }};
        if (state.windowID)
            cycler->focusWindow(app);
        else
            cycler->cycle(app);
        return;
    }
    if ((cell.kind == Kind::folder || cell.kind == Kind::file || cell.kind == Kind::url) &&
        m_services.appHooks.openItem)
        m_services.appHooks.openItem(cell.item);
}

void DockView::registerGenieTargets() {
    MinimizeGenieTargets* targets = m_services.genieTargets;
    if (!targets) return;
    DockGenieSource source;
    source.pinnedIcons = [this]() -> const std::vector<DockIconModel>& { return resolvedPinnedIcons(); };
    source.runningApps = [this]() -> const QList<DockAppState>& { return resolvedUnpinnedIcons(); };
    source.frames = m_services.frameRegistry;
    source.magnifiedFrame = [this](const QString& key, const QRectF& frame) {
        return m_magnification ? m_magnification->magnifiedAnchorFrame(key, frame) : frame;
    };
    source.effectiveIconSize = effectiveIconSize();
    targets->registerResolver(m_screenIdentifier, m_navRegistrationGeneration,
                              [this, source](const paneforge::CapturedWindow& window) {
                                  DockGenieSource now = source;
                                  now.position = m_settings.effectiveDockPosition(m_screenIdentifier);
                                  return resolveDockGenieTarget(window, now);
                              });
}

// A newer bar of the same screen keeps its own registration.
void DockView::unregisterGenieTargets() {
    if (MinimizeGenieTargets* targets = m_services.genieTargets)
        targets->unregister(m_screenIdentifier, m_navRegistrationGeneration);
}

void DockView::unregisterKeyboardNavigation() {
    if (!m_navRegistered) return;
    m_navRegistered = false;
    if (DockNavController* nav = m_services.keyboardNavController)
        nav->unregisterScreenNavData(m_screenIdentifier, m_navRegistrationGeneration);
}

// Geometry reports.

QSizeF DockView::barSize() const {
    return m_barSize;
}

void DockView::setRestingFrame(const QRectF& frame) {
    if (frame != m_restingFrame) {
        m_restingFrame = frame;
        // The frames others read are in window coordinates: the magnified content's too.
        if (m_row) m_row->windowOriginChanged();
        captureLayout();
        refreshTooltip();
    }
    const QRectF row = iconRowRect().translated(frame.topLeft());
    if (row != m_reportedIconsFrame) {
        m_reportedIconsFrame = row;
        if (m_callbacks.onIconsFrameChange) m_callbacks.onIconsFrameChange(row);
    }
    reportEffectiveIconSize();
}

void DockView::reportEffectiveIconSize() {
    const double size = effectiveIconSize();
    if (size == m_reportedIconSize) return;
    m_reportedIconSize = size;
    if (m_callbacks.onEffectiveIconSizeChange) m_callbacks.onEffectiveIconSizeChange(size);
}

QRectF DockView::iconRowRect() const {
    QRectF row = m_middle ? m_middle->rootFrame() : QRectF();
    if (m_leading) row = row.united(m_leading->rootFrame());
    if (m_trailing) row = row.united(m_trailing->rootFrame());
    return row;
}

// Cells and layout.

void DockView::configureMagnification() {
    if (!m_magnification) return;
    MagnificationCoordinator::Configuration configuration;
    configuration.iconSize = effectiveIconSize();
    configuration.maxScale = m_settings.magnificationScale;
    configuration.effectDistance = m_settings.magnificationDistance;
    configuration.enabled = m_settings.enableMagnification;
    configuration.dockPosition = effectivePosition();
    configuration.style = m_settings.magnificationStyle;
    configuration.bounceMotion = m_settings.magnificationBounceMotion;
    m_magnification->configure(configuration);
}

std::vector<std::unique_ptr<DockNode>> DockView::takeCells() {
    std::vector<std::unique_ptr<DockNode>> cells;
    const auto drain = [&](DockNode* parent) {
        if (!parent) return;
        while (!parent->children().empty())
            cells.push_back(parent->takeChild(parent->children().front().get()));
    };
    if (m_row) drain(&m_row->content());
    drain(m_leading);
    drain(m_trailing);
    return cells;
}

void DockView::rebuildCells() {
    // The last build's cells go back to the builder, which hands out the same nodes again by identity, so a
    // hover or a drag survives a new resolution.
    if (m_reorderCoordinator->draggingID()) {
        m_rebuildAfterDrag = true;
        return;
    }
    // Taking the cells out would make the router let go of a held one: the press keeps its cell until release.
    if (m_router && m_router->capturingNode()) {
        m_rebuildAfterRelease = true;
        return;
    }
    m_rebuildAfterRelease = false;
    m_rebuilding = true;
    buildCells();
    m_rebuilding = false;
    refreshTooltip();
}

void DockView::buildCells() {
    const QScopedValueRollback building(m_buildingCells, true);
    std::vector<std::unique_ptr<DockNode>> previous = takeCells();
    // The icon row stays, with its scroll position: only its cells are built again.
    std::unique_ptr<DockNode> keptRow;
    if (m_row && m_middle) keptRow = m_middle->takeChild(m_row);
    {
        const MagnificationCoordinator::RemovalBatch batch(m_magnification.get());
        m_content->clearChildren();
    }
    m_leading = m_middle = m_trailing = nullptr;
    m_row = nullptr;
    m_controlsPill = nullptr;

    const double e = effectiveIconSize();
    const DockPosition position = effectivePosition();
    m_middle = &m_content->emplaceChild<DockBarSection>(DockBarSection::Role::middle, QStringLiteral("middleRow"));
    if (!m_services.platform) {
        m_buildingCells = false;
        layOutBar();
        return;
    }
    platform::Platform& platform = *m_services.platform;
    using Region = MagnificationCoordinator::SlotRegion;

    DockItemCellBuilder::Context context;
    context.platform = &platform;
    context.settings = m_sharedSettings;
    context.screenIdentifier = m_screenIdentifier;
    context.iconSize = e;
    context.resolvedPinnedIcons = m_resolved.resolvedPinnedIcons;
    context.resolvedUnpinnedIcons.assign(m_resolved.resolvedUnpinnedIcons.begin(),
                                         m_resolved.resolvedUnpinnedIcons.end());
    context.resolvedOrphanWindows.assign(m_resolved.resolvedOrphanWindows.begin(),
                                         m_resolved.resolvedOrphanWindows.end());
    context.resolvedHandoff = m_resolved.resolvedHandoff;
    context.dockEndTrashStack = dockEndTrashStack();
    context.runningAppsVisible = m_runningAppsVisible;
    fillKeyboardIndices(context.pinnedKeyboardIndices, context.runningKeyboardIndices);
    context.pinnedReorderCoordinator = m_reorderCoordinator.get();
    context.keyboardNavController = m_services.keyboardNavController;
    context.expansionController = m_services.expansionController;
    context.scrollRouter = m_services.scrollRouter;
    context.dockSelectionState = m_services.dockSelectionState;
    context.quaylineService = m_services.quaylineService;
    context.magnificationCoordinator = m_magnification.get();
    context.iconEnvironment = DockIcon::Environment::fromSettings(m_settings, m_services.frameRegistry);
    context.iconEnvironment.panelScreen = panelScreen();
    context.iconEnvironment.reflection = dockIconReflection(m_settings.reflectiveShelf, effectiveIconSize());
    context.iconEnvironment.rootToWindow = [this](const QPointF& point) { return point + m_restingFrame.topLeft(); };
    // Slots are measured in the icon row, as the pointer is (the leading controls' inset is not the icons').
    context.iconEnvironment.magnificationFrame = [this](const DockNode& icon) {
        const QRectF placed = icon.parent() ? icon.parent()->toRootTransform().mapRect(icon.frame()) : icon.frame();
        return placed.translated(-iconRowRect().topLeft());
    };
    context.profileManager = profileManager();
    context.profileId = profileId();
    context.dockConfig = m_dockConfig;
    context.panelScreen = panelScreen();
    context.rowDropExclusionStore = m_rowDropExclusionStore.get();
    context.fileTrayState = m_services.fileTrayState;
    context.openItem = m_services.appHooks.openItem;
    context.openTrash = m_services.appHooks.openTrash;
    context.paneforge = paneforge();
    context.panelScreen = m_services.panelScreen;
    context.trashMonitor = m_services.trashMonitor;
    context.widgetStacks = widgetStackServices();
    if (ProfileEditController* edits = m_profileEdits.get()) {
        edits->setContext({m_settings, position, e, m_resolved.resolvedPinnedIcons, context.resolvedUnpinnedIcons,
                           m_dockConfig.pinnedItems, context.profileId});
        if (m_dropReceiver) m_dropReceiver->update();
        if (m_dragToAppReceiver) {
            const std::optional<DropReceiverExclusion>& before = m_dragToAppReceiver->view().exclusion();
            if (!before || before->isHorizontal != !isVertical())
                m_dragToAppReceiver->setExclusion(dropReceiverExclusion());
        }
        context.pinnedDragChanged = [edits](int i, QSizeF t) { edits->pinnedDragChanged(i, t); };
        context.pinnedDragEnded = [edits](int i, QSizeF t) { edits->pinnedDragEnded(i, t); };
        context.runningAppDragChanged = [edits](const DockAppState& s, int j, QSizeF t) {
            edits->runningAppDragChanged(s, j, t);
        };
        context.runningAppDragEnded = [edits](const DockAppState& s, int j, QSizeF t) {
            edits->runningAppDragEnded(s, j, t);
        };
        context.dragCancelled = [edits] { edits->dragCancelled(); };
    }
    if (!m_builder)
        m_builder = std::make_unique<DockItemCellBuilder>(std::move(context));
    else
        m_builder->setContext(std::move(context));
    // The profile button keeps its hover, pager and drawer flag across builds: it is given new inputs instead.
    std::unique_ptr<DockProfileButton> keptProfileButton = takeProfileButton(previous);
    {
        const MagnificationCoordinator::RemovalBatch batch(m_magnification.get());
        m_builder->recycle(std::move(previous));
    }
    DockItemCellBuilder& cells = *m_builder;
    DockItemCellBuilder::Zones zones = cells.pinnedIconZones();

    DockControlsPill::Context controls;
    controls.settings = m_sharedSettings.get();
    controls.iconSize = e;
    controls.position = position;
    controls.chin = reflectionChinDepth();
    controls.hasLeadingSection = hasLeadingSection();
    controls.expansionController = m_services.expansionController;
    controls.magnificationCoordinator = m_magnification.get();
    controls.settingsPillHoverState = m_settingsPillHoverState.get();
    controls.openSettingsWindow = m_services.appHooks.openSettingsWindow;

    const auto separator = [&](const QString& id, Region region, bool magnifies) {
        return std::make_unique<DockSeparator>(DockSeparator::Inputs{.id = id,
                                                                     .position = position,
                                                                     .iconSize = e,
                                                                     .magnificationCoordinator = m_magnification.get(),
                                                                     .magnificationRegion = region,
                                                                     .magnifies = magnifies});
    };
    const auto addAll = [](DockNode& into, DockItemCellBuilder::Cells nodes) {
        for (auto& node : nodes)
            if (node) into.addChild(std::move(node));
    };

    if (m_settings.showSettingsIcon) {
        std::unique_ptr<SettingsPillContainer> pill = DockControlsPill::makePill(platform, controls);
        m_controlsPill = &m_content->addChild(std::move(pill));
    }
    if (hasLeadingSection()) {
        m_leading =
            &m_content->emplaceChild<DockBarSection>(DockBarSection::Role::leading, QStringLiteral("leadingSection"));
        if (m_settings.showProfileButton) {
            std::optional<DockProfile> profile;
            if (DockProfileManager* manager = profileManager())
                profile = manager->profileForDisplay(m_screenIdentifier, m_settings.displayProfileMapping);
            DockProfileButton::Inputs button = DockControlsPill::profileButtonInputs(controls, profile, {});
            button.screenIdentifier = m_screenIdentifier;
            button.profileManager = profileManager();
            button.keyboardNavController = m_services.keyboardNavController;
            button.scrollRouter = m_services.scrollRouter;
            button.panelScreen = panelScreen();
            button.frameRegistry = m_services.frameRegistry;
            button.rootToWindow = [this](const QPointF& point) { return point + m_restingFrame.topLeft(); };
            button.dockFrameStore = m_services.dockFrameStore;
            button.quaylineService = m_services.quaylineService;
            button.fileTrayState = m_services.fileTrayState;
            std::unique_ptr<DockProfileButton> profileButton = std::move(keptProfileButton);
            if (profileButton && profileButton->identifier() == button.iconId)
                profileButton->setInputs(std::move(button));
            else
                profileButton = std::make_unique<DockProfileButton>(platform, std::move(button));
            m_leading->addChild(DockControlsPill::hosted(platform, controls, std::move(profileButton)));
        }
        for (const PinnedIconEntry& entry : zones.leading)
            addAll(*m_leading, cells.pinnedEntryCell(entry));
        if (m_settings.showSeparatorAfterLeadingWidgets && hasLeadingWidgets())
            m_leading->addChild(
                separator(QStringLiteral("leading-widgets-sep"), Region::leadingAccessory, widgetsMagnify()));
    }

    ScrollableDockIconsRow::Inputs rowInputs;
    rowInputs.position = position;
    rowInputs.spacing = m_settings.iconSpacing;
    rowInputs.innerClipRadius = cardRadius();
    rowInputs.iconSize = e;
    rowInputs.centersContent = m_settings.dockStyle == DockStyle::taskbar;
    rowInputs.allowsScroll = m_settings.forceIdealIconSize;
    rowInputs.scrollRouter = m_services.scrollRouter;
    rowInputs.navController = m_services.keyboardNavController;
    rowInputs.magnificationCoordinator = m_magnification.get();
    rowInputs.reportsMagnificationScrollOffset = true;
    rowInputs.onScrollEdgesChange = [this](const DockScrollEdges& edges) { m_scrollEdgeStore->setEdges(edges); };
    rowInputs.rootToWindow = [this](const QRectF& rect) { return rect.translated(m_restingFrame.topLeft()); };
    rowInputs.onMagnificationContentFrameChange = [this](const QRectF& frame) {
        if (frame == m_magnificationContentFrame) return;
        m_magnificationContentFrame = frame;
        updateMagnificationViewport();
    };
    rowInputs.onScrollOffsetChange = [this] {
        if (m_router) m_router->refreshHover();
        buildCellsComingIntoView();
    };
    if (keptRow) {
        m_row = static_cast<ScrollableDockIconsRow*>(keptRow.get());
        m_row->setInputs(std::move(rowInputs));
        m_middle->addChild(std::move(keptRow));
    } else {
        auto row = std::make_unique<ScrollableDockIconsRow>(platform, rowInputs);
        m_row = row.get();
        m_middle->addChild(std::move(row));
    }
    FloatingOverflowMaskView::Fields mask;
    mask.dockPosition = position;
    mask.iconSize = e;
    mask.enableMagnification = m_settings.enableMagnification;
    mask.magnificationScale = m_settings.magnificationScale;
    mask.magnificationStyle = m_settings.magnificationStyle;
    mask.reservesDotIndicatorSpace = m_settings.indicatorStyle != RunningAppIndicatorStyle::none;
    mask.bounceOverflow = m_settings.enableBounceAnimation ? 0.15 * e : 0;
    mask.outwardOverflow = m_settings.reflectiveShelf ? std::max(6.0, halfAwayFromZero(0.35 * e)) : 0;
    mask.fixedContentGap = m_settings.widgetGap;
    mask.hasLeadingExtras = m_settings.hasLeadingFixedContent;
    mask.hasTrailingExtras = hasTrailingSection();
    mask.pushesLeadingExtras =
        m_settings.enableMagnification && m_settings.hasLeadingFixedContent &&
        ((m_settings.showProfileButton || m_settings.showSettingsIcon) ? !m_settings.magnifyDockControls : true);
    // The trailing section moves aside only when all it holds is the Trash, pushed outwards.
    mask.pushesTrailingExtras = hasTrailingSection() && zones.trailing.empty() && dockEndTrashStack() &&
                                DockItemCellBuilder::dockEndTrashMovesAside(m_settings, m_magnification.get());
    m_row->setOverflowMask(std::make_unique<FloatingOverflowMaskView>(
        platform, mask, m_magnification ? &m_magnification->state() : nullptr, m_scrollEdgeStore.get()));
    // What shows is built now, a dock's length past it on the next turn and the rest of a long row as a scroll
    // reaches it (a profile of thousands of items must not hold the main thread for the whole build).
    m_builtRowExtent = 0;
    addRowCells(cells.pinnedMiddleHead());
    m_pendingEntries = std::move(zones.middle);
    m_pendingNext = 0;
    m_pendingTail = true;
    if (!buildRowCells(rowShownEnd() - rowLookAhead())) buildCellsComingIntoView();

    if (hasTrailingSection()) {
        m_trailing =
            &m_content->emplaceChild<DockBarSection>(DockBarSection::Role::trailing, QStringLiteral("trailingSection"));
        if (m_settings.showSeparatorBeforeTrailingWidgets && hasTrailingWidgets())
            m_trailing->addChild(
                separator(QStringLiteral("trailing-widgets-sep"), Region::trailingAccessory, widgetsMagnify()));
        for (const PinnedIconEntry& entry : zones.trailing)
            addAll(*m_trailing, cells.pinnedEntryCell(entry));
        if (const std::optional<WidgetStackConfig> trash = dockEndTrashStack())
            if (auto tile = cells.widgetStackCell(*trash, Region::trailingAccessory))
                m_trailing->addChild(std::move(tile));
    }
    m_buildingCells = false;
    layOutBar();
}

std::size_t DockView::rowCellCount() const {
    return m_row ? m_row->content().children().size() : 0;
}

double DockView::rowShownEnd() const {
    if (!m_row || !std::isfinite(m_availableRowLength) || m_availableRowLength <= 0)
        return std::numeric_limits<double>::infinity();
    return std::max(0.0, m_row->scrollOffset()) + m_availableRowLength + rowLookAhead();
}

double DockView::rowLookAhead() const {
    // A dock's length past what shows, so that a wheel step or the next key lands on cells already built.
    return std::isfinite(m_availableRowLength) && m_availableRowLength > 0 ? m_availableRowLength : 0;
}

bool DockView::buildRowCells(double shownEnd, std::size_t mustReach) {
    if (!m_row || !m_builder) {
        m_pendingEntries.clear();
        m_pendingNext = 0;
        m_pendingTail = false;
        if (m_row) m_row->setLaterExtent(0);
        return true;
    }
    const DockNode& content = m_row->content();
    while (m_pendingNext < m_pendingEntries.size()) {
        if (m_builtRowExtent >= shownEnd && m_pendingNext >= mustReach) {
            // The row is as long as if all were built: each cell still to come as long as the built ones are.
            const std::size_t built = std::max<std::size_t>(1, content.children().size());
            const std::size_t later = m_pendingEntries.size() - m_pendingNext + (m_pendingTail ? laterTailCount() : 0);
            m_row->setLaterExtent(m_builtRowExtent / double(built) * double(later) - m_settings.iconSpacing);
            return false;
        }
        addRowCells(m_builder->pinnedEntryCell(m_pendingEntries[m_pendingNext++]));
    }
    m_pendingEntries.clear();
    m_pendingNext = 0;
    if (m_pendingTail) {
        m_pendingTail = false;
        addRowCells(m_builder->pinnedMiddleTail());
    }
    m_row->setLaterExtent(0);
    return true;
}

void DockView::addRowCells(DockItemCellBuilder::Cells nodes) {
    for (auto& node : nodes) {
        if (!node) continue;
        const QSizeF size = node->frame().size();
        m_builtRowExtent += (isVertical() ? size.height() : size.width()) + m_settings.iconSpacing;
        m_row->content().addChild(std::move(node));
    }
}

std::size_t DockView::laterTailCount() const {
    std::size_t count = m_resolved.resolvedOrphanWindows.size() + (dockEndTrashStack() ? 1 : 0);
    if (runningAppsVisible()) count += std::size_t(m_resolved.resolvedUnpinnedIcons.size());
    return count;
}

void DockView::buildCellsComingIntoView() {
    if (!buildsCellsLater() || m_builtRowExtent >= rowShownEnd() || m_rowBuildScheduled) return;
    // Not inside the row's own scroll step: on the next turn.
    m_rowBuildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_rowBuildScheduled = false;
        if (!buildsCellsLater() || m_builtRowExtent >= rowShownEnd()) return;
        // A held press or a reorder drag keeps the cells it measured; the rest comes with the next scroll after it.
        if (m_reorderCoordinator->draggingID() || (m_router && m_router->capturingNode())) return;
        {
            const QScopedValueRollback building(m_buildingCells, true);
            buildRowCells(rowShownEnd());
        }
        layOutBar();
        Q_EMIT cellsChanged();
    });
}

void DockView::buildFocusedCell() {
    // A focused cell that is built scrolls itself into view; one further along than the row has built is built here,
    // with those before it, and scrolled to (the scroll builds the usual margin past it).
    DockNavController* nav = m_services.keyboardNavController;
    if (!nav || !m_row || !m_builder || !buildsCellsLater() || m_buildingCells || m_rebuilding) return;
    const std::optional<int> focus = nav->focusIndex();
    if (!focus || !nav->isActiveScreen(panelScreen())) return;
    QString focusedID;
    bool focusedIsRunning = false;
    int index = 0;
    forEachNavigableIcon([&](const DockIconModel* cell, const DockAppState* state) {
        if (index++ != *focus) return;
        focusedID = cell ? cell->id() : state->id;
        focusedIsRunning = !cell;
    });
    if (focusedID.isEmpty()) return;
    // Running apps stand where their anchor stands, or after the pinned entries.
    std::optional<std::size_t> reach;
    for (std::size_t at = m_pendingNext; at < m_pendingEntries.size() && !reach; ++at) {
        const DockIconModel& icon = m_pendingEntries[at].icon();
        if (focusedIsRunning ? icon.kind == DockIconModel::Kind::runningAppsAnchor : icon.id() == focusedID)
            reach = at + 1;
    }
    if (!reach && focusedIsRunning && m_pendingTail) reach = m_pendingEntries.size();
    if (!reach) return; // built already, or outside the row
    if (m_reorderCoordinator->draggingID() || (m_router && m_router->capturingNode())) return;
    {
        const QScopedValueRollback building(m_buildingCells, true);
        buildRowCells(rowShownEnd(), *reach);
    }
    layOutBar();
    Q_EMIT cellsChanged();
    const std::optional<double> response = DockAnimationSpeed::response(0.2, DockAnimationSpeed::current());
    m_row->scrollToCenter(focusedID, response.value_or(0), 0.85);
}

void DockView::cellResized(DockItemCell& cell) {
    // The keyboard or nudge wrapper around a cell takes the cell's size, as it did when it was built.
    if (auto* wrapper = cell.parent();
        dynamic_cast<KeyboardFocusableIcon*>(wrapper) || dynamic_cast<NudgeWrapper*>(wrapper))
        wrapper->setFrame(QRectF(wrapper->frame().topLeft(), cell.frame().size()));
    if (m_buildingCells) return;
    layOutBarAgain();
}

void DockView::layOutBarAgain() {
    if (m_layingOut) {
        m_layOutAgain = true;
        return;
    }
    layOutBar();
}

void DockView::hookCellResizes(DockNode& node) {
    if (auto* cell = dynamic_cast<DockItemCell*>(&node))
        cell->setResizeHook([this](DockItemCell& resized) { cellResized(resized); });
    for (const auto& child : node.children())
        hookCellResizes(*child);
}

void DockView::layOutBar() {
    const QScopedValueRollback layingOut(m_layingOut, true);
    m_layOutAgain = false;
    const double e = effectiveIconSize();
    const bool horizontal = !isVertical();
    const double chin = reflectionChinDepth();
    const double spacing = m_settings.iconSpacing;
    const double gap = m_settings.widgetGap;
    const auto acrossOf = [&](const QSizeF& size) { return horizontal ? size.height() : size.width(); };

    // Across the dock the row is as deep as its deepest cell (a running icon carries its dot), at least one icon.
    double rowCross = e;
    const auto deepen = [&](const DockNode* parent) {
        if (!parent) return;
        for (const auto& child : parent->children())
            if (!child->isHidden()) rowCross = std::max(rowCross, acrossOf(child->frame().size()));
    };
    deepen(m_leading);
    deepen(m_trailing);
    if (m_row) {
        deepen(&m_row->content());
        m_row->relayout();
    }
    const double rowContent = m_row ? m_row->contentExtent() : 0;

    if (m_leading) m_leading->configure(horizontal, spacing, 0, rowCross);
    if (m_trailing) m_trailing->configure(horizontal, spacing, 0, rowCross);
    m_middle->configure(horizontal, 0, m_settings.iconRowOuterPadding, rowCross);

    const double reserve = m_settings.showSettingsIcon ? controlsPillReserve() : 0;
    double fixed = reserve + 2 * m_settings.iconRowOuterPadding;
    int shown = 1;
    for (DockBarSection* section : {m_leading, m_trailing}) {
        if (!section) continue;
        fixed += section->contentLength();
        ++shown;
    }
    fixed += gap * (shown - 1);
    // The row shows what the dock's length leaves it; a taskbar runs the whole length, a longer row scrolls.
    const double room = std::isfinite(m_availableRowLength) && m_availableRowLength > 0
                            ? std::max(0.0, m_availableRowLength - 2 * dockPadding - fixed)
                            : rowContent;
    double rowLength = std::min(rowContent, room);
    if (m_settings.dockStyle == DockStyle::taskbar) rowLength = room;
    if (m_row)
        m_row->setFrame(QRectF(QPointF(), horizontal ? QSizeF(rowLength, rowCross) : QSizeF(rowCross, rowLength)));

    const DockPosition position = effectivePosition();
    // The shelf lies beyond the row towards the screen edge; on a top or left dock the row moves over for it.
    const double shelfDepth = m_shelf ? m_shelf->crossExtent() : 0;
    const DockContentLayout contentLayout{position, 0};
    DockContentLayout::ShelfSizing shelfSizing;
    if (shelfDepth > 0)
        shelfSizing = [shelfDepth, horizontal](std::optional<double> width, std::optional<double> height) {
            return horizontal ? QSizeF(width.value_or(0), shelfDepth) : QSizeF(shelfDepth, height.value_or(0));
        };
    const QPointF rowOrigin = contentLayout.place(QRectF(), QSizeF(), shelfSizing).row.topLeft();
    const double crossOrigin = (position == DockPosition::left ? dockPadding + chin : dockPadding) +
                               (horizontal ? rowOrigin.y() : rowOrigin.x());
    double along = dockPadding;
    const auto place = [&](DockNode& node, double length) {
        node.setFrame(horizontal ? QRectF(along, crossOrigin, length, rowCross)
                                 : QRectF(crossOrigin, along, rowCross, length));
    };
    if (m_controlsPill) {
        place(*m_controlsPill, controlsPillLength());
        if (auto* pill = dynamic_cast<SettingsPillContainer*>(m_controlsPill)) pill->layoutContent();
    }
    along += reserve;
    bool first = true;
    for (DockBarSection* section : {m_leading, m_middle, m_trailing}) {
        if (!section) continue;
        if (!first) along += gap;
        first = false;
        const double length =
            section == m_middle ? rowLength + 2 * m_settings.iconRowOuterPadding : section->contentLength();
        place(*section, length);
        section->layOutCells(length);
        along += length;
    }
    if (m_row) m_row->place(m_row->frame());

    // Whole points: the window is cut to the bar and the container places it on whole pixels.
    const double cross = std::ceil(rowCross + chin + 2 * dockPadding - 1e-9);
    const double length = std::ceil(along + dockPadding - 1e-9);
    const DockContentLayout::Placement placement =
        contentLayout.place(QRectF(), horizontal ? QSizeF(length, cross) : QSizeF(cross, length), shelfSizing);
    const QSizeF size(std::ceil(placement.size.width() - 1e-9), std::ceil(placement.size.height() - 1e-9));
    if (m_shelf) {
        QWidget& shelf = m_shelf->widget();
        if (placement.shelf) shelf.setGeometry(placement.shelf->toAlignedRect());
        shelf.setVisible(placement.shelf.has_value());
    }
    m_content->setFrame(QRectF(QPointF(0, 0), size));
    captureLayout();
    m_router->refreshHover();
    if (m_tooltipOverlay) m_tooltipOverlay->setFrame(QRectF(QPointF(), size));
    hookTooltipRequests(*m_content);
    hookCellResizes(*m_content);
    refreshTooltip();
    repaintBar();
    if (size != m_barSize) {
        m_barSize = size;
        Q_EMIT barSizeChanged();
    }
    reportEffectiveIconSize();
    if (m_layOutAgain)
        QMetaObject::invokeMethod(
            this, [this] { layOutBarAgain(); }, Qt::QueuedConnection);
}

void DockView::paintBar(QPainter& painter) const {
    m_content->paintTree(painter);
    if (m_updateOverlay) m_updateOverlay->paint(painter);
    if (m_tooltipOverlay) m_tooltipOverlay->paintTree(painter);
}

void DockView::repaintBar(const QRect& area) {
    ++m_paintGeneration;
    if (!m_magnification) return repaintBarNow(area.isNull() ? QRegion() : QRegion(area));
    // What moves on the bar's frame clock reaches the window after the frame in one repaint, whatever moved in it;
    // a change between frames waits for the next one. The repaint covers the places of what changed, not the
    // rectangle around them all: the far ends of the row move by less and stand lower than the magnified icons.
    if (area.isNull()) {
        m_barDamageAll = true;
    } else if (!m_barDamageAll) {
        // Into the rectangle that grows least for it, unless that grows by more than the area itself while another
        // one is free.
        const auto size = [](const QRect& rect) { return qint64(rect.width()) * rect.height(); };
        QRect* best = nullptr;
        QRect* free = nullptr;
        for (QRect& box : m_barDamage) {
            if (box.isNull()) {
                if (!free) free = &box;
            } else if (!best || size(box.united(area)) - size(box) < size(best->united(area)) - size(*best)) {
                best = &box;
            }
        }
        if (!best || (free && size(best->united(area)) - size(*best) > size(area))) best = free;
        *best = best->isNull() ? area : best->united(area);
    }
    m_barRepaint.request(m_magnification->frameClock());
}

void DockView::repaintBarDamage() {
    const bool all = std::exchange(m_barDamageAll, false);
    QRegion damage;
    for (QRect& box : m_barDamage)
        damage += std::exchange(box, QRect());
    if (!all && damage.isEmpty()) return;
    repaintBarNow(all ? QRegion() : damage);
    if (m_callbacks.onFrameRepainted) m_callbacks.onFrameRepainted();
}

void DockView::repaintBarNow(const QRegion& area) {
    QWidget* target = m_barLayer ? m_barLayer.data() : this;
    if (area.isEmpty())
        target->update();
    else
        target->update(m_barLayer ? area.translated(pos()) : area);
}

// The name pill.

void DockView::setUpTooltips() {
    m_tooltipOverlay = std::make_unique<TooltipOverlay>(*m_services.platform, tooltipInputs());
    m_tooltipOverlay->setFrame(QRectF(QPointF(), m_barSize));
    m_tooltipOverlay->setUpdateHook([this](const QRectF& area) { repaintBar(DockNode::repaintRect(area)); });
    // The overlay repaints where its pill moves itself.
    m_tooltipOverlay->setOnPillRectChanged([this](const QRectF&) { Q_EMIT tooltipPillRectChanged(tooltipPillRect()); });
    m_tooltipHost = std::make_unique<DockTooltipHost>(*m_tooltipOverlay);
    m_tooltipRefreshWork = std::make_unique<DockWorkItem>(m_services.platform->scheduler());
    if (!m_barLayer && parentWidget())
        m_barLayer = new BarLayer(*parentWidget(), *this, [this](QPainter& painter) { paintBar(painter); });
}

std::optional<platform::DisplayInfo> DockView::panelScreen() const {
    if (!m_services.platform) return std::nullopt;
    const platform::Displays& displays = m_services.platform->displays();
    for (const platform::DisplayInfo& display : displays.displays())
        if (ScreenIdentity::stableIdentifier(displays, display) == m_screenIdentifier) return display;
    return displays.mainDisplay();
}

TooltipOverlay::Inputs DockView::tooltipInputs() const {
    TooltipOverlay::Inputs inputs;
    inputs.dockPosition = effectivePosition();
    inputs.dockStyle = m_settings.dockStyle;
    if (const std::optional<platform::DisplayInfo> screen = panelScreen()) inputs.screen = *screen;
    inputs.textSize = pillTextSize;
    inputs.backgroundConfiguration = backgroundConfiguration(m_settings);
    if (MagnificationCoordinator* coordinator = m_magnification.get()) {
        inputs.magnificationState = &coordinator->state();
        inputs.frameClock = &coordinator->frameClock();
        inputs.slotTransform = [coordinator](const QString& id) -> std::optional<TooltipOverlay::SlotTransform> {
            const std::optional<MagnificationCoordinator::SlotTransform> slot = coordinator->slotTransform(id);
            if (!slot) return std::nullopt;
            return TooltipOverlay::SlotTransform{slot->scale, slot->nudge};
        };
    }
    return inputs;
}

void DockView::hookTooltipRequests(DockNode& node) {
    if (auto* source = dynamic_cast<DockTooltipSource*>(&node))
        source->setOnTooltipRequestChanged([this] { scheduleTooltipRefresh(); });
    for (const auto& child : node.children())
        hookTooltipRequests(*child);
}

void DockView::scheduleTooltipRefresh() {
    if (!m_tooltipRefreshWork || m_tooltipRefreshWork->isPending()) return;
    m_tooltipRefreshWork->schedule(0, [this] { refreshTooltip(); });
}

void DockView::refreshTooltip() {
    if (!m_tooltipHost || m_rebuilding) return;
    m_tooltipRefreshWork->cancel();
    TooltipGate gate;
    gate.enableTooltips = m_settings.enableTooltips;
    if (DockExpansionController* shelf = m_services.expansionController) {
        gate.hasOpenPopover = [shelf] { return shelf->hasOpenPopover(); };
        gate.isShelfOpen = [shelf] { return shelf->state() == DockExpansionController::ExpansionState::superExpanded; };
    }
    if (DockNavController* nav = m_services.keyboardNavController)
        gate.navigationRequestsPanel = [nav] { return nav->popoverRequestIndex().has_value(); };
    gate.shouldSlideOffscreen = m_callbacks.shouldSlideOffscreen && m_callbacks.shouldSlideOffscreen();
    gate.isContentFaded = m_callbacks.isContentFaded && m_callbacks.isContentFaded();
    m_tooltipHost->setGate(std::move(gate));
    // The clamp along the dock works in the display's visible frame.
    QPointF origin = m_restingFrame.topLeft() - m_tooltipOverlay->inputs().screen.visibleFrame.topLeft();
    if (const QWidget* top = window(); top != this) origin += QPointF(top->geometry().topLeft());
    m_tooltipOverlay->setContainerOrigin(origin);
    m_tooltipHost->refresh(*m_content);
}

QRectF DockView::tooltipPillRect() const {
    return m_tooltipOverlay ? m_tooltipOverlay->pillRect() : QRectF();
}

QList<DockView::CellSnapshot> DockView::cellSnapshots() const {
    QList<CellSnapshot> snapshots;
    const auto add = [&](DockNode& node, const QString& section) {
        CellSnapshot snapshot;
        snapshot.id = node.identifier();
        snapshot.frame = node.rootFrame();
        snapshot.section = section;
        DockItemCell* cell = DockItemCellBuilder::cellOf(&node);
        if (auto* app = dynamic_cast<AppStateIconView*>(cell)) {
            snapshot.kind = app->inputs().pinnedIndex ? QStringLiteral("app") : QStringLiteral("runningApp");
            snapshot.isRunning = app->isRunning();
        } else if (auto* item = dynamic_cast<PinnedItemIcon*>(cell)) {
            const DockItem::Kind kind = item->inputs().item.kind;
            snapshot.kind = kind == DockItem::Kind::folder ? QStringLiteral("folder")
                            : kind == DockItem::Kind::file ? QStringLiteral("file")
                                                           : QStringLiteral("url");
        } else if (dynamic_cast<AppGroupIcon*>(cell)) {
            snapshot.kind = QStringLiteral("appGroup");
        } else if (dynamic_cast<DockSeparator*>(cell)) {
            snapshot.kind = QStringLiteral("separator");
        } else if (dynamic_cast<DockSpacer*>(cell)) {
            snapshot.kind = QStringLiteral("spacer");
        } else if (auto* stack = dynamic_cast<WidgetStackView*>(cell)) {
            snapshot.kind = stack->inputs().resolvedStack.id == QLatin1String("default-trash")
                                ? QStringLiteral("dockEndTrash")
                                : QStringLiteral("widgetStack");
        } else if (dynamic_cast<OrphanedWindowIconView*>(cell)) {
            snapshot.kind = QStringLiteral("orphanWindow");
        } else if (dynamic_cast<DockHandoffIcon*>(cell)) {
            snapshot.kind = QStringLiteral("handoff");
        } else if (dynamic_cast<const DockProfileButton*>(&NudgeWrapper::unwrapped(node))) {
            snapshot.kind = QStringLiteral("profileButton");
        } else if (dynamic_cast<SettingsPillContainer*>(&node)) {
            snapshot.kind = QStringLiteral("settingsButton");
        } else if (dynamic_cast<DockSeparator*>(&node)) {
            snapshot.kind = QStringLiteral("separator");
        }
        if (DockIcon* icon = cell ? cell->icon() : nullptr) {
            // A dot (or handle) under the icon, or in card style the running card behind it.
            const DockCardState card = icon->derived().cardState;
            snapshot.showsIndicator =
                icon->showsIndicator() ||
                (icon->derived().useCardStyle && (card == DockCardState::running || card == DockCardState::focused ||
                                                  card == DockCardState::openMinimized));
        }
        snapshots.append(snapshot);
    };
    if (m_controlsPill) add(*m_controlsPill, QStringLiteral("controls"));
    if (m_leading)
        for (const auto& child : m_leading->children())
            if (!child->isHidden()) add(*child, QStringLiteral("leading"));
    if (m_row)
        for (const auto& child : m_row->content().children())
            if (!child->isHidden()) add(*child, QStringLiteral("middle"));
    if (m_trailing)
        for (const auto& child : m_trailing->children())
            if (!child->isHidden()) add(*child, QStringLiteral("trailing"));
    return snapshots;
}

// Painting and pointer input.

void DockView::paintEvent(QPaintEvent* event) {
    if (m_barLayer) return;
    QPainter painter(this);
    // Icons outside the exposed area are passed by.
    painter.setClipRegion(event->region());
    paintBar(painter);
}

void DockView::mousePressEvent(QMouseEvent* event) {
    m_pointerBeyondBar = false;
    m_pressBeyondBar = false;
    if (!m_router->mousePress(*event)) event->ignore();
}

void DockView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_router->mouseRelease(*event)) event->ignore();
    if (m_rebuildAfterRelease && !m_router->capturingNode()) rebuildCells();
}

void DockView::mouseMoveEvent(QMouseEvent* event) {
    m_pointerBeyondBar = false;
    if (!m_router->mouseMove(*event)) event->ignore();
}

bool DockView::drawsAt(QPointF areaPoint) const {
    return isVisible() && !testAttribute(Qt::WA_TransparentForMouseEvents) &&
           m_content->nodeAt(areaPoint - QPointF(pos()));
}

bool DockView::takePointerBeyondBar(const QMouseEvent& event) {
    const QPointF at = event.position() - QPointF(pos());
    if (m_router->capturingNode()) {
        // Only a press taken beyond the bar: the rest reach the bar itself, or climb here from it.
        if (!m_pressBeyondBar) return false;
    } else if (const bool overBar = QRectF(rect()).contains(at); overBar || !drawsAt(event.position())) {
        if (!overBar && std::exchange(m_pointerBeyondBar, false)) m_router->leave();
        return false;
    }
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick)
        m_pressBeyondBar = true;
    if (event.type() == QEvent::MouseMove) m_pointerBeyondBar = true;
    QMouseEvent local(event.type(), at, event.scenePosition(), event.globalPosition(), event.button(), event.buttons(),
                      event.modifiers(), event.pointingDevice());
    local.setTimestamp(event.timestamp());
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        return m_router->mousePress(local);
    case QEvent::MouseButtonRelease: {
        const bool taken = m_router->mouseRelease(local);
        if (m_rebuildAfterRelease && !m_router->capturingNode()) rebuildCells();
        return taken;
    }
    case QEvent::MouseButtonDblClick:
        return m_router->mouseDoubleClick(local);
    case QEvent::MouseMove:
        return m_router->mouseMove(local);
    default:
        return false;
    }
}

void DockView::mouseDoubleClickEvent(QMouseEvent* event) {
    m_pressBeyondBar = false;
    if (!m_router->mouseDoubleClick(*event)) event->ignore();
}

void DockView::wheelEvent(QWheelEvent* event) {
    if (m_router->wheel(*event)) return;
    // Open overlays first, then the icon row, else the shelf may open or close.
    DockScrollRouter* router = m_services.scrollRouter;
    if (!router) {
        event->ignore();
        return;
    }
    DockExpansionController* shelf = m_services.expansionController;
    const bool scrollToOpen = m_settings.enableScrollToOpenFileTray;
    const bool consumed = router->route(ScrollEvent::fromWheelEvent(*event, std::nullopt), effectivePosition(),
                                        [shelf, scrollToOpen](const ScrollInput& input) {
                                            if (shelf) shelf->handleScroll(input, scrollToOpen);
                                        });
    if (!consumed) event->ignore();
}

void DockView::leaveEvent(QEvent* event) {
    // Over a magnified row the pointer may move on onto a face drawn beyond the bar: the dock area hands that very
    // move back (takePointerBeyondBar) after this, and the hover goes on without a leave.
    if (m_magnification && m_magnification->nearestSlotIndex() >= 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_pointerBeyondBar && !underMouse()) m_router->leave();
            },
            Qt::QueuedConnection);
    } else {
        m_router->leave();
    }
    QWidget::leaveEvent(event);
}

void DockView::showEvent(QShowEvent* event) {
    // A widget shown over the bar under a still pointer (the shelf) can take the pointer without the bar being told
    // it left; the pointer leaving the window then tells no one here. The window's own leave ends the hover.
    if (QWidget* host = window(); host != this && host != m_leaveWatchedWindow) {
        if (m_leaveWatchedWindow) m_leaveWatchedWindow->removeEventFilter(this);
        m_leaveWatchedWindow = host;
        host->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

void DockView::moveEvent(QMoveEvent* event) {
    // The layer paints the bar at its place.
    ++m_paintGeneration;
    if (m_barLayer) m_barLayer->update();
    QWidget::moveEvent(event);
}

} // namespace quayline
