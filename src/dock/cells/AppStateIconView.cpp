/*
 * Builds what a dock icon shows from an app's state, settings and window snapshot, and turns a tap
 * on it into a launch, selection toggle, window focus or cycle, hide, minimize or restore. New
 * inputs and reader callbacks both lead to iconInputs(), which describes the whole icon afresh,
 * while m_refreshing keeps callbacks quiet during a reader sync. handleTap() depends on the order
 * of its checks: modifier, not running, stashed windows, quit instance, then windows. Toggles of
 * windows leave the cell as a copied WindowClickTask, whose ClickActionFlight must be finished on
 * each path so that later clicks are accepted.
 */
#include "dock/cells/AppStateIconView.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "core/WindowCycler.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/cells/AppActionsRightClick.h"
#include "dock/cells/AppIconActionsPanelModifier.h"
#include "dock/cells/AppIconHoverGestures.h"
#include "dock/cells/AppIconPreviewRequest.h"
#include "dock/cells/ClickActionFlight.h"
#include "dock/cells/DragToAppDimModifier.h"
#include "dock/cells/PaneforgeGestureServices.h"
#include "dock/cells/UngroupedWindowTitleChip.h"
#include "dock/icon/DockItemIcon.h"
#include "kit/NoFileManagerNotice.h"
#include "model/IconGestureActions.h"
#include "paneforge/AXUIElement.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/QuaylineService.h"
#include "settings/store/OptionEnumeration.h"

#include <QCoreApplication>

#include <algorithm>

namespace quayline {

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Formats for the log: 12 and 34 give "[12, 34]", and an empty list gives "[]".
QString pidList(const QList<pid_t>& pids) {
    QStringList texts;
    for (pid_t pid : pids)
        texts.append(QString::number(pid));
    return u'[' + texts.join(QStringLiteral(", ")) + u']';
}

void logTap(const char* message, const QString& details) {
    DebugLogger::log(QLatin1String(AppStateIconView::logTag) + u' ' + QLatin1String(message), details);
}

// A window click action, run with a copy of what it needs so that it ends even when the cell is rebuilt or
// gone meanwhile; every path ends its flight.
struct WindowClickTask {
    // A plain pointer, so the platform must outlive a queued task. The facade and the panel host
    // are QPointers instead: they turn null when their object is destroyed and are tested before
    // use.
    platform::Platform* platform = nullptr;
    QPointer<paneforge::Paneforge> facade;
    QPointer<PanelCoordinator> panels;
    // Holds the cell's panelID(), not its iconID(), because it is compared with the id of the
    // panel on display.
    QString iconID;
    QString key;
    DockClickAction clickAction = DockClickAction::cycleWindows;
    SingleWindowFallback fallback = SingleWindowFallback::doNothing;
    WindowCyclingApp cycling;
    // Shared with the cell, so finish() still has an object to report to after the cell is
    // destroyed.
    std::shared_ptr<ClickActionFlight> flights;
    ClickActionFlight::Flight flight = 0;

    // Splits the two styles of a toggle: true works on the app as a whole through hide and unhide,
    // false works window by window through minimize and restore.
    bool hides() const { return clickAction == DockClickAction::hide; }
    // Asks the workspace at the time of the call, since the front application can change between
    // the click and the end of a window refresh.
    bool isActive(const platform::RunningApp& app) const {
        const auto front = platform->workspace().frontmostApplication();
        return front && front->pid == app.pid;
    }
    // Prefers the workspace's current record; the copy taken at the click answers when the process
    // is no longer listed.
    bool isHidden(const platform::RunningApp& app) const {
        return platform->workspace().runningApplication(app.pid).value_or(app).isHidden;
    }
    void finish() const { flights->finish(flight); }
    // Falls back in steps: the shared cycler, then plain activation of the running app, then the
    // launch callback. Does not end the flight, so callers call finish() after it.
    void cycle() const {
        if (WindowCycler* cycler = WindowCycler::shared())
            cycler->cycle(cycling);
        else if (cycling.runningApp)
            platform->workspace().activate(cycling.runningApp->pid);
        else if (cycling.activateOrLaunch)
            cycling.activateOrLaunch();
    }
    void hidePanel() const {
        // The host shows panels for other icons too; one that belongs to another icon stays open.
        if (panels && panels->currentlyDisplayedID() == iconID) panels->hide(true, false);
    }
    bool isOffAllSpaces(const paneforge::CapturedWindow& window) const {
        return paneforge::WindowSpaces::isWindowOffAllSpaces(*platform, window.id);
    }

    // Toggles an app's windows: refreshes the list, then restores, brings forward or hides, in
    // that order of choice. The flight ends in whichever branch is taken.
    void multiWindow(const platform::RunningApp& app) const {
        if (!facade) return finish();
        // The callback can run after this function has returned, so it captures a copy of the task
        // rather than this.
        const WindowClickTask task = *this;
        facade->refreshWindows(app, [task, app](QList<paneforge::CapturedWindow> windows) {
            // With the hide action the app's hidden state decides. Otherwise one minimized window
            // is enough: of three windows with one minimized, the click restores that one rather
            // than minimizing the other two.
            const bool restore =
                task.hides() ? task.isHidden(app)
                             : std::any_of(windows.begin(), windows.end(), [](const auto& w) { return w.isMinimized; });
            const QString details = QStringLiteral("key=") + task.key + QStringLiteral(" action=") +
                                    OptionEnumeration<DockClickAction>::rawValue(task.clickAction);
            if (restore) {
                logTap("restoreAppWindows", details);
                return task.restoreAppWindows(app, windows);
            }
            // Nothing needs restoring but the app is behind another: the click brings it forward,
            // and only a click on the app in front goes on to hide it.
            if (!task.isActive(app)) {
                task.cycle();
                return task.finish();
            }
            logTap("hideAppWindows", details);
            // Comes before the windows go, so that the preview panel of this icon is not left open
            // over an app that is being hidden.
            task.hidePanel();
            task.hideAppWindows(app, windows);
        });
    }

