/*
 * Builds the popup panel of one dock app as a column of sections and carries out what its rows ask
 * for. The constructor gathers its sources (menu commands, window state, the mirrored Dock menu),
 * then rebuild() creates the whole widget tree from them. Later signals from those sources lead
 * back to rebuild(), which throws the old tree away and records what it showed, so that
 * refreshIfChanged() can skip updates that alter nothing visible. Row handlers act on the app
 * through the platform workspace or the shared gesture actions and dismiss the panel, while
 * handleKey() feeds key events to the preview and menu shortcuts. Handlers that work on the app
 * expect a running app in the inputs, which holds because their rows are built only in that case.
 */
#include "panels/action/AppActionsPanel.h"

#include "dock/bar/PanelKeyboardCommandPipeline.h"
#include "dock/cells/ChildPanelRow.h"
#include "dock/cells/NativeDockMenuAlternateRow.h"
#include "dock/cells/NativeDockMenuSections.h"
#include "dock/cells/PaneforgeGestureServices.h"
#include "kit/DangerCapsuleButton.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSection.h"
#include "model/IconGestureActions.h"
#include "model/WindowAction.h"
#include "model/WindowPreviewKeyboardConfig.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/AppPinActionsSection.h"
#include "panels/action/CommandRowStyle.h"
#include "panels/action/MenuBarBrowserPanel.h"
#include "panels/action/MenuCommandListSection.h"
#include "panels/action/MenuCommandsModel.h"
#include "panels/action/PerWindowList.h"
#include "panels/previews/AppMoveToDesktopRow.h"
#include "panels/previews/LiveWindowPreviewReader.h"
#include "platform/KeyTap.h"
#include "platform/Platform.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/NativeDockMenuReader.h"
#include "services/window/QuaylineService.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <chrono>

