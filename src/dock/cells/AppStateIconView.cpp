#include "dock/cells/AppStateIconView.h"

#include "core/DebugLogger.h"
#include "dock/cells/AppActionsRightClick.h"
#include "dock/cells/AppIconActionsPanelModifier.h"
#include "dock/icon/DockItemIcon.h"
#include "model/IconGestureActions.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"

#include <algorithm>

namespace quayline {

namespace {

QList<paneforge::CapturedWindow> storedWindows(paneforge::Paneforge& facade,
                                               const std::vector<GestureWindow>& windows) {
    QList<paneforge::CapturedWindow> found;
    for (const GestureWindow& window : windows)
        if (const auto stored = facade.storedWindow(window.windowID)) found.append(*stored);
    return found;
}

} // namespace

AppStateIconView::AppStateIconView(platform::Platform& platform, Inputs inputs)
    : DockItemCell(inputs.idScope + inputs.state.id)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    // The gesture actions reach the windows through whatever facade the cell reads at the time.
    IconGestureActions::Services services;
    services.windows = [this](const platform::RunningApp& app) {
        std::vector<GestureWindow> windows;
        if (paneforge::Paneforge* pf = facade())
            for (const paneforge::CapturedWindow& window : pf->windowsForApplication(app))
                windows.push_back({window.id, window.isMinimized, window.isFullscreen});
        return windows;
    };
    services.allWindowsMinimized = [this](const platform::RunningApp& app) {
        paneforge::Paneforge* pf = facade();
        paneforge::AppWindowState* windows = pf ? pf->appStateForApplication(app) : nullptr;
        return windows && windows->hasWindows() && windows->allWindowsMinimized();
    };
    services.minimizeAll = [this](const std::vector<GestureWindow>& windows) {
        if (paneforge::Paneforge* pf = facade()) pf->minimizeAll(storedWindows(*pf, windows));
    };
    services.restoreAll = [this](const std::vector<GestureWindow>& windows) {
        if (paneforge::Paneforge* pf = facade()) pf->restoreAll(storedWindows(*pf, windows));
    };
    services.close = [this](const GestureWindow& window) {
        paneforge::Paneforge* pf = facade();
        const auto stored = pf ? pf->storedWindow(window.windowID) : std::nullopt;
        if (!stored) return false;
        pf->close(*stored);
        return true;
    };
    m_gestureActions = std::make_unique<IconGestureActions>(m_platform, std::move(services));
    m_icon = &emplaceChild<DockIcon>(m_platform, iconInputs(), m_inputs.environment);
    auto rightClick = std::make_unique<AppActionsRightClick>();
    m_rightClick = rightClick.get();
    m_icon->addPointerModifier(std::move(rightClick));
    setInputs(m_inputs);
}

AppStateIconView::~AppStateIconView() = default;

paneforge::Paneforge* AppStateIconView::facade() const {
    return m_inputs.paneforge ? m_inputs.paneforge : paneforge::Paneforge::shared();
}

void AppStateIconView::launchPinnedApp(platform::Platform& platform, const DockItem& item) {
    if (item.kind != DockItem::Kind::app) return;
    platform::LaunchRequest request;
    request.bundleIdentifier = item.bundleIdentifier;
    if (request.bundleIdentifier.isEmpty()) request.bundlePath = item.applicationPath.value_or(QString());
    if (request.bundleIdentifier.isEmpty() && request.bundlePath.isEmpty()) {
        DebugLogger::log(QStringLiteral("[Dock] launch skipped: no desktop entry"), item.id());
        return;
    }
    const QString id = item.id();
    platform.workspace().launchApplication(request, [id](const platform::LaunchResult& result) {
        if (!result.succeeded())
            DebugLogger::log(QStringLiteral("[Dock] launch failed"), id + u' ' + result.errorMessage);
    });
}

DockIcon::Inputs AppStateIconView::iconInputs() const {
    const DockSettings fallback;
    const DockSettings& settings = m_inputs.settings ? *m_inputs.settings : fallback;
    const DockAppState& state = m_inputs.state;
    DockIcon::Inputs in;
    in.id = m_inputs.slotID.isEmpty() ? m_inputs.idScope + state.id : m_inputs.slotID;
    in.name = state.name;
    in.state = state.runningApp ? DockIcon::Kind::running : DockIcon::Kind::idle;
    in.pinnedIndex = m_inputs.pinnedIndex ? std::optional<qint64>(*m_inputs.pinnedIndex) : std::nullopt;
    in.keyboardIndex = m_inputs.keyboardIndex;
    in.navController = m_inputs.navController;
    in.insetIcon = true;
    in.icon.image = DockItemIcon::barImage(state.iconPresentation, state.icon);
    in.iconSize = m_inputs.iconSize;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.dockPosition = m_inputs.dockPosition;
    DockIcon::applySettings(in, settings);
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.magnificationRegion = m_inputs.magnificationRegion;
    in.hoverToActivate = m_inputs.hoverToActivate;
    in.dimMinimizedIcons = settings.dimMinimizedIcons;
    in.minimizedIconDimOpacity = settings.minimizedIconDimOpacity;
    in.isDraggable = !state.bundleIdentifier.isEmpty();
    in.showNotificationBadge = false;
    in.runningApp = state.runningApp;
    in.enableBounceAnimation = settings.enableBounceAnimation;
    in.cardTintColors = state.cardTintColors;

    if (state.runningApp) {
        const platform::RunningApp& app = *state.runningApp;
        paneforge::Paneforge* pf = facade();
        if (paneforge::AppWindowState* windows = pf ? pf->appStateForApplication(app) : nullptr) {
            if (state.windowID) {
                // A cell of one window counts that window alone.
                const QList<paneforge::CapturedWindow> all = windows->windows();
                const auto own = std::find_if(all.begin(), all.end(), [&](const paneforge::CapturedWindow& window) {
                    return window.id == *state.windowID;
                });
                in.windowCount = own != all.end() ? 1 : 0;
                in.allMinimized = own != all.end() && own->isMinimized;
            } else {
                in.windowCount = windows->windowCount();
                in.allMinimized = windows->hasWindows() && windows->allWindowsMinimized();
            }
        }
        const std::optional<platform::RunningApp> frontmost =
            pf ? pf->frontmostApplication() : m_platform.workspace().frontmostApplication();
        if (!app.isFinishedLaunching || (pf && pf->isLaunching(app)))
            in.state = DockIcon::Kind::launching;
        else if (frontmost && frontmost->pid == app.pid)
            in.state = DockIcon::Kind::focused;

        const IconGestureAction middle = settings.middleClickAction;
        if (middle != IconGestureAction::none) {
            IconGestureActions* actions = m_gestureActions.get();
            in.onMiddleClick = [actions, middle, app] { actions->perform(middle, app); };
        }
    }

    platform::Platform* platform = &m_platform;
    std::function<void(const DockItem&)> open = m_inputs.openItem;
    if (!open) open = [platform](const DockItem& item) { launchPinnedApp(*platform, item); };
    in.onTap = [platform, state, open] { state.activateOrLaunch(*platform, open); };
    return in;
}

