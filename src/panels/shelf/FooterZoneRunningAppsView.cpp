/*
 * Shows the tracked running apps as a strip of icon cells that is kept current while the page is
 * visible. showEvent() starts an observer and calls reloadApps(), which sorts and filters the apps
 * into m_apps; render() then turns that list into cells and hands them to the strip. A settings
 * change goes through readSettings() and either reloads the list or just renders it again. Cells
 * are kept by app id in m_cells, so an app that stays keeps its widget.
 */
#include "panels/shelf/FooterZoneRunningAppsView.h"

#include "core/AppRuntimeIdentity.h"
#include "core/RunningAppSorting.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/bar/TrackedAppsObserver.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/cells/HostedContentAppear.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QCoreApplication>
#include <QEnterEvent>

#include <algorithm>

namespace quayline {

namespace {

QString noRunningAppsMessage() {
    //: Running apps footer page empty state hint
    return QCoreApplication::translate("FooterZoneRunningAppsView", "No running apps");
}

} // namespace

// One app's cell, framed to the icon size and centred; it enters with a fade from 0.92 of its size and publishes
// its app in the page's hover status.
class FooterZoneRunningAppsView::Cell final : public DockNodeCanvas {
public:
    static constexpr double enterScale = 0.92;

    Cell(platform::Platform& platform, AppStateIconView::Inputs inputs, DockHoverStatusState* hoverState)
        : m_hoverState(hoverState) {
        // Read before the inputs are moved into the view below; the same holds in setInputs().
        const double size = inputs.iconSize;
        auto view = std::make_unique<AppStateIconView>(platform, std::move(inputs));
        // The plain pointer is taken before ownership passes to the appear node, which hangs in
        // this canvas's own tree.
        m_view = view.get();
        m_appear = &root().emplaceChild<HostedContentAppear>(platform, std::move(view), enterScale);
        // The order matters: place() centres within the root's frame, so the size is set first,
        // and the entrance starts once the view has its place.
        setContentSize(QSizeF(size, size));
        place();
        m_appear->appear();
    }

    AppStateIconView& view() const { return *m_view; }
    // Does not call appear() again, so an app whose state changes is updated without a second
    // fade.
    void setInputs(AppStateIconView::Inputs inputs) {
        const double size = inputs.iconSize;
        m_view->setInputs(std::move(inputs));
        setContentSize(QSizeF(size, size));
        place();
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        DockNodeCanvas::enterEvent(event);
        if (m_hoverState) m_hoverState->show(m_view->inputs().state.id, m_view->inputs().state.name);
    }
    void leaveEvent(QEvent* event) override {
        DockNodeCanvas::leaveEvent(event);
        // After the status's own delay, so that moving to a neighbour does not flicker the label.
        if (m_hoverState) m_hoverState->clear(m_view->inputs().state.id, false);
    }

private:
    // A view larger than the box gets a negative offset and overhangs evenly: 60 points in a box
    // of 48 start at -6.
    void place() {
        const QSizeF cell = m_view->frame().size();
        const QSizeF box = root().frame().size();
        m_appear->place(QRectF(QPointF((box.width() - cell.width()) / 2, (box.height() - cell.height()) / 2), cell));
    }

