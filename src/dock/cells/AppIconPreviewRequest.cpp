#include "dock/cells/AppIconPreviewRequest.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/cells/AppIconPreviewPlacement.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/cells/PreviewsMatchingBoundWindow.h"
#include "model/DockProfileManager.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QPointer>

#include <chrono>

namespace quayline {

namespace {

constexpr int capturePrefetchLimit = 8;

// The icon keeps its windows' list for keyboard selection and its tooltip only: a picture kept here would outlive
// the panel that showed it and the window package's expiry of it.
QList<WindowPreview> previewsWithoutPictures(QList<WindowPreview> previews) {
    for (WindowPreview& preview : previews)
        preview.image.reset();
    return previews;
}

} // namespace

// One fetch: cancelled when a later one starts, the cell goes, or its result would not be shown.
struct AppIconPreviewRequest::Fetch {
    bool cancelled = false;
    std::shared_ptr<ProcessStats::Sampling> stats;
    std::optional<std::optional<ProcessStats>> sampled; // set once the sample is in
    std::function<void()> afterStats;
    void cancelStats() {
        if (stats) stats->cancel();
        afterStats = nullptr; // it holds the fetched previews, pictures and all
    }
    // Runs the work now when there is nothing to wait for, else once the sample is in.
    void whenStatsReady(std::function<void()> work) {
        if (!stats || sampled)
            work();
        else
            afterStats = std::move(work);
    }
};

void AppIconPreviewRequest::startStats(const std::shared_ptr<Fetch>& fetch) {
    std::weak_ptr<Fetch> weak = fetch;
    std::weak_ptr<int> alive = m_alive;
    fetch->stats = startProcessStatsTask([weak, alive](std::optional<ProcessStats> stats) {
        const std::shared_ptr<Fetch> held = weak.lock();
        if (!held) return;
        held->sampled = stats;
        if (std::function<void()> work = std::exchange(held->afterStats, nullptr); work && !alive.expired()) work();
    });
}

AppIconPreviewRequest::AppIconPreviewRequest(platform::Platform& platform, AppStateIconView& cell)
    : m_platform(platform)
    , m_cell(cell) {}

AppIconPreviewRequest::~AppIconPreviewRequest() {
    cancelFetches();
}

void AppIconPreviewRequest::cancelFetches() {
    if (std::shared_ptr<Fetch> fetch = std::exchange(m_fetch, nullptr)) {
        fetch->cancelled = true;
        fetch->cancelStats();
    }
}

std::shared_ptr<AppIconPreviewRequest::Fetch> AppIconPreviewRequest::beginFetch() {
    cancelFetches();
    m_fetch = std::make_shared<Fetch>();
    return m_fetch;
}

void AppIconPreviewRequest::onMain(std::function<void()> work) {
    // A task on the main loop's next turn, dropped once the cell is gone.
    std::weak_ptr<int> alive = m_alive;
    m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(0), [alive, work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

PanelCoordinator* AppIconPreviewRequest::panels() const {
    PanelCoordinator* given = m_cell.inputs().environment.panels;
    return given ? given : PanelCoordinator::shared();
}

QString AppIconPreviewRequest::iconID() const {
    return m_cell.panelID();
}

bool AppIconPreviewRequest::isActionsPanelShown() const {
    const PanelCoordinator* host = panels();
    return host && host->currentlyDisplayedID() == iconID() + QStringLiteral("-actions");
}

bool AppIconPreviewRequest::isPreviewPanelShown() const {
    const PanelCoordinator* host = panels();
    return host && host->currentlyDisplayedID() == iconID();
}

bool AppIconPreviewRequest::isKeyboardRequestOurs() const {
    const DockNavController* nav = m_cell.inputs().navController;
    return nav && nav->popoverRequestIndex() == m_cell.inputs().keyboardIndex;
}

bool AppIconPreviewRequest::noWindowsTooltip() const {
    return m_cell.noWindowsTooltip();
}

void AppIconPreviewRequest::setNoWindowsTooltip(bool on) {
    m_cell.setNoWindowsTooltip(on);
}

void AppIconPreviewRequest::watchNavigation() {
    DockNavController* nav = m_cell.inputs().navController;
    if (nav == m_watchedNavigation.data()) return;
    if (m_watchedNavigation)
        QObject::disconnect(m_watchedNavigation.data(), nullptr, &m_navigationConnections, nullptr);
    m_watchedNavigation = nav;
    m_lastPopoverRequest = nav ? nav->popoverRequestIndex() : std::nullopt;
    if (!nav) return;
    QObject::connect(nav, &DockNavController::popoverRequestIndexChanged, &m_navigationConnections, [this, nav] {
        const std::optional<int> old = std::exchange(m_lastPopoverRequest, nav->popoverRequestIndex());
        keyboardPreviewRequestChanged(old, m_lastPopoverRequest);
    });
    QObject::connect(nav, &DockNavController::selectedWindowIndexChanged, &m_navigationConnections,
                     [this, nav] { selectedWindowIndexChanged(nav->selectedWindowIndex()); });
}

void AppIconPreviewRequest::fetchPreviews(std::function<void(QList<WindowPreview>)> done) {
    const AppStateIconView::Inputs& in = m_cell.inputs();
    QuaylineService* service = in.quaylineService;
    if (!service) return done({});
    std::weak_ptr<int> alive = m_alive;
    service->fetchWindowPreviews(in.state.bundleIdentifier, in.state.runningApp, true, PreviewContext::dockPreview,
                                 [this, alive, done = std::move(done)](QList<WindowPreview> previews) {
                                     if (alive.expired()) return;
                                     done(previewsMatchingBoundWindow(m_cell.inputs().state.windowID, previews));
                                 });
}

std::shared_ptr<ProcessStats::Sampling> AppIconPreviewRequest::startProcessStatsTask(ProcessStats::Done done) {
    const std::optional<pid_t> pid = m_cell.inputs().state.pid;
    if (!SettingsStore::read(SettingsKeys::previewShowProcessStats()) || !pid) return nullptr;
    return ProcessStats::sample(m_platform, *pid, std::move(done));
}

void AppIconPreviewRequest::requestPreviewPanel() {
    if (isPreviewPanelShown()) return;
    std::shared_ptr<Fetch> fetch = beginFetch();
    onMain([this, fetch] { fetchAndShowPreviews(fetch); });
}

void AppIconPreviewRequest::fetchAndShowPreviews(std::shared_ptr<Fetch> fetch) {
    if (fetch->cancelled) return;
    startStats(fetch);
    const auto start = m_platform.clock().continuousNow();
    fetchPreviews([this, fetch, start](QList<WindowPreview> previews) { showFetchedPreviews(fetch, start, previews); });
}

void AppIconPreviewRequest::showFetchedPreviews(std::shared_ptr<Fetch> fetch, std::chrono::nanoseconds start,
                                                const QList<WindowPreview>& previews) {
    if (fetch->cancelled) return;
    DebugLogger::log(
        QStringLiteral("[DockPreview] fetched"),
        QStringLiteral("count=") + QString::number(previews.size()) + QStringLiteral(" ms=") +
            QString::asprintf("%.1f", platform::seconds(m_platform.clock().continuousNow() - start) * 1000));
    if (isActionsPanelShown()) return fetch->cancelStats();
    m_windowPreviews = previewsWithoutPictures(previews);
    if (previews.isEmpty()) {
        fetch->cancelStats();
        clearProcessStats();
        setNoWindowsTooltip(true);
        return;
    }
    fetch->whenStatsReady([this, fetch, previews] {
        if (fetch->cancelled || isActionsPanelShown()) return clearProcessStats();
        m_processStats = fetch->sampled.value_or(std::nullopt);
        DebugLogger::log(QStringLiteral("[DockPreview] showPanel"),
                         QStringLiteral("count=") + QString::number(previews.size()));
        // After the show: a panel of another icon that it replaces resets the shared capture queue as it goes.
        showPanel(m_processStats);
        prefetchCaptures(previews);
    });
}

void AppIconPreviewRequest::prefetchCaptures(const QList<WindowPreview>& previews) {
    QuaylineService* service = m_cell.inputs().quaylineService;
    if (!service) return;
    QList<std::uint32_t> ids;
    for (qsizetype i = 0; i < std::min<qsizetype>(previews.size(), capturePrefetchLimit); ++i)
        if (!previews[i].image && previews[i].windowId >= 1) ids.append(std::uint32_t(previews[i].windowId));
    if (!ids.isEmpty()) service->previewCaptureScheduler().request(ids, [](std::uint32_t, const QImage&) {});
}

void AppIconPreviewRequest::keyboardPreviewRequestChanged(std::optional<int> oldRequest,
                                                          std::optional<int> newRequest) {
    const AppStateIconView::Inputs& in = m_cell.inputs();
    // An icon that keyboard navigation does not reach is never the one asked for.
    const std::optional<int> own = in.keyboardIndex;
    if (!own || newRequest != own) {
        if (own && oldRequest == own) {
            setNoWindowsTooltip(false);
            clearProcessStats();
            if (isPreviewPanelShown()) panels()->hide(true, false);
        }
        return;
    }
    const bool previewsOn = in.settings && in.settings->enableWindowPreviews;
    if (!previewsOn || !in.state.runningApp || in.state.bundleIdentifier.isEmpty()) return;
    if (isPreviewPanelShown() || isActionsPanelShown()) return;
    if (!in.navController || !in.navController->isActiveScreen(in.panelScreen)) return;
    if (in.state.pid) {
        paneforge::Paneforge* facade = in.paneforge ? in.paneforge : paneforge::Paneforge::shared();
        paneforge::AppWindowState* windows = facade ? facade->appState(*in.state.pid) : nullptr;
        if (windows && !windows->hasWindows()) {
            clearProcessStats();
            setNoWindowsTooltip(true);
            in.navController->updatePreviewWindows({});
            in.navController->handlePreviewWindowsEmptied();
            return;
        }
    }
    std::shared_ptr<Fetch> fetch = beginFetch();
    onMain([this, fetch] { fetchPreviewsForKeyboard(fetch); });
}

void AppIconPreviewRequest::fetchPreviewsForKeyboard(std::shared_ptr<Fetch> fetch) {
    if (fetch->cancelled) return;
    startStats(fetch);
    fetchPreviews([this, fetch](QList<WindowPreview> previews) { showPreviewsForKeyboard(fetch, previews); });
}

void AppIconPreviewRequest::showPreviewsForKeyboard(std::shared_ptr<Fetch> fetch,
                                                    const QList<WindowPreview>& previews) {
    if (fetch->cancelled) return;
    // The sample takes 0.2 s: the navigation may be gone by then.
    const QPointer<DockNavController> nav = m_cell.inputs().navController;
    const auto focusMovedAway = [this, nav] { return !nav || nav->focusIndex() != m_cell.inputs().keyboardIndex; };
    if (focusMovedAway() || isActionsPanelShown()) return fetch->cancelStats();
    m_windowPreviews = previewsWithoutPictures(previews);
    if (previews.isEmpty()) {
        fetch->cancelStats();
        clearProcessStats();
        setNoWindowsTooltip(true);
        nav->updatePreviewWindows({});
        nav->handlePreviewWindowsEmptied();
        return;
    }
    fetch->whenStatsReady([this, fetch, previews, focusMovedAway, nav] {
        if (fetch->cancelled || focusMovedAway() || isActionsPanelShown()) return clearProcessStats();
        m_processStats = fetch->sampled.value_or(std::nullopt);
        showPanel(m_processStats);
        nav->updatePreviewWindows(previews);
    });
}

void AppIconPreviewRequest::selectedWindowIndexChanged(int index) {
    if (!isKeyboardRequestOurs() || !m_windowPreviews) return;
    if (index < 0 || index >= m_windowPreviews->size()) return;
    m_cell.inputs().navController->selectPreviewWindow(index, (*m_windowPreviews)[index].windowId);
}

DockLiveWindowPreviewSource AppIconPreviewRequest::previewSource(const platform::DisplayInfo& screen,
                                                                 std::optional<ProcessStats> stats) {
    const AppStateIconView::Inputs& in = m_cell.inputs();
    DockLiveWindowPreviewSource source;
    source.navController = in.navController;
    source.keyboardIndex = in.keyboardIndex;
    source.keyboardInputRouter = in.keyboardInputRouter;
    source.quaylineService = in.quaylineService;
    source.appIcon = in.state.icon;
    source.appName = in.state.name;
    if (const DockProfileManager* profiles = DockProfileManager::shared()) {
        QString profileId = QStringLiteral("default");
        if (in.panelScreen)
            profileId =
                profiles
                    ->profileForDisplay(ScreenIdentity::stableIdentifier(m_platform.displays(), *in.panelScreen),
                                        SettingsStore::read(SettingsKeys::displayProfileMapping()))
                    .id;
        source.highlightColors = profiles->highlightGradientColors(in.state.key, profileId);
    }
    source.screen = screen;
    source.runningApp = in.state.runningApp;
    source.boundWindowID = in.state.windowID;
    source.prefetchedProcessStats = stats;
    std::weak_ptr<int> alive = m_alive;
    source.onPreviewsChanged = [this, alive](const QList<WindowPreview>& previews, bool reshow) {
        return alive.expired() ? true : previewsChanged(previews, reshow);
    };
    source.onWindowSelected = [this, alive](qint64 id) {
        if (!alive.expired()) previewWindowSelected(id);
    };
    QPointer<PanelCoordinator> host(panels());
    source.onDismiss = [host] {
        if (host) host->hide(true, false);
    };
    return source;
}

bool AppIconPreviewRequest::previewsChanged(const QList<WindowPreview>& previews, bool reshow) {
    m_windowPreviews = previewsWithoutPictures(previews);
    setNoWindowsTooltip(previews.isEmpty());
    DockNavController* nav = m_cell.inputs().navController;
    if (nav && nav->isActive() && isKeyboardRequestOurs()) {
        nav->updatePreviewWindows(previews);
        m_navigationOwnsPanel = true;
    }
    if (!previews.isEmpty()) {
        if (reshow && isPreviewPanelShown()) showPanel(m_processStats);
        return false;
    }
    clearProcessStats();
    if (SettingsStore::read(SettingsKeys::dockPreviewKeepOnAppTerminate())) return true;
    if (m_navigationOwnsPanel && nav) return nav->handlePreviewWindowsEmptied();
    if (isPreviewPanelShown()) panels()->hide(true, false);
    return true;
}

void AppIconPreviewRequest::previewWindowSelected(qint64 id) {
    const AppStateIconView::Inputs& in = m_cell.inputs();
    if (in.expansionController) in.expansionController->lastActivationTime = m_platform.clock().monotonicSeconds();
    if (id < 0) {
        const pid_t pid = pid_t(-id);
        if (const std::optional<platform::RunningApp> app =
                paneforge::RunningApplicationResolver::application(m_platform, pid)) {
            paneforge::Paneforge* facade = in.paneforge ? in.paneforge : paneforge::Paneforge::shared();
            paneforge::AppWindowState* windows = facade ? facade->appStateForApplication(*app) : nullptr;
            if (windows && windows->hasWindows() && in.quaylineService) {
                QPointer<QuaylineService> service(in.quaylineService);
                QPointer<paneforge::AppWindowState> state(windows);
                const platform::RunningApp target = *app;
                onMain([service, state, target] {
                    if (service && state) service->activateApplicationWindows(*state, target);
                });
            } else {
                if (app->isHidden) m_platform.workspace().unhide(pid);
                m_platform.workspace().activate(pid);
            }
        }
    } else if (QuaylineService* service = in.quaylineService) {
        QPointer<QuaylineService> weak(service);
        onMain([weak, id] {
            if (weak) weak->focusWindowByID(id);
        });
    }
    QPointer<PanelCoordinator> host(panels());
    if (host) host->hide(true, false);
}

bool AppIconPreviewRequest::panelShouldStayOpen() const {
    if (m_hovered && m_hovered()) return true;
    return isKeyboardRequestOurs();
}

void AppIconPreviewRequest::previewPanelDismissed() {
    if (QuaylineService* service = m_cell.inputs().quaylineService) service->previewCaptureScheduler().reset();
    clearProcessStats();
    m_navigationOwnsPanel = false;
    if (isKeyboardRequestOurs()) m_cell.inputs().navController->resetPreviewState();
}

void AppIconPreviewRequest::showPanel(std::optional<ProcessStats> stats) {
    const AppStateIconView::Inputs& in = m_cell.inputs();
    AppIconPreviewPlacement::Inputs placement;
    placement.iconID = iconID();
    placement.panelScreen = in.panelScreen;
    placement.frameRegistry = in.environment.frameRegistry;
    placement.dockPosition = in.dockPosition;
    placement.expansionController = in.expansionController;
    placement.magnificationCoordinator = in.magnificationCoordinator;
    placement.keepMagnificationWithPanels = in.settings && in.settings->keepMagnificationWithPanels;
    placement.panels = panels();
    std::weak_ptr<int> alive = m_alive;
    AppIconPreviewPlacement::Cell cell;
    cell.panelShouldStayOpen = [this, alive] { return !alive.expired() && panelShouldStayOpen(); };
    cell.previewSource = [this](const platform::DisplayInfo& screen, std::optional<ProcessStats> value) {
        return previewSource(screen, value);
    };
    cell.previewPanelDismissed = [this, alive] {
        if (!alive.expired()) previewPanelDismissed();
    };
    cell.clearProcessStats = [this] { clearProcessStats(); };
    AppIconPreviewPlacement::showPanel(m_platform, placement, cell, stats);
}

} // namespace quayline