    // Undoes either style of toggle. Unhiding precedes activation in the hide style; the other
    // style restores the minimized windows first and activates from the callback.
    void restoreAppWindows(const platform::RunningApp& app, const QList<paneforge::CapturedWindow>& windows) const {
        platform::Workspace& workspace = platform->workspace();
        // A facade that vanished during the refresh leaves no way to restore single windows, so
        // the app is merely activated; unhide is still reserved for the hide style.
        if (hides() || !facade) {
            if (hides()) workspace.unhide(app.pid);
            workspace.activate(app.pid);
            return finish();
        }
        // Windows already on screen are left out, so the restore touches none of them.
        QList<paneforge::CapturedWindow> minimized;
        for (const paneforge::CapturedWindow& window : windows)
            if (window.isMinimized) minimized.append(window);
        const WindowClickTask task = *this;
        // A hide or minimize given meanwhile stands: activating would bring a window back.
        facade->restoreAll(minimized, [task, app](bool withdrawn) {
            if (!withdrawn) task.platform->workspace().activate(app.pid);
            task.finish();
        });
    }

    // The counterpart of restoreAppWindows(). Hiding needs just the workspace; minimizing needs
    // the facade, and without it the flight ends with the windows as they are.
    void hideAppWindows(const platform::RunningApp& app, const QList<paneforge::CapturedWindow>& windows) const {
        if (hides() || !facade) {
            if (hides()) platform->workspace().hide(app.pid);
            return finish();
        }
        // Collects what is to be minimized: windows already minimized and windows that are on no
        // space are skipped.
        QList<paneforge::CapturedWindow> shown;
        for (const paneforge::CapturedWindow& window : windows)
            if (!window.isMinimized && !isOffAllSpaces(window)) shown.append(window);
        const WindowClickTask task = *this;
        // The flight stays open until the minimizing reports back, so a quick second click does
        // not start the opposite action halfway.
        facade->minimizeAll(shown, [task] { task.finish(); });
    }

    // Toggles the one window of an app under the cycle action, where cycling would have nothing to
    // move to. The fallback setting picks between hiding the app and minimizing the window.
    void singleWindow(const platform::RunningApp& app) const {
        if (!facade) return finish();
        const WindowClickTask task = *this;
        facade->refreshWindows(app, [task, app](QList<paneforge::CapturedWindow> windows) {
            // handleTap() counted one window before this refresh, but the fresh list decides: with
            // 0 or 2 windows by now, the click becomes an ordinary cycle.
            if (windows.size() != 1) {
                task.cycle();
                return task.finish();
            }
            const paneforge::CapturedWindow window = windows.first();
            // The hide fallback looks at the app and the other at the window. A minimized window
            // in an app that is not hidden therefore means hide under the first and restore under
            // the second.
            const bool hide = task.fallback == SingleWindowFallback::hide ? !task.isHidden(app) : !window.isMinimized;
            const QString details = QStringLiteral("key=") + task.key + QStringLiteral(" fallback=") +
                                    OptionEnumeration<SingleWindowFallback>::rawValue(task.fallback);
            if (hide) {
                logTap("hideSingleWindow", details);
                task.hidePanel();
                return task.hideSingleWindow(app, window);
            }
            logTap("restoreSingleWindow", details);
            task.restoreSingleWindow(app, window);
        });
    }

    // Hides the whole app or minimizes the given window, according to the fallback; the flight
    // ends at once for the first and in the callback for the second.
    void hideSingleWindow(const platform::RunningApp& app, const paneforge::CapturedWindow& window) const {
        if (fallback == SingleWindowFallback::hide) {
            platform->workspace().hide(app.pid);
            return finish();
        }
        // A window that is minimized or on no space has nothing left to minimize, yet the flight
        // must still end.
        if (window.isMinimized || isOffAllSpaces(window) || !facade) return finish();
        const WindowClickTask task = *this;
        facade->minimize(window, [task](auto) { task.finish(); });
    }

    // Reverses hideSingleWindow() under the same fallback setting: unhide and activate for the
    // app, or restore and then activate for the window.
    void restoreSingleWindow(const platform::RunningApp& app, const paneforge::CapturedWindow& window) const {
        platform::Workspace& workspace = platform->workspace();
        if (fallback == SingleWindowFallback::hide) {
            workspace.unhide(app.pid);
            workspace.activate(app.pid);
            return finish();
        }
        // Coming from singleWindow() the window is minimized at this point, so this branch then
        // means that the facade has gone and activation is all that remains.
        if (!window.isMinimized || !facade) {
            workspace.activate(app.pid);
            return finish();
        }
        // The app comes forward whether or not the window would come back, unless a hide or minimize came since.
        const WindowClickTask task = *this;
        facade->restore(window, [task, app](std::optional<paneforge::WindowOperationError> error) {
            // Only a withdrawal holds activation back; any other error, like success, still brings
            // the app forward.
            if (!paneforge::isWithdrawal(error)) task.platform->workspace().activate(app.pid);
            task.finish();
        });
    }
};

} // namespace