namespace quayline {

namespace {

// The result has no parent yet. The rows become its children through the layout, so whoever takes
// the column owns them too, and deleting the panel body deletes them all.
QWidget* column(const QList<QWidget*>& rows) {
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (QWidget* row : rows)
        stack->addWidget(row);
    return content;
}

} // namespace

// The order of the steps matters. The layout must exist before anything that can lead to
// rebuild(), because rebuild() adds the body to it. The mirrored menu starts before the first
// rebuild so that a cached layout is already in the first rows. Keys are registered after the rows
// exist. The gesture actions are held by a shared pointer because relaunch() needs them after the
// panel has closed.
AppActionsPanel::AppActionsPanel(platform::Platform& platform, AppActionsPanelSource source, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(source))
    , m_gestures(std::make_shared<IconGestureActions>(
          platform, paneforgeGestureServices(platform, [] { return paneforge::Paneforge::shared(); }))) {
    // Later changes arrive as flagsChanged events in handleKey(). An Option key that was already
    // down when the panel opened sends no such event, so its state is read here once.
    m_optionKey.setHeld(platform.keyTap().currentModifierFlags() & platform::KeyTapModifier::option);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (MenuBarService* menus = MenuBarService::shared()) {
        m_commands = std::make_unique<MenuCommandsModel>(*menus);
        // Connected before load() so that no result is missed. The intercepted keys are published
        // on every change because they derive from the command snapshot, while the rows are
        // rebuilt only when the set of pinned titles differs from the one last shown.
        connect(m_commands.get(), &MenuCommandsModel::resolvedCommandsChanged, this, [this] {
            publishInterceptedKeys();
            // The mirrored Dock menu leaves out the items the pinned commands offer.
            if (m_commands->pinnedTitles() != m_shownPinnedTitles) rebuild();
        });
    }
    // Stays null for an app that is not running or without the shared facade. The panel then gets
    // no window updates, and currentWindowFlags() reports false for all three flags, which leaves
    // out the rows that need windows.
    m_windowState = windowState();
    if (m_windowState)
        connect(m_windowState, &paneforge::AppWindowState::windowVersionChanged, this, [this] { refreshIfChanged(); });
    if (m_commands && m_inputs.state.pid && m_inputs.state.runningApp)
        m_commands->load(*m_inputs.state.pid, *m_inputs.state.runningApp);
    startNativeDockMenu();
    rebuild();
    registerKeys();
    if (m_inputs.state.runningApp) lookUpDockTile();
}

// The key handler captures a bare pointer to the panel, so its registration has to end here. The
// intercepted keys are stored under the panel's address and are withdrawn from the router they
// were published to. The key-hover box is shared with the window list and may have other holders,
// so its value is cleared and not just released.
AppActionsPanel::~AppActionsPanel() {
    m_nativeDockMenu.cancelRefresh();
    if (m_commands) m_commands->cancelLoadTask();
    if (m_keyRegistration) m_keyRegistration->cancel();
    m_keyRegistration.reset();
    if (m_interceptingRouter) m_interceptingRouter->setInterceptedKeys(this, {});
    m_hoveredWindowId.reset();
    m_keyHoveredWindowId->value.reset();
}

// The registered factory keeps a reference to the platform and the bare media service pointer, so
// both must outlive the registration. The source arrives const and is copied, so the fallback
// service goes into the copy only when the source has none.
void AppActionsPanel::registerWith(PanelCoordinator& host, platform::Platform& platform,
                                   MediaServiceProtocol* mediaService) {
    host.registerContentFor<AppActionsPanelSource>(QString::fromLatin1(AppActionsPanelSource::panelKind),
                                                   [&platform, mediaService](const AppActionsPanelSource& source) {
                                                       AppActionsPanelSource shown = source;
                                                       if (!shown.mediaService) shown.mediaService = mediaService;
                                                       return new AppActionsPanel(platform, std::move(shown));
                                                   });
}

// Looks the state up by process identifier when there is one and by the application record
// otherwise. Null means that the app is not running or that there is no shared facade.
paneforge::AppWindowState* AppActionsPanel::windowState() const {
    const std::optional<platform::RunningApp>& running = m_inputs.state.runningApp;
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    if (!running || !facade) return nullptr;
    if (m_inputs.state.pid) return facade->appState(*m_inputs.state.pid);
    return facade->appStateForApplication(*running);
}

AppActionsPanel::WindowFlags AppActionsPanel::currentWindowFlags() const {
    // The state is held by a guarded pointer that turns null when the object is destroyed, so this
    // also covers a state that vanished while the panel was open. The values below follow the
    // field order of WindowFlags.
    if (!m_windowState) return {};
    return {m_windowState->hasWindows(), m_windowState->allWindowsMinimized(), m_windowState->allWindowsOwnerHidden()};
}

bool AppActionsPanel::showsOptionsRow() const {
    return m_inputs.state.runningApp && m_inputs.spacingMetrics.isNativeMenu;
}

// Compares a fresh reading with what the last rebuild recorded. With windows 7 and 9 titled
// "Draft" and "Notes", renaming the first to "Final" leaves flags and identifiers equal but
// changes the titles, so the panel is rebuilt. An update that leaves all three equal returns early
// and keeps the existing rows.
void AppActionsPanel::refreshIfChanged() {
    const QList<WindowPreview> previews =
        LiveWindowPreviewReader{m_inputs.quaylineService, m_inputs.state.runningApp, m_inputs.state.windowID}.read();
    QStringList titles;
    for (const WindowPreview& preview : previews)
        titles.append(PerWindowList::rowTitle(preview));
    // Rebuilding gives the rows new identities, so only a change the panel shows is worth it.
    if (currentWindowFlags() == m_shownFlags && windowIdsOf(previews) == m_shownWindowIds &&
        titles == m_shownWindowTitles)
        return;
    rebuild();
}

// Replaces the whole body. Deleting it destroys every row, so each pointer and list that refers to
// a row is cleared before new ones are made. A new member that points into the body has to be
// reset here as well, or its getter would return a dangling pointer when the next build leaves
// that part out.
void AppActionsPanel::rebuild() {
    delete m_body;
    m_rows.clear();
    m_appActionRows.clear();
    m_appActionTitles.clear();
    m_quitRows.clear();
    m_moveToDesktopRow = nullptr;
    m_optionsRow = nullptr;
    m_pinActions = nullptr;
    m_windowList = nullptr;
    m_forceButton = nullptr;
    m_menuCommandsSlot = nullptr;
    m_commandList = nullptr;
    m_browseCommandsRow = nullptr;
    // Recorded at build time because the handler of resolvedCommandsChanged compares against it.
    // Without the command model the set is empty.
    m_shownPinnedTitles = m_commands ? m_commands->pinnedTitles() : QSet<QString>{};

    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    // Two sets of metrics are in use from here on: the sections and the body take the source's
    // own, and the rows take this copy with the spacing from the settings.
    PanelSpacingMetrics rowMetrics = metrics;
    rowMetrics.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    // In the menu style only the rows that open a submenu keep their symbol: the others keep its column empty, so
    // that every title starts at the same place.
    rowMetrics.reservesIconColumn = metrics.isNativeMenu;
    QList<QWidget*> blocks;
    blocks.append(new NativeDockMenuSections(rowMetrics, &m_nativeDockMenu, m_shownPinnedTitles, &m_optionKey,
                                             m_inputs.browserChildPanelDepth,
                                             [this](const NativeDockMenuItem& item) { performNativeItem(item); }));
    if (!showsOptionsRow()) {
        // makePinActions() returns a plain QWidget because the Options child uses it too, but the
        // object it creates is an AppPinActionsSection, so the cast holds. Only the section placed
        // directly in this body is remembered; the one made for the Options child is not, and
        // m_pinActions stays null then.
        auto* pinActions = static_cast<AppPinActionsSection*>(makePinActions());
        m_pinActions = pinActions;
        blocks.append(pinActions);
    }
    if (!m_inputs.extraActions.empty()) {
        QList<QWidget*> rows;
        for (const AppIconContextAction& action : m_inputs.extraActions) {
            DrawerActionRow::Options options;
            options.isDestructive = action.isDestructive;
            // An empty icon name becomes no icon at all. The handler holds copies of the action's
            // callback and the dismiss callback, either of which may be empty, and does not refer
            // to the panel.
            auto* row = new DrawerActionRow(
                action.title, action.iconName.isEmpty() ? std::nullopt : std::optional<QString>(action.iconName),
                rowMetrics,
                [perform = action.perform, dismiss = m_inputs.onDismiss] {
                    if (perform) perform();
                    if (dismiss) dismiss();
                },
                options);
            m_rows.push_back(row);
            rows.append(row);
        }
        blocks.append(new PanelSection(metrics, std::nullopt, false, false, std::nullopt, nullptr, column(rows)));
    }
    // Read once and used both to build the rows and as the state refreshIfChanged() compares with,
    // so the two agree. The identifiers and titles are refilled by makeWindowsSection() and stay
    // empty for an app that is not running.
    m_shownFlags = currentWindowFlags();
    m_shownWindowIds.clear();
    m_shownWindowTitles.clear();
    if (m_inputs.state.runningApp) {
        blocks.append(makeAppActionsSection(m_shownFlags, rowMetrics));
        if (m_inputs.state.pid) blocks.append(makeMenuCommands(rowMetrics));
        if (QWidget* windows = makeWindowsSection(rowMetrics)) blocks.append(windows);
        blocks.append(makeQuitSection(rowMetrics));
    }
    m_body = new PanelLayout(metrics, 240, 360, blocks);
    layout()->addWidget(m_body);
}

QWidget* AppActionsPanel::makePinActions() {
    return new AppPinActionsSection(m_platform,
                                    {.spacingMetrics = m_inputs.spacingMetrics,
                                     .state = m_inputs.state,
                                     .dockConfig = m_inputs.dockConfig,
                                     .mediaService = m_inputs.mediaService,
                                     .profileId = m_inputs.profileId,
                                     .nativeDockMenu = &m_nativeDockMenu,
                                     .childPanelDepth = m_inputs.browserChildPanelDepth,
                                     // The Options child may outlive a rebuild of this panel's rows.
                                     .perform =
                                         [self = QPointer<AppActionsPanel>(this)](const NativeDockMenuItem& item) {
                                             if (self) self->performNativeItem(item);
                                         },
                                     .onDismiss = m_inputs.onDismiss,
                                     .runAlert = {}});
}

// Until lookUpDockTile() has answered, a non-empty bundle identifier counts as a sign that the app
// has a Dock tile. After that the stored answer decides, also when it is false.
bool AppActionsPanel::showsExposeRow() const {
    if (m_foundDockTile) return *m_foundDockTile;
    return !m_inputs.state.bundleIdentifier.isEmpty();
}

QWidget* AppActionsPanel::makeAppActionsSection(const WindowFlags& flags, const PanelSpacingMetrics& rowMetrics) {
    QList<QWidget*> rows;
    // Records title, row and handler together, so that a row made here appears in
    // appActionTitles() and can be found by actionRow(). The Options and desktop rows are of other
    // types and add only their titles, which means actionRow() returns null for them.
    const auto actionRow = [&](QString title, const char* symbol, void (AppActionsPanel::*action)()) {
        m_appActionTitles.append(title);
        auto* row = new DrawerActionRow(std::move(title), QString::fromLatin1(symbol), rowMetrics,
                                        [this, action] { (this->*action)(); }, {});
        m_appActionRows.push_back(row);
        return row;
    };
    const NativeDockMenuLayout& mirrored = m_nativeDockMenu.layout();
    if (showsOptionsRow()) {
        const PanelSpacingMetrics metrics = m_inputs.spacingMetrics;
        m_optionsRow = new ChildPanelRow(
            rowMetrics, QStringLiteral("gearshape"), tr("Options"), m_inputs.browserChildPanelDepth, false,
            [this, metrics]() -> QWidget* { return new PanelLayout(metrics, 220, 360, {makePinActions()}); });
        rows.append(m_optionsRow);
        m_appActionTitles.append(m_optionsRow->title());
    }
    // Both titles share one handler, which asks for the hidden state again when it runs. The title
    // reflects the moment of the build. The row is not added to the column itself but handed to
    // the alternate row, together with the mirrored Hide Others item and the Option key state.
    DrawerActionRow* hide = flags.allOwnerHidden ? actionRow(tr("Unhide"), "eye", &AppActionsPanel::hideOrUnhide)
                                                 : actionRow(tr("Hide"), "eye.slash", &AppActionsPanel::hideOrUnhide);
    rows.append(new NativeDockMenuAlternateRow(
        rowMetrics, mirrored.hideOthers, QStringLiteral("eye.slash"), m_optionKey,
        [this](const NativeDockMenuItem& item) { performNativeItem(item); }, hide));
    if (flags.hasWindows) {
        rows.append(flags.allMinimized
                        ? actionRow(tr("Restore All"), "arrow.up.to.line", &AppActionsPanel::minimizeOrRestoreAll)
                        : actionRow(tr("Minimize All"), "arrow.down.to.line", &AppActionsPanel::minimizeOrRestoreAll));
        rows.append(
            actionRow(tr("Bring All Windows Here"), "macwindow.on.rectangle", &AppActionsPanel::bringAllWindowsHere));
    }
    // The row is added in every case, but its title is listed only when it has a child panel row
    // to show.
    m_moveToDesktopRow = new AppMoveToDesktopRow(
        m_platform, {.spacingMetrics = rowMetrics,
                     .runningApp = m_inputs.state.runningApp,
                     .canMoveWindows = flags.hasWindows,
                     .assignTo = mirrored.assignTo,
                     .childPanelDepth = m_inputs.browserChildPanelDepth,
                     .perform = [this](const NativeDockMenuItem& item) { performNativeItem(item); },
                     .onDismiss = m_inputs.onDismiss,
                     .desktops = DesktopSpace::loadAll(m_platform)});
    rows.append(m_moveToDesktopRow);
    if (m_moveToDesktopRow->childPanelRow()) m_appActionTitles.append(m_moveToDesktopRow->rowTitle());
    if (flags.hasWindows && showsExposeRow())
        rows.append(actionRow(tr("Show Exposé"), "rectangle.3.group", &AppActionsPanel::showExpose));
    if (flags.hasWindows)
        rows.append(actionRow(tr("Close All Windows"), "xmark.rectangle", &AppActionsPanel::closeAllWindows));
    return new PanelSection(m_inputs.spacingMetrics, std::nullopt, false, false, std::nullopt, nullptr, column(rows));
}

QWidget* AppActionsPanel::makeMenuCommands(const PanelSpacingMetrics& rowMetrics) {
    m_menuCommandsSlot = new QWidget;
    m_menuCommandsSlot->setObjectName(QStringLiteral("menuCommands"));
    auto* stack = new QVBoxLayout(m_menuCommandsSlot);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(m_inputs.spacingMetrics.spacing));
    // Without the menu-bar service the slot still exists, hidden and empty, so menuCommandsSlot()
    // is non-null for each running app with a process identifier.
    if (!m_commands) {
        m_menuCommandsSlot->hide();
        return m_menuCommandsSlot;
    }
    const CommandRowStyle style = CommandRowStyle::current();
    m_commandList = new MenuCommandListSection(m_inputs.spacingMetrics, *m_commands,
                                               NativeDockMenuLayout::actionTitles(m_nativeDockMenu.layout()), style,
                                               m_inputs.onDismiss);
    stack->addWidget(m_commandList);
    const int depth = m_inputs.browserChildPanelDepth;
    // The child's factory runs later, when the row opens it, so it captures copies and guarded
    // pointers instead of the panel. If the command model is gone by then it returns null and
    // makes no browser.
    m_browseCommandsRow = new ChildPanelRow(
        rowMetrics, QStringLiteral("text.page.badge.magnifyingglass"), tr("Browse Commands"), depth, true,
        [commands = QPointer<MenuCommandsModel>(m_commands.get()), metrics = m_inputs.spacingMetrics,
         router = QPointer<KeyboardInputRouter>(m_inputs.keyboardInputRouter), depth, style,
         onDismiss = m_inputs.onDismiss]() -> QWidget* {
            if (!commands) return nullptr;
            return new MenuBarBrowserPanel({.spacingMetrics = metrics,
                                            .commands = commands,
                                            .keyboardInputRouter = router,
                                            .childPanelDepth = depth,
                                            .onDismiss = onDismiss,
                                            .rowStyle = style,
                                            .dismissChildPanels = {}});
        });
    stack->addWidget(new PanelSection(m_inputs.spacingMetrics, std::nullopt, false, false, std::nullopt, nullptr,
                                      m_browseCommandsRow));
    return m_menuCommandsSlot;
}