void AppStateIconView::watchFacade() {
    paneforge::Paneforge* pf = facade();
    if (pf != m_watchedFacade.data()) {
        if (m_watchedFacade) QObject::disconnect(m_watchedFacade.data(), nullptr, &m_connections, nullptr);
        m_watchedFacade = pf;
        if (pf)
            for (auto signal : {&paneforge::Paneforge::frontmostApplicationChanged,
                                &paneforge::Paneforge::launchingApplicationsChanged})
                QObject::connect(pf, signal, &m_connections, [this] { refreshIcon(); });
    }
    paneforge::AppWindowState* windows =
        pf && m_inputs.state.runningApp ? pf->appStateForApplication(*m_inputs.state.runningApp) : nullptr;
    if (windows != m_watchedWindows.data()) {
        if (m_watchedWindows) QObject::disconnect(m_watchedWindows.data(), nullptr, &m_connections, nullptr);
        m_watchedWindows = windows;
        if (windows)
            QObject::connect(windows, &paneforge::AppWindowState::windowVersionChanged, &m_connections,
                             [this] { refreshIcon(); });
    }
}

void AppStateIconView::refreshIcon() {
    // The cell keeps its size until the bar lays it out again; only what the icon shows changes here.
    m_icon->setInputs(iconInputs());
    update();
}

void AppStateIconView::syncActionsPanel(const DockIcon::Inputs& icon) {
    // Made again only when what the panel shows changes, so that a rebuild leaves an opening panel alone.
    const DockAppState& state = m_inputs.state;
    const QString key = icon.id + u'|' + state.id + u'|' + QString::number(state.pid.value_or(0)) + u'|' +
                        QString::number(state.runningApp ? state.runningApp->pid : 0) + u'|' + m_inputs.profileId +
                        u'|' + QString::number(int(m_inputs.dockPosition)) + u'|' +
                        (m_inputs.panelScreen ? m_inputs.panelScreen->uuid : QString()) + u'|' +
                        QString::number(quintptr(m_inputs.expansionController)) + u'|' +
                        QString::number(quintptr(m_inputs.magnificationCoordinator)) + u'|' +
                        QString::number(quintptr(m_inputs.environment.frameRegistry)) + u'|' +
                        QString::number(quintptr(m_inputs.environment.panels)) + u'|' +
                        QString::number(quintptr(m_inputs.quaylineService)) + u'|' +
                        QString::number(quintptr(m_inputs.dockSelectionState));
    if (m_rightClick->panel() && key == m_rightClickKey && m_inputs.dockConfig == m_rightClickConfig) return;
    m_rightClickKey = key;
    m_rightClickConfig = m_inputs.dockConfig;
    const DockSettings fallback;
    const DockSettings& settings = m_inputs.settings ? *m_inputs.settings : fallback;
    AppIconActionsPanelModifier::Inputs panel;
    panel.state = state;
    panel.dockConfig = m_inputs.dockConfig;
    panel.keyboardInputRouter = m_inputs.keyboardInputRouter;
    panel.quaylineService = m_inputs.quaylineService;
    panel.profileId = m_inputs.profileId;
    panel.selectionState = m_inputs.dockSelectionState;
    panel.presentation = AppIconActionsPanelPresentation::anchored(
        {icon.id, m_inputs.dockPosition, m_inputs.expansionController, m_inputs.magnificationCoordinator,
         settings.keepMagnificationWithPanels});
    m_rightClick->setPanel(std::make_unique<AppIconActionsPanelModifier>(
        std::move(panel), m_inputs.environment.frameRegistry, m_inputs.panelScreen, m_inputs.environment.panels));
}

void AppStateIconView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.idScope + m_inputs.state.id);
    watchFacade();
    DockIcon::Inputs in = iconInputs();
    syncActionsPanel(in);
    showIcon(*m_icon, std::move(in), m_inputs.environment);
}

} // namespace quayline