    AppStateIconView* m_view = nullptr;
    HostedContentAppear* m_appear = nullptr;
    // A guarded pointer, because the cell does not own the status; the hover handlers test it
    // before use.
    QPointer<DockHoverStatusState> m_hoverState;
};

// The base class is initialised first and reads from the parameter, which is moved into m_inputs
// afterwards.
FooterZoneRunningAppsView::FooterZoneRunningAppsView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : FooterZoneStripPage({inputs.pageSymbol, noRunningAppsMessage(), inputs.iconSize, inputs.dockPosition},
                          inputs.hoverState, parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    // Has to precede render(), which passes m_cellSettings on to the cells.
    readSettings();
    // A change of one of these keys runs settingsChanged(). Other values that DockSettings::load()
    // brings in are taken over whenever readSettings() next runs.
    m_settingsChanges =
        SettingsStore::changes({&SettingsKeys::hiddenRunningApps(), &SettingsKeys::runningAppSortOrder(),
                                &SettingsKeys::footerRunningAppsAlignment(), &SettingsKeys::hidePinnedAppsInOpenApps(),
                                &SettingsKeys::enableWindowPreviews(), &SettingsKeys::dockPreviewHideOnIconClick(),
                                &SettingsKeys::longPressDelay(), &SettingsKeys::hoverActivateDelay()},
                               false);
    connect(m_settingsChanges.get(), &SettingsChanges::changed, this, &FooterZoneRunningAppsView::settingsChanged);
    // m_apps is still empty here, so the strip starts without cells; showEvent() loads the apps.
    render();
}

FooterZoneRunningAppsView::~FooterZoneRunningAppsView() {
    // The observer's callback calls reloadApps() on this object, so it goes before the members
    // that method uses. Clearing m_cells drops plain pointers and deletes no widget.
    m_observer.reset();
    m_cells.clear();
}

paneforge::Paneforge* FooterZoneRunningAppsView::facade() const {
    // The facade from the inputs wins over the shared one. The result can be null, which the
    // callers test.
    return m_inputs.paneforge ? m_inputs.paneforge : paneforge::Paneforge::shared();
}

void FooterZoneRunningAppsView::readSettings() {
    m_hiddenRunningApps = SettingsStore::read(SettingsKeys::hiddenRunningApps());
    m_sortOrder = SettingsStore::read(SettingsKeys::runningAppSortOrder());
    m_alignment = SettingsStore::read(SettingsKeys::footerRunningAppsAlignment());
    m_hidePinnedApps = SettingsStore::read(SettingsKeys::hidePinnedAppsInOpenApps());

    // The cells do what an app icon does on the dock, without magnification, bounce, haptics or gestures.
    DockSettings settings = DockSettings::load();
    // The loaded dock settings are overridden in three groups: values from the page's inputs,
    // values read from the store, and fixed values for this page. An override has to come after
    // load(), which would otherwise supply the dock's own value.
    settings.indicatorStyle = m_inputs.indicatorStyle;
    settings.enhancedRunningIndicators = m_inputs.enhancedRunningIndicators;
    settings.showSingleWindowDot = m_inputs.showSingleWindowDot;
    settings.focusedAppHandleBar = m_inputs.focusedAppHandleBar;
    settings.iconInsetPadding = m_inputs.iconInsetPadding;
    settings.keepMagnificationWithPanels = m_inputs.keepMagnificationWithPanels;
    settings.enableWindowPreviews = SettingsStore::read(SettingsKeys::enableWindowPreviews());
    settings.dockPreviewHideOnIconClick = SettingsStore::read(SettingsKeys::dockPreviewHideOnIconClick());
    settings.hoverActivateDelay = SettingsStore::read(SettingsKeys::hoverActivateDelay());
    settings.longPressDelay = SettingsStore::read(SettingsKeys::longPressDelay());
    settings.ungroupedWindowTitleLabels = false;
    settings.hoverToActivate = false;
    settings.instantHoverWhenPanelOpen = false;
    settings.enableMagnification = false;
    settings.magnificationScale = 1.0;
    settings.dimMinimizedIcons = true;
    settings.minimizedIconDimOpacity = 0.6;
    settings.enableNotificationBadges = true;
    settings.dockClickAction = DockClickAction::minimize;
    settings.singleWindowFallback = SingleWindowFallback::doNothing;
    settings.middleClickAction = IconGestureAction::none;
    settings.enableHoverHaptic = false;
    settings.enableBounceAnimation = false;
    settings.enableIconGestures = false;
    // Without backgrounds the cards stay in place but are fully transparent.
    settings.cardBackgroundOpacity = m_inputs.showBackgrounds ? m_inputs.cardBackgroundOpacity : 0;
    // Equal settings keep the existing object, so the cells go on sharing the same pointer. A
    // difference makes a new object and leaves the old one unaltered for whoever still holds it.
    if (!m_cellSettings || *m_cellSettings != settings)
        m_cellSettings = std::make_shared<const DockSettings>(std::move(settings));
}

void FooterZoneRunningAppsView::settingsChanged() {
    // Copies, because readSettings() overwrites both members and the comparison below needs the
    // former values.
    const RunningAppSortOrder order = m_sortOrder;
    const std::set<QString> hidden = m_hiddenRunningApps;
    readSettings();
    // A new order, or a newly hidden app, shows at once; the other settings only redraw the cells.
    if (isVisible() && (order != m_sortOrder || hidden != m_hiddenRunningApps))
        reloadApps();
    else
        render();
}

void FooterZoneRunningAppsView::reloadApps() {
    paneforge::Paneforge* pf = facade();
    // Without a facade the list is empty and the loop body does not run, which is why `pf` can be
    // used there without a test.
    const QList<platform::RunningApp> tracked = pf ? pf->trackedApplications() : QList<platform::RunningApp>();
    std::vector<DockAppState> apps;
    for (const platform::RunningApp& app : RunningAppSorting::sorted(m_platform, tracked, m_sortOrder)) {
        // The hidden set is matched by bundle identifier, or by display name for an app that has
        // none.
        const QString key =
            app.bundleIdentifier.isEmpty() ? AppRuntimeIdentity::displayName(m_platform, app) : app.bundleIdentifier;
        if (m_hiddenRunningApps.count(key)) continue;
        if (!m_inputs.showWindowlessRunningApps) {
            const paneforge::AppWindowState* state = pf->appStateForApplication(app);
            // An app for which the facade has no window state counts as windowless and is left out
            // too.
            if (!state || !state->hasWindows()) continue;
        }
        DockAppState state =
            DockAppState::fromRunningApp(m_platform, app, m_inputs.iconMetrics.customIconScales, m_inputs.tintIconCards,
                                         m_inputs.iconMetrics.iconInsetPadding, m_inputs.iconMetrics.dockIconSize);
        if (state.bundleIdentifier.isEmpty()) continue;
        apps.push_back(std::move(state));
    }
    // The comparison includes the order, so a mere re-sort counts as a change. An equal list ends
    // here, without a render and without the signal.
    if (apps == m_apps) return;
    m_apps = std::move(apps);
    render();
    // Emitted after render(), so that a receiver calling cell() finds the new cells. The signal
    // follows m_apps, including apps that visibleApps() filters out.
    Q_EMIT appsChanged();
}

// Pinned apps are filtered at render time and stay in m_apps, so switching the option needs no new
// query of the tracked apps. The match is by `key`, while the cells are stored by `id`.
std::vector<DockAppState> FooterZoneRunningAppsView::visibleApps() const {
    if (!m_hidePinnedApps) return m_apps;
    const QSet<QString> pinned = DockConfiguration::allAppKeys(m_inputs.dockConfig.pinnedItems);
    if (pinned.isEmpty()) return m_apps;
    std::vector<DockAppState> visible;
    std::copy_if(m_apps.begin(), m_apps.end(), std::back_inserter(visible),
                 [&](const DockAppState& app) { return !pinned.contains(app.key); });
    return visible;
}

AppStateIconView* FooterZoneRunningAppsView::cell(const QString& appID) const {
    // An unknown id gives a null pointer, as does an app whose cell is filtered out.
    Cell* cell = m_cells.value(appID);
    return cell ? &cell->view() : nullptr;
}

QWidget* FooterZoneRunningAppsView::cellFrame(const QString& appID) const {
    return m_cells.value(appID);
}

// Builds a fresh map and item list in the order of the visible apps. The cell of an app that has
// gone appears in neither; this method does not delete it itself.
void FooterZoneRunningAppsView::render() {
    const std::vector<DockAppState> visible = visibleApps();
    QHash<QString, Cell*> cells;
    std::vector<QWidget*> items;
    for (const DockAppState& state : visible) {
        AppStateIconView::Inputs in;
        in.state = state;
        in.iconSize = m_inputs.iconSize;
        in.adornmentTextSize = m_inputs.adornmentTextSize;
        in.cardRadius = m_inputs.cardRadius;
        in.keyboardIndex = -1;
        in.pinnedIndex = std::nullopt;
        in.navController = m_inputs.navController;
        in.quaylineService = m_inputs.quaylineService;
        in.expansionController = m_inputs.expansionController;
        in.dockConfig = m_inputs.dockConfig;
        in.dockPosition = m_inputs.dockPosition;
        in.hoverToActivate = false;
        in.showWindowTitleLabels = false;
        // The cells get no magnification coordinator, scroll router or dock selection, so they
        // take no part in those functions of the icon row.
        in.magnificationCoordinator = nullptr;
        in.magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        in.scrollRouter = nullptr;
        in.dockSelectionState = nullptr;
        in.idScope = QString::fromLatin1(idScope);
        in.settings = m_cellSettings;
        in.environment = m_inputs.environment;
        in.panelScreen = m_inputs.panelScreen;
        in.paneforge = m_inputs.paneforge;
        // A known app gets new inputs in its present widget; a new one gets a cell that fades in
        // from its constructor. The new cell has no parent yet and is passed on through `items`.
        Cell* cell = m_cells.value(state.id);
        if (cell)
            cell->setInputs(std::move(in));
        else
            cell = new Cell(m_platform, std::move(in), m_inputs.hoverState);
        cells.insert(state.id, cell);
        items.push_back(cell);
    }
    // Replaced before showItems(), so that lookups by id already match the items being shown.
    m_cells = std::move(cells);
    showItems(stripConfiguration(m_inputs.dockPosition, m_inputs.iconSize, 2, m_inputs.showBackgrounds, m_alignment),
              std::move(items));
}

void FooterZoneRunningAppsView::showEvent(QShowEvent* event) {
    FooterZoneStripPage::showEvent(event);
    // The observer is in place before the reload, so later changes are reported. The reload itself
    // catches up with whatever changed while the page was hidden.
    if (paneforge::Paneforge* pf = facade(); pf && !m_observer)
        m_observer = std::make_unique<TrackedAppsObserver>(m_platform.scheduler(), *pf, [this] { reloadApps(); });
    reloadApps();
}

void FooterZoneRunningAppsView::hideEvent(QHideEvent* event) {
    FooterZoneStripPage::hideEvent(event);
    // Ends the reloads while hidden. m_apps and the cells remain, so showing the page again with
    // the same apps keeps the widgets and plays no entrance.
    m_observer.reset();
}

} // namespace quayline