QWidget* AppActionsPanel::makeWindowsSection(const PanelSpacingMetrics& rowMetrics) {
    const QList<WindowPreview> previews =
        LiveWindowPreviewReader{m_inputs.quaylineService, m_inputs.state.runningApp, m_inputs.state.windowID}.read();
    // Recorded before the early return below. Even when no Windows section is shown,
    // refreshIfChanged() needs the identifiers and titles to compare with, or each window update
    // would look like a change.
    m_shownWindowIds = windowIdsOf(previews);
    for (const WindowPreview& preview : previews)
        m_shownWindowTitles.append(PerWindowList::rowTitle(preview));
    if (!PerWindowList::showsSection(previews.size(), m_inputs.state.windowID.has_value())) return nullptr;
    QPointer<QuaylineService> service = m_inputs.quaylineService;
    m_windowList = new PerWindowList(
        {.spacingMetrics = rowMetrics,
         .previews = previews,
         .previewActions = WindowAction::buttonActions(SettingsStore::read(SettingsKeys::previewEnabledActionOrder())),
         .useMonochromePreviewButtons = SettingsStore::read(SettingsKeys::previewMonochromeButtons()),
         .previewButtonSize = SettingsStore::read(SettingsKeys::previewButtonSize()),
         .setHoveredWindowId = [this](HoveredWindow window) { m_hoveredWindowId = window; },
         .keyHoveredWindowId = m_keyHoveredWindowId,
         .performPreviewAction =
             [service](PreviewAction action, qint64 windowId) {
                 if (service) service->performPreviewAction(action, windowId);
             },
         .onDismiss = m_inputs.onDismiss});
    //: Header of the app panel's list of windows
    return new PanelSection(m_inputs.spacingMetrics, tr("Windows"), false, false, std::nullopt, nullptr, m_windowList);
}