// Keeps the modifier keys of the press that starts a click, which the tap reads once (a tap that no press
// of the pointer started, from the keyboard, has none).
class ClickModifierRecorder final : public DockPointerModifier {
public:
    bool pointerEvent(const DockPointerEvent& event) override {
        // Presses of other buttons leave the stored keys untouched, so a right or middle press
        // cannot lend its modifiers to a later tap.
        if (event.kind == DockPointerEvent::Kind::press && event.button == Qt::LeftButton)
            m_modifiers = event.modifiers;
        return false;
    }
    // A cancelled press yields no tap, so its keys are dropped here rather than kept for the next
    // one.
    void cancelGesture() override { m_modifiers = Qt::NoModifier; }
    // Reads and clears in one step. Without the clearing, a Super-click followed by a keyboard tap
    // would toggle the selection a second time instead of opening the app.
    Qt::KeyboardModifiers take() { return std::exchange(m_modifiers, Qt::NoModifier); }

private:
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
};

// Builds the parts in order of dependence: preview request, hover gestures that refer to it,
// picture, icon, then the icon's pointer modifiers. The base class takes its identifier from
// inputs before the member initializer moves them away.
AppStateIconView::AppStateIconView(platform::Platform& platform, Inputs inputs)
    : DockItemCell(inputs.idScope + inputs.state.id)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_optimisticLaunch(std::make_unique<OptimisticLaunchGate>(platform.scheduler()))
    , m_clickFlights(std::make_shared<ClickActionFlight>(platform.scheduler())) {
    // settings() dereferences this pointer without a test, so a null one is replaced with loaded
    // settings before anything reads it.
    if (!m_inputs.settings) m_inputs.settings = std::make_shared<const DockSettings>(DockSettings::load());
    QObject::connect(m_optimisticLaunch.get(), &OptimisticLaunchGate::isLaunchingChanged, &m_connections,
                     [this] { refreshIcon(); });
    // The gesture actions reach the windows through whatever facade the cell reads at the time.
    IconGestureActions::Services services = paneforgeGestureServices(m_platform, [this] { return facade(); });
    // Reads the service from the current inputs at each call, so a later setInputs() takes effect
    // without rebuilding the gesture actions; with no service the request does nothing.
    services.openNewWindow = [this](const platform::RunningApp& app) {
        if (m_inputs.quaylineService) m_inputs.quaylineService->openNewWindow(app);
    };
    m_gestureActions = std::make_unique<IconGestureActions>(m_platform, std::move(services));
    m_previewRequest = std::make_unique<AppIconPreviewRequest>(m_platform, *this);
    m_hoverGestures = std::make_unique<AppIconHoverGestures>(m_platform, *this, *m_previewRequest);
    // Plain pointers for the callbacks below; the cell itself owns both objects.
    AppIconPreviewRequest* previews = m_previewRequest.get();
    AppIconHoverGestures* gestures = m_hoverGestures.get();
    previews->setHoverSource([gestures] { return gestures->hoverState(); });
    // This setter and the two after it call refreshIcon(), which returns at once because the icon
    // does not exist yet.
    setRequestPreviews([previews] { previews->requestPreviewPanel(); });
    setOnHoverActivated([gestures] { gestures->prefetchOnHoverActivation(); });
    setOnMiddleClick([gestures] { gestures->handleMiddleClick(); });
    // Must exist before the icon is created, since iconInputs() passes the picture through it.
    m_picture = std::make_unique<AppearanceAdaptiveIconView>(platform);
    m_picture->setOnChange([this] { refreshIcon(); });
    m_icon = &emplaceChild<DockIcon>(m_platform, iconInputs(), m_inputs.environment);
    // The icon takes ownership of the recorder; the cell keeps a plain pointer so that a tap can
    // collect the keys. The right-click modifier below is handled the same way.
    auto modifiers = std::make_unique<ClickModifierRecorder>();
    m_modifiers = modifiers.get();
    m_icon->addPointerModifier(std::move(modifiers));
    m_hoverGestures->attach(*m_icon);
    auto rightClick = std::make_unique<AppActionsRightClick>();
    m_rightClick = rightClick.get();
    m_icon->addPointerModifier(std::move(rightClick));
    // Runs the normal update path with a copy of the cell's own inputs, which creates the readers,
    // the drag dimming, the selection connection and the actions panel for the first time.
    setInputs(m_inputs);
}

AppStateIconView::~AppStateIconView() {
    tearDown();
}

// The facade handed in with the inputs wins over the shared one. Either may be null, so callers
// test the result, and it is looked up at each call rather than stored.
paneforge::Paneforge* AppStateIconView::facade() const {
    return m_inputs.paneforge ? m_inputs.paneforge : paneforge::Paneforge::shared();
}

PanelCoordinator* AppStateIconView::panels() const {
    return m_inputs.environment.panels ? m_inputs.environment.panels : PanelCoordinator::shared();
}

const DockSettings& AppStateIconView::settings() const {
    return *m_inputs.settings;
}

// Starts the app behind a dock item. Refusals report false through done before this returns; a
// request that is sent reports its result from the launch callback. An empty done is allowed.
void AppStateIconView::launchPinnedApp(platform::Platform& platform, const DockItem& item,
                                       std::function<void(bool)> done) {
    // Captures done by reference, which is sound because it is used only before this function
    // returns; the launch callback below takes its own copy.
    const auto finish = [&done](bool launched) {
        if (done) done(launched);
    };
    if (item.kind != DockItem::Kind::app) return finish(false);
    platform::LaunchRequest request;
    request.bundleIdentifier = item.bundleIdentifier;
    // The path is a substitute, used when the item has no identifier.
    if (request.bundleIdentifier.isEmpty()) request.bundlePath = item.applicationPath.value_or(QString());
    // The file viewer's item stands for whichever application opens folders here (no desktop entry has its
    // identifier); with none, the user is told.
    if (item.bundleIdentifier == platform::FileViewer::fileViewerBundleIdentifier() &&
        !platform.desktopEntries().entry(item.bundleIdentifier)) {
        const std::optional<QString> handler =
            AppRuntimeIdentity::applicationURL(platform, item.bundleIdentifier, item.applicationPath);
        if (!handler) {
            DebugLogger::log(QStringLiteral("[Dock] launch skipped: no file manager"), item.id());
            NoFileManagerNotice::tell();
            return finish(false);
        }
        // The identifier has no desktop entry here, so it is removed and the request goes by the
        // handler's path alone.
        request.bundleIdentifier.clear();
        request.bundlePath = *handler;
    }
    if (request.bundleIdentifier.isEmpty() && request.bundlePath.isEmpty()) {
        DebugLogger::log(QStringLiteral("[Dock] launch skipped: no desktop entry"), item.id());
        return finish(false);
    }
    // Copied because item is a reference that the caller may have dropped by the time the launch
    // result arrives.
    const QString id = item.id();
    platform.workspace().launchApplication(request, [id, done](const platform::LaunchResult& result) {
        if (!result.succeeded())
            DebugLogger::log(QStringLiteral("[Dock] launch failed"), id + u' ' + result.errorMessage);
        if (done) done(result.succeeded());
    });
}

// Joins scope, app id and pinned position: scope "a/", id "x" and index 3 give "a/x-3". Without an
// index the id is repeated, "a/x-x". Moving a pinned app therefore changes its iconID().
QString AppStateIconView::iconID() const {
    const DockAppState& state = m_inputs.state;
    return m_inputs.idScope + state.id + u'-' +
           (m_inputs.pinnedIndex ? QString::number(*m_inputs.pinnedIndex) : state.id);
}

// Names the icon and its panels. A slot id takes precedence, so the name then stays the same when
// the app or its position in the slot changes.
QString AppStateIconView::panelID() const {
    return m_inputs.slotID.isEmpty() ? iconID() : m_inputs.slotID;
}

// The first match wins: selected, launching, focused, then running or idle. A selected app that is
// launching therefore shows as selected.
DockIcon::Kind AppStateIconView::iconState() const {
    const DockAppState& state = m_inputs.state;
    if (DockSelectionState* selection = m_inputs.dockSelectionState)
        if (selection->selectedIds().count(state.id)) return DockIcon::Kind::selected;
    // Either source suffices: the readers' report, or the click's own guess that covers the time
    // before that report.
    if (m_isLaunching || m_optimisticLaunch->isLaunching()) return DockIcon::Kind::launching;
    // The file manager always runs; it shows running or in front only while it has windows.
    const bool isFileManager = state.runningApp && paneforge::isDesktopFileManager(state.bundleIdentifier);
    // Other apps pass this test even with no windows; a file manager without any falls through to
    // idle, although its process runs.
    const bool hasWindows = !isFileManager || m_windowSnapshot.hasWindows;
    // A stale frontmost report of an app that has quit never lights a cell that shows it not running.
    if (m_isFocused && hasWindows && state.runningApp &&
        (!isWindowBound() || (m_windowSnapshot.frontWindowID && m_windowSnapshot.frontWindowID == state.windowID)))
        return DockIcon::Kind::focused;
    if (!state.runningApp) return DockIcon::Kind::idle;
    if (!isFileManager) return DockIcon::Kind::running;
    return m_windowSnapshot.hasWindows ? DockIcon::Kind::running : DockIcon::Kind::idle;
}

// The "No Windows" notice takes priority, then the bound window's title, then the app's name.
QString AppStateIconView::label() const {
    if (m_noWindowsTooltip)
        //: Tooltip shown when app has no open windows
        return QCoreApplication::translate("AppStateIconView", "No Windows");
    return m_windowSnapshot.boundWindowTitle.value_or(m_inputs.state.name);
}

// A cell bound to one window counts as 1 even when its app has five; other cells report the
// snapshot's count.
qint64 AppStateIconView::windowCount() const {
    return isWindowBound() ? 1 : m_windowSnapshot.count;
}