// Requires a running app. Relaunch needs a bundle path, so quitTitles() gives Relaunch and Quit
// for an app with one and only Quit for an app without. Force is a button at the end of the Quit
// row and never appears among the titles.
QWidget* AppActionsPanel::makeQuitSection(const PanelSpacingMetrics& rowMetrics) {
    QList<QWidget*> rows;
    if (!m_inputs.state.runningApp->bundlePath.isEmpty()) {
        auto* row = new DrawerActionRow(tr("Relaunch"), QStringLiteral("arrow.trianglehead.clockwise"), rowMetrics,
                                        [this] { relaunch(); }, {});
        m_quitRows.push_back(row);
        rows.append(row);
    }
    DrawerActionRow::Options options;
    m_forceButton = new DangerCapsuleButton(tr("Force"), std::nullopt, [this] { forceQuit(); });
    options.trailing = m_forceButton;
    auto* quitRow = new DrawerActionRow(
        tr("Quit"), QStringLiteral("xmark.app"), rowMetrics, [this] { quit(); }, options);
    m_quitRows.push_back(quitRow);
    rows.append(quitRow);
    return new PanelSection(m_inputs.spacingMetrics, std::nullopt, false, false, std::nullopt, nullptr, column(rows));
}

QStringList AppActionsPanel::appActionTitles() const {
    return m_appActionTitles;
}