// Describes the icon completely from current state, so a change needs no more than another call.
// Reads m_picture and the snapshot, which must be up to date first.
DockIcon::Inputs AppStateIconView::iconInputs() {
    const DockSettings& settings = this->settings();
    const DockAppState& state = m_inputs.state;
    DockIcon::Inputs in;
    in.id = panelID();
    in.name = label();
    in.state = iconState();
    in.pinnedIndex = m_inputs.pinnedIndex ? std::optional<qint64>(*m_inputs.pinnedIndex) : std::nullopt;
    in.keyboardIndex = m_inputs.keyboardIndex;
    in.navController = m_inputs.navController;
    // A custom icon comes composed with its padding, scale and rounded clip, so every app icon sits alike.
    in.insetIcon = true;
    // The picture object may change its image later; its change callback then runs refreshIcon(),
    // which comes back through here. A custom icon fills its frame, any other is fitted into it.
    in.icon.image = m_picture->updated(
        {DockItemIcon::barImage(state.iconPresentation, state.icon),
         state.iconPresentation.customIconPath ? IconContentMode::fill : IconContentMode::fit, std::nullopt});
    in.iconSize = m_inputs.iconSize;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.dockPosition = m_inputs.dockPosition;
    DockIcon::applySettings(in, settings);
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.magnificationRegion = m_inputs.magnificationRegion;
    in.hoverToActivate = m_inputs.hoverToActivate;
    in.hoverCommitDelay = 0;
    in.dimMinimizedIcons = settings.dimMinimizedIcons;
    in.minimizedIconDimOpacity = settings.minimizedIconDimOpacity;
    in.isDraggable = !state.bundleIdentifier.isEmpty();
    in.showNotificationBadge = m_windowSnapshot.hasNotificationBadge;
    in.notificationCount = m_windowSnapshot.notificationCount;
    in.allMinimized = m_windowSnapshot.allMinimized;
    in.windowCount = windowCount();
    in.runningApp = state.runningApp;
    in.showsTooltip = true;
    in.tooltipAnimationStyle = TooltipAnimationStyle::dockEdge;
    in.enableBounceAnimation = settings.enableBounceAnimation;
    in.cardTintColors = state.cardTintColors;
    in.collapseLabelWhenMagnified = false;
    // The title chip needs three things: the setting, a cell bound to a window, and an icon of at
    // least windowTitleChipMinimumIconSize.
    if (m_inputs.showWindowTitleLabels && isWindowBound() && m_inputs.iconSize >= windowTitleChipMinimumIconSize) {
        // The painter callback runs after this function ends, so it carries the chip and the edge
        // by value instead of reading the cell.
        const UngroupedWindowTitleChip chip{.title = m_windowSnapshot.boundWindowTitle.value_or(state.name),
                                            .iconSize = m_inputs.iconSize,
                                            .textSize = m_inputs.adornmentTextSize};
        const bool alongTop = m_inputs.dockPosition == DockPosition::top;
        in.overlay = [chip, alongTop](QPainter& painter, const QRectF& icon) { chip.paint(painter, icon, alongTop); };
    }

    // Long press and middle click are connected only for a running app; for others the callbacks
    // stay empty.
    if (state.runningApp) {
        if (settings.enableWindowPreviews && !state.bundleIdentifier.isEmpty() && m_requestPreviews)
            in.onLongPress = m_requestPreviews;
        if (settings.middleClickAction != IconGestureAction::none) in.onMiddleClick = m_onMiddleClick;
    }
    in.onHoverActivated = m_onHoverActivated;
    // The pointer is tested when the tap comes, not now: the first description is made before the
    // recorder exists. Taking the keys also clears them for the next tap.
    in.onTap = [this] { handleTap(m_modifiers ? m_modifiers->take() : Qt::NoModifier); };
    return in;
}

// Passes the current app and window binding to the readers, creating them on the first call. Does
// not redraw: the caller has to hand the icon fresh inputs afterwards, as setInputs() does.
void AppStateIconView::syncReaders() {
    const DockAppState& state = m_inputs.state;
    WindowStateReader::Inputs windows{.pid = state.pid,
                                      .bundleIdentifier = state.bundleIdentifier,
                                      .enableNotificationBadges = settings().enableNotificationBadges,
                                      .tracksFrontWindow = isWindowBound(),
                                      .boundWindowID = state.windowID};
    // The readers write while the cell is built without refreshing the icon that is being set up.
    m_refreshing = true;
    if (!m_readers)
        m_readers = std::make_unique<AppStateReaders>(
            m_platform, AppStateReaders::Bindings{.windows =
                                                      [this](const WindowStateSnapshot& value) {
                                                          m_windowSnapshot = value;
                                                          refreshIcon();
                                                      },
                                                  .isFocused =
                                                      [this](bool focused) {
                                                          m_isFocused = focused;
                                                          refreshIcon();
                                                      },
                                                  .isLaunching =
                                                      [this](bool launching) {
                                                          m_isLaunching = launching;
                                                          // The system now reports the launch itself, so the
                                                          // click's guess is ended and iconState() relies on
                                                          // one source.
                                                          if (launching) m_optimisticLaunch->end();
                                                          refreshIcon();
                                                      }});
    m_readers->sync(facade(), state, windows);
    m_refreshing = false;
}

// Pushes a new description to the icon. Does nothing during a reader sync or before the icon is
// built, when setInputs() or the constructor supplies the description instead.
void AppStateIconView::refreshIcon() {
    if (m_refreshing || !m_icon) return;
    // The cell keeps its size until the bar lays it out again; only what the icon shows changes here.
    m_icon->setInputs(iconInputs());
    update();
}

void AppStateIconView::syncActionsPanel(const DockIcon::Inputs& icon) {
    // Made again only when what the panel shows changes, so that a rebuild leaves an opening panel alone.
    const DockAppState& state = m_inputs.state;
    // Flattens values into one comparable string. A missing pid counts as 0, and objects are
    // compared by address, so replacing a controller changes the key even if it behaves alike.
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
    // The configuration is compared by value next to the key. A missing panel forces a build even
    // when both match.
    if (m_rightClick->panel() && key == m_rightClickKey && m_inputs.dockConfig == m_rightClickConfig) return;
    m_rightClickKey = key;
    m_rightClickConfig = m_inputs.dockConfig;
    AppIconActionsPanelModifier::Inputs panel;
    panel.state = state;
    panel.dockConfig = m_inputs.dockConfig;
    panel.keyboardInputRouter = m_inputs.keyboardInputRouter;
    panel.quaylineService = m_inputs.quaylineService;
    panel.profileId = m_inputs.profileId;
    panel.selectionState = m_inputs.dockSelectionState;
    panel.presentation = AppIconActionsPanelPresentation::anchored(
        {icon.id, m_inputs.dockPosition, m_inputs.expansionController, m_inputs.magnificationCoordinator,
         settings().keepMagnificationWithPanels});
    m_rightClick->setPanel(std::make_unique<AppIconActionsPanelModifier>(
        std::move(panel), m_inputs.environment.frameRegistry, m_inputs.panelScreen, m_inputs.environment.panels));
}