QStringList AppActionsPanel::quitTitles() const {
    QStringList titles;
    for (DrawerActionRow* row : m_quitRows)
        titles.append(row->title());
    return titles;
}

// Searches the app actions first and the quit rows second, and returns the first match. Titles are
// compared in their translated form, so callers must pass the translated text. The rows of the
// extra actions are not searched.
DrawerActionRow* AppActionsPanel::actionRow(const QString& title) const {
    for (const auto* list : {&m_appActionRows, &m_quitRows})
        for (DrawerActionRow* row : *list)
            if (row->title() == title) return row;
    return nullptr;
}

// The callback may close the panel. Handlers therefore call this last, or first copy to locals
// whatever they still need afterwards.
void AppActionsPanel::dismiss() const {
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

void AppActionsPanel::hideOrUnhide() {
    const platform::RunningApp& app = *m_inputs.state.runningApp;
    // The app record in the inputs is a snapshot from when the panel was opened, so the hidden
    // state is asked for again by process identifier. The snapshot serves only when the workspace
    // no longer finds the process.
    const std::optional<platform::RunningApp> current = m_platform.workspace().runningApplication(app.pid);
    if (current.value_or(app).isHidden)
        m_platform.workspace().unhide(app.pid);
    else
        m_platform.workspace().hide(app.pid);
    dismiss();
}

void AppActionsPanel::minimizeOrRestoreAll() {
    m_gestures->toggleMinimizeAll(*m_inputs.state.runningApp);
    dismiss();
}

void AppActionsPanel::bringAllWindowsHere() {
    m_gestures->gatherWindowsToCurrentSpace(*m_inputs.state.runningApp);
    dismiss();
}

void AppActionsPanel::showExpose() {
    m_gestures->triggerExpose(*m_inputs.state.runningApp);
    dismiss();
}

void AppActionsPanel::closeAllWindows() {
    m_gestures->closeAllWindows(*m_inputs.state.runningApp);
    dismiss();
}

// Everything used after dismiss() is copied to locals first, since the panel and its inputs may be
// gone by then. The app is copied by value for the same reason, not bound by reference as in
// hideOrUnhide().
void AppActionsPanel::relaunch() {
    const platform::RunningApp app = *m_inputs.state.runningApp;
    std::shared_ptr<IconGestureActions> gestures = m_gestures;
    platform::Platform& platform = m_platform;
    dismiss();
    gestures->relaunch(app);
    // The wait for the app to end outlives the panel: the actions stay alive until it has opened the app again.
    platform.scheduler().scheduleAfter(std::chrono::seconds(relaunchKeepAliveSeconds), [gestures] {});
}

void AppActionsPanel::quit() {
    const pid_t pid = m_inputs.state.runningApp->pid;
    // Comes before terminate() so that the windows are restored while the process still exists.
    ActiveWindowHider::restoreWindows(m_platform, pid);
    m_platform.workspace().terminate(pid);
    dismiss();
}

// The call is queued on the application object and not on the panel, because a queued call is
// dropped when its receiver is destroyed. It captures only the process identifier and the
// platform, which must outlive the event loop's next turn.
void AppActionsPanel::forceQuit() {
    const pid_t pid = m_inputs.state.runningApp->pid;
    platform::Platform& platform = m_platform;
    dismiss();
    // After the panel has gone.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&platform, pid] { platform.workspace().forceTerminate(pid); },
        Qt::QueuedConnection);
}