// Replaces the inputs and brings the dependents up to date. Old values are read before the move,
// and the readers are synced before iconInputs() so that the description shows their latest
// snapshot.
void AppStateIconView::setInputs(Inputs inputs) {
    const bool wasRunning = m_inputs.state.runningApp.has_value();
    // Remembered so that the dimming and the connection below are rebuilt when the selection
    // object changes.
    DockSelectionState* selection = m_inputs.dockSelectionState;
    m_inputs = std::move(inputs);
    if (!m_inputs.settings) m_inputs.settings = std::make_shared<const DockSettings>(DockSettings::load());
    setIdentifier(m_inputs.idScope + m_inputs.state.id);
    // The system's report takes over from the click's.
    if (!wasRunning && m_inputs.state.runningApp) m_optimisticLaunch->end();
    if (!m_dragToAppDim || selection != m_inputs.dockSelectionState || m_dragToAppDim->iconId() != m_inputs.state.id) {
        // Destroys the old modifier before the new one is constructed, so the two do not exist on
        // the same cell together.
        m_dragToAppDim.reset();
        m_dragToAppDim =
            std::make_unique<DragToAppDimModifier>(m_platform, *this, m_inputs.state.id, m_inputs.dockSelectionState);
    }
    if (selection != m_inputs.dockSelectionState || !m_selectionConnection) {
        // Disconnecting an empty connection is harmless, which is why the first call needs no
        // special case. Without this, the cell would still react to the former selection object.
        QObject::disconnect(m_selectionConnection);
        m_selectionConnection = {};
        if (m_inputs.dockSelectionState)
            m_selectionConnection =
                QObject::connect(m_inputs.dockSelectionState, &DockSelectionState::selectedIdsChanged, &m_connections,
                                 [this] { refreshIcon(); });
    }
    syncReaders();
    updateGlowTint();
    m_previewRequest->watchNavigation();
    // One description serves both the panel and the icon, so their ids agree. The panel has to
    // read it first, because showIcon() receives it by move.
    DockIcon::Inputs in = iconInputs();
    syncActionsPanel(in);
    showIcon(*m_icon, std::move(in), m_inputs.environment);
}

// An empty function switches the long press off, as iconInputs() tests for it. The refresh is
// needed because the icon holds a copy of the callback.
void AppStateIconView::setRequestPreviews(std::function<void()> request) {
    m_requestPreviews = std::move(request);
    refreshIcon();
}

void AppStateIconView::setOnHoverActivated(std::function<void()> prefetch) {
    m_onHoverActivated = std::move(prefetch);
    refreshIcon();
}

void AppStateIconView::setOnMiddleClick(std::function<void()> click) {
    m_onMiddleClick = std::move(click);
    refreshIcon();
}

void AppStateIconView::setNoWindowsTooltip(bool noWindows) {
    // Spares the icon a rebuild when the notice is already in the wanted state.
    if (m_noWindowsTooltip == noWindows) return;
    m_noWindowsTooltip = noWindows;
    refreshIcon();
}

// Registers the app's first card tint under iconID(); an empty list clears the entry.
void AppStateIconView::updateGlowTint() {
    MagnificationCoordinator* coordinator = m_inputs.magnificationCoordinator;
    const QString id = iconID();
    // The entry is keyed by coordinator and id. When a pinned app moves from index 3 to 4 the id
    // changes, and the tint under the old id would otherwise remain.
    if (coordinator != m_glowTintCoordinator || id != m_glowTintID) removeGlowTint();
    if (!coordinator) return;
    const QList<QColor>& tints = m_inputs.state.cardTintColors;
    coordinator->iconGlowTints().setTint(id, tints.isEmpty() ? std::nullopt : std::optional<QColor>(tints.first()));
    m_glowTintCoordinator = coordinator;
    m_glowTintID = id;
}

// Works with the remembered coordinator and id, not the current inputs, which may already name
// others.
void AppStateIconView::removeGlowTint() {
    if (m_glowTintCoordinator) m_glowTintCoordinator->iconGlowTints().setTint(m_glowTintID, std::nullopt);
    m_glowTintCoordinator = nullptr;
    m_glowTintID.clear();
}

// Withdraws what the cell has placed or started elsewhere: its glow tint, the launch guess, the
// hover session and preview fetches. Click tasks already queued are not stopped.
void AppStateIconView::tearDown() {
    removeGlowTint();
    m_optimisticLaunch->end();
    m_hoverGestures->tearDown();
    m_previewRequest->cancelFetches();
}

void AppStateIconView::beginOptimisticLaunch() {
    // An app that is not pinned gets no launching state from the click and waits for the readers'
    // report.
    if (m_inputs.state.pinnedItem) m_optimisticLaunch->begin();
}