// The press is queued on the reader, so it runs after this handler has returned. The item and
// target are captured by value because the row that supplied the item may be deleted before then.
// Without a source set by startNativeDockMenu() nothing is pressed and the panel is only
// dismissed.
void AppActionsPanel::performNativeItem(const NativeDockMenuItem& item) {
    NativeDockMenuReader* reader = m_nativeDockMenu.reader();
    if (reader && m_nativeDockMenu.target()) {
        QPointer<NativeDockMenuReader> guard(reader);
        const NativeDockMenuTarget target = *m_nativeDockMenu.target();
        QPointer<AppActionsPanel> self(this);
        QMetaObject::invokeMethod(
            reader,
            [self, guard, target, item] {
                if (self && guard) self->m_nativeDockMenu.press(item, *guard, target);
            },
            Qt::QueuedConnection);
    }
    dismiss();
}

// Gives the mirrored menu its source, then shows a cached layout at once if there is one. A
// refresh follows only when the cache is not fresh and the reader is not backing off for this
// owner. If the service, mirroring or a target is lacking, the model gets no source.
void AppActionsPanel::startNativeDockMenu() {
    QuaylineService* service = m_inputs.quaylineService;
    if (!service) return;
    NativeDockMenuReader& reader = service->nativeDockMenu();
    const std::optional<NativeDockMenuTarget> target = NativeDockMenuReader::target(m_inputs.state);
    if (!reader.isMirroringAvailable() || !target) return;
    // The source comes first because performNativeItem() takes the reader and target from the
    // model. The signal is connected before the cached layout is set, so that layout is handled
    // like any later one.
    m_nativeDockMenu.setSource(&reader, target);
    // A new layout brings new mirrored rows (Hide Others, the desktops).
    connect(&m_nativeDockMenu, &NativeDockMenuModel::layoutChanged, this, [this] { rebuild(); });
    if (const std::optional<NativeDockMenuLayout> cached = reader.cachedLayout(target->owner, target->windowTitles))
        m_nativeDockMenu.setLayout(*cached);
    m_nativeDockMenu.cancelRefresh();
    if (reader.isCacheFresh(target->owner) || reader.isBackingOff(target->owner)) return;
    m_nativeDockMenu.refresh(reader, *target, m_inputs.browserChildPanelDepth, showsOptionsRow());
}

// The lookup is queued, so the constructor finishes first and the panel starts with the guess of
// showsExposeRow(). Example: an app with windows and a bundle identifier starts with the Exposé
// row; if no tile is found, false differs from the row's presence and the rebuild removes it.
// Without windows the row is absent whatever the answer, so nothing is rebuilt.
void AppActionsPanel::lookUpDockTile() {
    const QString bundleIdentifier = m_inputs.state.bundleIdentifier;
    QPointer<AppActionsPanel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, bundleIdentifier] {
            if (!self) return;
            const bool found = !bundleIdentifier.isEmpty() &&
                               !paneforge::Paneforge::nativeDockTileElements(bundleIdentifier).isEmpty();
            self->m_foundDockTile = found;
            // The Exposé row comes or goes with the answer.
            if (found != (self->actionRow(tr("Show Exposé")) != nullptr) && self->m_shownFlags.hasWindows)
                self->rebuild();
        },
        Qt::QueuedConnection);
}

// An earlier registration is cancelled first, so the panel holds at most one. The keys are
// published after registering because publishInterceptedKeys() does nothing while no live
// registration is held. Without a router the panel takes no keys.
void AppActionsPanel::registerKeys() {
    KeyboardInputRouter* router = m_inputs.keyboardInputRouter;
    if (!router) return;
    if (m_keyRegistration) m_keyRegistration->cancel();
    m_keyRegistration =
        router->registerHandler(KeyboardInputRouter::Priority::panel, true,
                                [this](const platform::KeyTapEvent& event) { return handleKey(event); });
    publishInterceptedKeys();
}