// Returns a launch function that can outlive the cell, since it holds the platform and a weak
// lifetime token instead of this.
std::function<void(const DockItem&)> AppStateIconView::launcher() const {
    platform::Platform* platform = &m_platform;
    const std::weak_ptr<int> alive = m_lifetime;
    OptimisticLaunchGate* gate = m_optimisticLaunch.get();
    return [platform, alive, gate](const DockItem& item) {
        launchPinnedApp(*platform, item, [alive, gate](bool launched) {
            // The gate belongs to the cell, so the token is checked before the pointer is used.
            // Success leaves the launching state on until the system's report ends it; failure
            // ends it here.
            if (!launched && alive.lock()) gate->end();
        });
    };
}

void AppStateIconView::openApp(const DockAppState& state) {
    state.activateOrLaunch(m_platform, launcher());
}

void AppStateIconView::hideOwnPanel() const {
    PanelCoordinator* host = panels();
    if (host && host->currentlyDisplayedID() == panelID()) host->hide(true, false);
}

// Decides what a tap does; the first case that applies returns. Its order matters: stashed windows
// are handled before the window count is consulted, and a quit instance is caught before anything
// addresses its pid.
void AppStateIconView::handleTap(Qt::KeyboardModifiers modifiers) {
    const DockAppState& state = m_inputs.state;
    const DockSettings& settings = this->settings();
    const QString keyText = QStringLiteral("key=") + state.key;
    // Command is Super here: a Command-click only toggles the selection.
    if (modifiers.testFlag(Qt::MetaModifier)) {
        if (m_inputs.dockSelectionState) m_inputs.dockSelectionState->toggleApp(state.id, state);
        return;
    }
    // A plain click drops the selection before acting, so the icon leaves its selected state.
    if (m_inputs.dockSelectionState) m_inputs.dockSelectionState->clearSelection();
    if (m_inputs.expansionController)
        m_inputs.expansionController->lastActivationTime = m_platform.clock().monotonicSeconds();
    if (settings.dockPreviewHideOnIconClick) hideOwnPanel();

    if (!state.runningApp) {
        logTap("launch (not running)", keyText);
        beginOptimisticLaunch();
        openApp(state);
        return;
    }
    // Copied by value because the delayed callbacks below need it after the inputs may have been
    // replaced.
    const platform::RunningApp app = *state.runningApp;
    paneforge::Paneforge* pf = facade();
    const QList<pid_t> instances = state.runningInstancePIDs(
        m_platform, pf ? pf->trackedApplications() : m_platform.workspace().runningApplications());
    const QString pidText =
        QStringLiteral(" pid=") + QString::number(app.pid) + QStringLiteral(" instances=") + pidList(instances);

    // Windows the active-window hider stashed come back first.
    if (m_inputs.navController) {
        ActiveWindowHider& hider = m_inputs.navController->activeWindowHider();
        const QList<quint32> stashed = hider.hiddenWindowIDs(app.pid);
        if (!stashed.isEmpty()) {
            logTap("restore stashed windows", keyText);
            hider.restoreHiddenWindows(app.pid);
            // Every stashed window of the app is asked back above, but focus goes to the first in
            // the list.
            const std::optional<quint32> first = stashed.first();
            platform::Platform* platform = &m_platform;
            QPointer<paneforge::Paneforge> facade(pf);
            QPointer<QuaylineService> service(m_inputs.quaylineService);
            // Focus waits for the restored windows to reappear. The callbacks hold guarded
            // pointers and no reference to the cell, so they can run after it is gone.
            m_platform.scheduler().scheduleAfter(stashedWindowFocusDelay, [platform, facade, service, app, first] {
                if (!facade) return void(platform->workspace().activate(app.pid));
                // The window is looked up after tracking has been asked for, because a facade that
                // does not yet follow the app has no state to search.
                facade->trackApplication(app, [platform, facade, service, app, first] {
                    std::optional<paneforge::CapturedWindow> window;
                    if (paneforge::AppWindowState* windows = facade ? facade->appStateForApplication(app) : nullptr)
                        for (const paneforge::CapturedWindow& candidate : windows->windows())
                            if (first && candidate.id == *first) window = candidate;
                    // Without a matching window the app is still brought forward, so the click has
                    // a visible effect.
                    if (!window || !facade) return void(platform->workspace().activate(app.pid));
                    // If the window is still on no space after the delay, it is restored once more
                    // before it gets the focus.
                    if (paneforge::WindowSpaces::isWindowOffAllSpaces(*platform, window->id))
                        ActiveWindowHider::restoreWindow(*platform, window->id);
                    facade->focus(*window, [service, window](std::optional<paneforge::WindowOperationError> error) {
                        // The pointer moves only after a successful focus, and only while the
                        // service exists.
                        if (!error && service) service->centerMouseInWindow(*window);
                    });
                });
            });
            return;
        }
    }

    // The cell may still show an instance that has quit: open the app again instead.
    const std::optional<platform::RunningApp> current = m_platform.workspace().runningApplication(app.pid);
    // Pids can be reused: if the cell holds instance 7 and the workspace reports 8 under the same
    // pid, the app is opened again. An instanceId of 0 in the cell's record skips that comparison.
    if (!current || current->isTerminated || (app.instanceId != 0 && current->instanceId != app.instanceId)) {
        logTap("launch (bound instance terminated)", keyText + pidText);
        beginOptimisticLaunch();
        // A pinned app opens by its item as one that is not running; the quit instance is no help.
        if (state.pinnedItem) {
            // Clearing the running app and pid in a copy makes activateOrLaunch() treat the item
            // as not running; the cell's own state waits for the next inputs.
            DockAppState notRunning = state;
            notRunning.runningApp.reset();
            notRunning.pid.reset();
            openApp(notRunning);
        } else {
            openApp(state);
        }
        return;
    }
    const std::optional<platform::RunningApp> front = m_platform.workspace().frontmostApplication();
    const bool isActive = front && front->pid == app.pid;
    if (isActive && settings.dockClickAction == DockClickAction::doNothing) {
        logTap("do nothing for active app", keyText);
        return;
    }

    paneforge::AppWindowState* ownWindows = pf && state.pid ? pf->appState(*state.pid) : nullptr;
    // A cell with a pid goes on to the window actions only if the facade knows windows for it.
    // With no facade it falls through to the reopen at the end.
    if (!state.pid || (ownWindows && ownWindows->hasWindows())) {
        platform::Platform* platform = &m_platform;
        // The cycling callback takes a copy of the state and a launcher free of the cell, so it
        // stays usable if the cell is rebuilt.
        const DockAppState copy = state;
        const std::function<void(const DockItem&)> open = launcher();
        const WindowCyclingApp cycling{
            .key = state.key,
            .runningApp = state.runningApp,
            .windowID = state.windowID,
            .activateOrLaunch = [platform, copy, open] { copy.activateOrLaunch(*platform, open); }};
        WindowCycler* cycler = WindowCycler::shared();
        // A cell bound to one window focuses that window and ignores the hide and cycle settings;
        // the stored window is used when there is no cycler.
        if (isWindowBound()) {
            logTap("focus bound window", keyText + QStringLiteral(" windowId=") + QString::number(*state.windowID));
            if (cycler)
                cycler->focusWindow(cycling);
            else if (const auto window = pf ? pf->storedWindow(*state.windowID) : std::nullopt)
                pf->focus(*window);
            return;
        }
        paneforge::AppWindowState* appWindows = pf ? pf->appStateForApplication(app) : nullptr;
        const int count = appWindows ? appWindows->windowCount() : 0;
        logTap("running app tap", keyText + pidText + QStringLiteral(" isActive=") + boolText(isActive) +
                                      QStringLiteral(" isHidden=") + boolText(current->isHidden) +
                                      QStringLiteral(" windowCount=") + QString::number(count) +
                                      QStringLiteral(" clickAction=") +
                                      OptionEnumeration<DockClickAction>::rawValue(settings.dockClickAction) +
                                      QStringLiteral(" singleWindowFallback=") +
                                      OptionEnumeration<SingleWindowFallback>::rawValue(settings.singleWindowFallback));
        if (settings.dockClickAction == DockClickAction::cycleWindows) {
            // One window in the active app leaves nothing to cycle to, so a fallback other than
            // doNothing toggles it. With two windows, or the app behind another, the click cycles
            // as usual.
            if (settings.singleWindowFallback != SingleWindowFallback::doNothing && isActive && count == 1) {
                runClickActionTask(app, true);
            } else if (cycler) {
                cycler->cycle(cycling);
            } else {
                m_platform.workspace().activate(app.pid);
            }
            return;
        }
        runClickActionTask(app, false);
        return;
    }

    logTap("reopen (no windows)", keyText + pidText);
    if (state.isAccessibilityExcluded())
        m_platform.workspace().activate(app.pid);
    else
        m_platform.workspace().reopen(app.pid);
}