// Bound preview keys are listed without modifiers, and only while both shortcuts and previews are
// enabled. Menu chords are added once a snapshot exists, skipping those already listed: a binding
// on key code 12 gives {12, 0}, and a menu chord {12, 0} is then not added again.
QList<platform::KeyChord> AppActionsPanel::interceptedKeys() const {
    QList<platform::KeyChord> chords;
    const WindowPreviewKeyboardConfig config = WindowPreviewKeyboardConfig::current(PreviewContext::dockPreview);
    if (config.shortcutsEnabled && config.previewsEnabled)
        for (const PreviewKeyboardActionBinding& binding : config.actionBindings)
            chords.append({binding.keyCode, 0});
    if (m_commands && m_commands->snapshot())
        for (const platform::KeyChord& chord : MenuBarService::shortcutChords(*m_commands->snapshot()))
            if (!chords.contains(chord)) chords.append(chord);
    return chords;
}

// Where the taps only watch keys (x11), a key the panel takes would also reach the app in front, which would run
// the same command a second time.
void AppActionsPanel::publishInterceptedKeys() {
    KeyboardInputRouter* router = m_inputs.keyboardInputRouter;
    if (!router || !holdsKeyRegistration()) return;
    router->setInterceptedKeys(this, interceptedKeys());
    // Remembered so that the destructor can withdraw the keys from the same router; the guarded
    // pointer covers a router destroyed before the panel.
    m_interceptingRouter = router;
}

// Returns false while no snapshot has been loaded or when no command matches, which leaves the key
// untaken. A matching command is performed before the panel is dismissed, because dismissing may
// destroy the command model.
bool AppActionsPanel::handleMenuShortcut(const platform::KeyTapEvent& event) {
    if (!m_commands || !m_commands->snapshot()) return false;
    const std::optional<MenuBarService::ResolvedCommand> command =
        MenuBarService::resolveShortcut(event, *m_commands->snapshot());
    if (!command) return false;
    m_commands->perform(command->item, command->menuTitle);
    dismiss();
    return true;
}

// A modifier change updates the Option state and still goes on through the pipeline, whose result
// decides whether the event is taken. The state is set only when it differs, so changes of other
// modifiers do not touch it.
bool AppActionsPanel::handleKey(const platform::KeyTapEvent& event) {
    if (event.type == platform::KeyTapEventType::flagsChanged) {
        const bool held = event.modifierFlags & platform::KeyTapModifier::option;
        if (held != m_optionKey.isHeld()) m_optionKey.setHeld(held);
    }
    QPointer<QuaylineService> service = m_inputs.quaylineService;
    // Built anew for each event, so a changed keyboard setting applies from the next key on. The
    // hovered window is read through the box when the pipeline asks for it, and menu shortcuts are
    // passed in as a further handler.
    const PanelKeyboardCommandPipeline<quint32> pipeline{
        WindowPreviewKeyboardConfig::current(PreviewContext::dockPreview),
        [box = m_keyHoveredWindowId] { return box->value; },
        [service](PreviewAction action, const quint32& window) {
            if (service) service->performPreviewAction(action, qint64(window));
        },
        [this](const platform::KeyTapEvent& key) { return handleMenuShortcut(key); }};
    return pipeline.handle(event);
}

} // namespace quayline