// Packs the settings and state of this moment into a task and queues it. A change of settings
// after the click does not affect it.
void AppStateIconView::runClickActionTask(const platform::RunningApp& app, bool singleWindow) {
    const DockAppState& state = m_inputs.state;
    // An empty result means an earlier toggle is still under way. The click is dropped, because
    // acting on windows that are halfway hidden could reverse the first action.
    const std::optional<ClickActionFlight::Flight> flight = m_clickFlights->begin();
    if (!flight) {
        logTap("drop click (toggle in flight)", QStringLiteral("key=") + state.key);
        return;
    }
    const DockSettings& settings = this->settings();
    platform::Platform* platform = &m_platform;
    const DockAppState copy = state;
    const std::function<void(const DockItem&)> open = launcher();
    // Each std::function and pointer is copied in, so the task refers back to neither the cell nor
    // its inputs.
    WindowClickTask task{
        .platform = platform,
        .facade = facade(),
        .panels = panels(),
        .iconID = panelID(),
        .key = state.key,
        .clickAction = settings.dockClickAction,
        .fallback = settings.singleWindowFallback,
        .cycling = {.key = state.key,
                    .runningApp = state.runningApp,
                    .windowID = state.windowID,
                    .activateOrLaunch = [platform, copy, open] { copy.activateOrLaunch(*platform, open); }},
        .flights = m_clickFlights,
        .flight = *flight};
    // The task is the cell's no longer: it runs to its end even when the cell goes meanwhile.
    QObject* application = QCoreApplication::instance();
    // With no application object there is no event loop to queue on; the flight just begun is
    // ended so that it does not block later clicks.
    if (!application) return task.finish();
    // Queued even on the same thread, so the work starts after the tap handler has returned. The
    // application is the context object, since the cell as context would cancel the call when
    // destroyed.
    QMetaObject::invokeMethod(
        application,
        [task, app, singleWindow] {
            if (singleWindow)
                task.singleWindow(app);
            else
                task.multiWindow(app);
        },
        Qt::QueuedConnection);
}

} // namespace quayline
