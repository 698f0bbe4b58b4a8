/*
 * Builds the application's long-lived services, publishes them to the rest of the process and
 * takes them back at the end. The constructor makes the services and controllers that must exist
 * from the start, then hands the platform, callbacks and widget modules to process-wide
 * registries, so that code without a reference to the container can still reach them. Heavier
 * objects, such as the window package, the panel host and the marketplace, are made by their
 * accessors on first use and kept. The platform is borrowed throughout, by many callbacks too, so
 * it must outlive the container. The destructor clears the process-wide hooks first, while the
 * members they point to still exist, and the members follow in reverse order of declaration.
 */
#include "app/AppContainer.h"

#include "app/AppleScriptRunner.h"
#include "app/DockItemChooser.h"
#include "app/FileManager.h"
#include "app/SystemDockPreferences.h"
#include "core/PermissionNames.h"
#include "core/UpdaterState.h"
#include "dock/bar/InitializerShortcutDefinition.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/FileTrayState.h"
#include "dock/icon/DraggableURL.h"
#include "kit/DrawerActionRow.h"
#include "kit/LiquidGlass.h"
#include "model/DockProfileManager.h"
#include "model/RovOzuviController.h"
#include "model/TrackedWindowsProtocol.h"
#include "model/WindowCycleKeyCodes.h"
#include "paneforge/Paneforge.h"
#include "paneforge/SystemPermissions.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/AppActionsPanel.h"
#include "panels/action/AppGroupActionsPanel.h"
#include "panels/action/DockBulkActionsPanel.h"
#include "panels/action/PinnedItemActionsPanel.h"
#include "panels/action/TrashActionsPanel.h"
#include "panels/control/ControlPanelDrawer.h"
#include "panels/folder/FolderAccordionFanOutView.h"
#include "panels/folder/FolderFanOutView.h"
#include "panels/previews/DockLiveWindowPreviewPanel.h"
#include "panels/previews/WindowFullSizePreviewCoordinator.h"
#include "panels/shelf/FileTrayPinnedFolderContentStore.h"
#include "panels/shelf/FooterZoneExpansionView.h"
#include "panels/shelf/FooterZoneShelfFactory.h"
#include "panels/shelf/FooterZoneShelfPages.h"
#include "panels/shelf/PagedScrollPickerView.h"
#include "panels/switcher/RerideController.h"
#include "panels/switcher/WindowSwitcherController.h"
#include "platform/Platform.h"
#include "platform/QuickToggleSwitchesFactory.h"
#include "platform/ScreenPickerFactory.h"
#include "services/menus/MenuBarService.h"
#include "services/window/QuaylineService.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "widgets/audio/BackgroundSoundsModel.h"
#include "widgets/audio/BackgroundSoundsWidget.h"
#include "widgets/audio/MicMuteModel.h"
#include "widgets/audio/MicMuteWidget.h"
#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/NextMeetingWidget.h"
#include "widgets/calendar/RemindersWidget.h"
#include "widgets/calendar/WeekCalendarWidget.h"
#include "widgets/clocks/CountdownTimerWidget.h"
#include "widgets/clocks/PomodoroWidget.h"
#include "widgets/clocks/DayProgressWidget.h"
#include "widgets/clocks/FlipClockWidget.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/appdata/AppleNotesWidget.h"
#include "widgets/appdata/MailWidget.h"
#include "widgets/appdata/QuickContactsWidget.h"
#include "widgets/appdata/ClipboardHistory.h"
#include "widgets/appdata/ClipboardWidget.h"
#include "widgets/appdata/QuickToggleSystem.h"
#include "widgets/appdata/QuickTogglesWidget.h"
#include "widgets/appdata/UtilityAppReading.h"
#include "widgets/system/CPUWidget.h"
#include "widgets/system/DeviceBatteriesWidget.h"
#include "widgets/system/MemoryWidget.h"
#include "widgets/system/NetworkWidget.h"
#include "widgets/system/StorageWidget.h"
#include "widgets/system/SystemStatsWidget.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/TemperatureWidget.h"
#include "widgets/system/TopAppsWidget.h"
#include "widgets/files/FileSearchWidget.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/PinnedWindowWidget.h"
#include "widgets/files/RecentFilesWidget.h"
#include "widgets/files/RecentPhotosWidget.h"
#include "widgets/files/WallpaperWidget.h"
#include "widgets/files/ScreenshotsWidget.h"
#include "widgets/tools/CalculatorWidget.h"
#include "widgets/tools/ColorPickerWidget.h"
#include "widgets/tools/ConverterWidget.h"
#include "widgets/tools/EmojiWidget.h"
#include "widgets/tools/ToolWidgetsPlatform.h"
#include "widgets/wellness/DrinkWaterWidget.h"
#include "widgets/wellness/HabitTrackerWidget.h"
#include "widgets/wellness/PostureWidget.h"
#include "widgets/wellness/QuickNoteWidget.h"
#include "widgets/wellness/StopwatchWidget.h"
#include "widgets/wellness/TodoWidget.h"
#include "widgets/clocks/OverlapClockWidget.h"
#include "widgets/clocks/PixelClockWidget.h"
#include "widgets/clocks/RingClockWidget.h"
#include "widgets/clocks/WorldClockWidget.h"

#include "widgets/audio/VoiceMemoModel.h"
#include "widgets/audio/VoiceMemoWidget.h"
#include "widgets/framework/AppWidgetWindowSource.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/MarketplaceWidgetTrial.h"
#include "widgets/framework/WidgetCatalogueLookups.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"
#include "widgets/media/AppVolumeModel.h"
#include "widgets/media/AppVolumeWidget.h"
#include "widgets/media/AppWidgetMediaSource.h"
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/MediaRemoteService.h"
#include "widgets/media/NowPlayingMediaSourceFanOut.h"
#include "widgets/media/VolumeController.h"
#include "widgets/weather/AppWidgetWeatherSource.h"
#include "widgets/weather/SunCycleWidget.h"
#include "widgets/weather/WeatherClient.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace quayline {
namespace {

// The registry is read on the main thread only; a caller elsewhere waits for the answer from there.
bool bareKeyShortcutLiveOnMainThread() {
    // With no application object there is no event loop to post to, so the registry is read
    // directly. On the main thread the direct call is required: a blocking queued call to one's
    // own thread would wait for itself forever.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) return bareKeyShortcutLive();
    bool live = false;
    // The call returns only after the lambda has run on the main thread, which is what makes
    // capturing the local by reference valid. The calling thread must hold nothing that the main
    // thread may be waiting for, or neither would go on.
    QMetaObject::invokeMethod(
        app, [&live] { live = bareKeyShortcutLive(); }, Qt::BlockingQueuedConnection);
    return live;
}

// RovOzuvi's view of the window package: the facade's stored windows and its disappeared windows.
// The facade is the container's shared one, built on first use.
class PaneforgeTrackedWindows final : public TrackedWindowsProtocol {
public:
    // Takes a function rather than a reference, so that making this adapter does not itself build
    // the window package; the package is asked for when a method below runs.
    explicit PaneforgeTrackedWindows(std::function<paneforge::Paneforge&()> facade)
        : m_facade(std::move(facade)) {}

    // Answers before it returns, from the windows stored at that moment. Windows without a known
    // owner are left out, and the list holds one entry per window, not per application: three
    // windows with two owned by the same application give that identifier twice.
    void windowOwnerBundleIds(std::function<void(QStringList)> done) override {
        QStringList owners;
        for (const paneforge::CapturedWindow& window : m_facade().allWindows())
            if (window.ownerBundleID) owners << *window.ownerBundleID;
        done(owners);
    }
    // The context decides both where the handler runs and how long it may run: Qt delivers to the
    // context's thread and drops the connection when the context is destroyed. A caller that wants
    // to stop earlier disconnects the returned connection.
    QMetaObject::Connection subscribeToWindowDisappeared(QObject* context,
                                                         std::function<void(std::uint32_t)> handler) override {
        // The events come from the tracker's thread; the context's thread is the main thread.
        return QObject::connect(&m_facade(), &paneforge::Paneforge::windowEvents, context,
                                [handler = std::move(handler)](const paneforge::WindowEvent& event) {
                                    // The facade sends its window events through one signal, so
                                    // the other kinds are dropped here and the handler gets just
                                    // the number of the window that went away.
                                    if (event.kind == paneforge::WindowEvent::Kind::windowDisappeared)
                                        handler(event.windowID);
                                });
    }

private:
    // The function given by the container captures the container itself, so it may be called only
    // while the container lives.
    std::function<paneforge::Paneforge&()> m_facade;
};

} // namespace

// C++ builds members in the order the header declares them, whatever the order written here, and
// destroys them in reverse. A service that uses another must therefore be declared after it in the
// header; moving a declaration changes both startup and shutdown.
AppContainer::AppContainer(platform::Platform& platform)
    : m_platform(platform)
    , m_systemPermissions(std::make_unique<paneforge::SystemPermissions>(platform))
    , m_mediaService(std::make_unique<MediaRemoteService>(platform))
    , m_updateService(std::make_unique<UpdaterState>(platform))
    , m_audioService(std::make_unique<AudioDeviceManager>(platform))
    , m_volumeController(std::make_unique<VolumeController>(platform))
    , m_quaylineService(std::make_unique<QuaylineService>(platform))
    , m_keyboardInputRouter(std::make_unique<KeyboardInputRouter>(platform)) {
    // These hand out plain pointers and the container stays the owner. They come first in the body
    // so that whatever is built or installed further down already finds the four shared instances.
    MediaRemoteService::setShared(m_mediaService.get());
    UpdaterState::setShared(m_updateService.get());
    AudioDeviceManager::setShared(m_audioService.get());
    VolumeController::setShared(m_volumeController.get());
    // The mixer's model is made on first use, over this platform.
    AppVolumeModel::install(&platform);
    // Widget modules are function-local statics: each is built once and stays at the same address
    // until the process ends, so it outlives the container that registers it. The pattern repeats
    // below: what a widget reads from is installed first, then its module is registered, so that a
    // module that can be looked up already has its source.
    static const AppVolumeWidget appVolumeWidget;
    BuiltInWidgetRegistry::registerSharedModule(appVolumeWidget);
    MicMuteModel::install(&platform);
    static const MicMuteWidget micMuteWidget;
    BuiltInWidgetRegistry::registerSharedModule(micMuteWidget);
    BackgroundSoundsModel::install(&platform);
    // The weather client: nothing is fetched or located until a weather view asks.
    m_weatherClient = std::make_unique<WeatherClient>(platform);
    // The client is the last member in the header, so it is the first to be destroyed. It has to
    // exist before widgetServices() is called, which dereferences it without a check.
    WeatherClient::setShared(m_weatherClient.get());
    // The store goes in ahead of the shared calendar hooks installed further down, and the
    // destructor removes the two in the opposite order.
    CalendarFamilyStore::install(&platform);
    static const BackgroundSoundsWidget backgroundSoundsWidget;
    BuiltInWidgetRegistry::registerSharedModule(backgroundSoundsWidget);
    // The calendar widgets' buttons and scripts, over the platform's one calendar store.
    CalendarFamilyShared::install(&platform, nullptr,
                                  [&platform](const QString& source) { runAppleScriptDetached(platform, source); });
    static const NextMeetingWidget nextMeetingWidget;
    BuiltInWidgetRegistry::registerSharedModule(nextMeetingWidget);
    static const RemindersWidget remindersWidget;
    BuiltInWidgetRegistry::registerSharedModule(remindersWidget);
    static const WeekCalendarWidget weekCalendarWidget;
    // Registered as a variant under the key "calendar", not as a module of its own. The sun cycle
    // does the same under "weather", the clock styles under "clock" and the device batteries under
    // "battery", so these keys must match the ones the registry knows.
    BuiltInWidgetRegistry::registerSharedVariant(QStringLiteral("calendar"), weekCalendarWidget);
    static const SunCycleWidget sunCycleWidget;
    BuiltInWidgetRegistry::registerSharedVariant(QStringLiteral("weather"), sunCycleWidget);
    // The clock's styles.
    static const FlipClockWidget flipClockWidget;
    static const PixelClockWidget pixelClockWidget;
    static const RingClockWidget ringClockWidget;
    static const OverlapClockWidget overlapClockWidget;
    static const WorldClockWidget worldClockWidget;
    // The list type is spelled out because the five pointers have different types, from which no
    // common element type could be deduced. A new style needs both its own static above and an
    // entry here, or it is never registered.
    for (const BuiltInWidgetModule* style : std::initializer_list<const BuiltInWidgetModule*>{
             &flipClockWidget, &pixelClockWidget, &ringClockWidget, &overlapClockWidget, &worldClockWidget})
        BuiltInWidgetRegistry::registerSharedVariant(QStringLiteral("clock"), *style);

    VoiceMemoModel::install(&platform);
    static const VoiceMemoWidget voiceMemoWidget;
    BuiltInWidgetRegistry::registerSharedModule(voiceMemoWidget);
    // The timers' end actions, chime and notifications run on this platform.
    FocusNotifications::install(&platform);
    static const DayProgressWidget dayProgressWidget;
    BuiltInWidgetRegistry::registerSharedModule(dayProgressWidget);
    static const StopwatchWidget stopwatchWidget;
    BuiltInWidgetRegistry::registerSharedModule(stopwatchWidget);
    static const CountdownTimerWidget countdownTimerWidget;
    BuiltInWidgetRegistry::registerSharedModule(countdownTimerWidget);
    static const PomodoroWidget pomodoroWidget;
    BuiltInWidgetRegistry::registerSharedModule(pomodoroWidget);
    static const DrinkWaterWidget drinkWaterWidget;
    BuiltInWidgetRegistry::registerSharedModule(drinkWaterWidget);
    static const PostureWidget postureWidget;
    BuiltInWidgetRegistry::registerSharedModule(postureWidget);
    static const HabitTrackerWidget habitTrackerWidget;
    BuiltInWidgetRegistry::registerSharedModule(habitTrackerWidget);
    static const TodoWidget todoWidget;
    BuiltInWidgetRegistry::registerSharedModule(todoWidget);
    static const QuickNoteWidget quickNoteWidget;
    BuiltInWidgetRegistry::registerSharedModule(quickNoteWidget);
    // One clipboard history for every clipboard widget, over this platform's clipboard.
    ClipboardHistory::install(&platform);
    static const ClipboardWidget clipboardWidget;
    BuiltInWidgetRegistry::registerSharedModule(clipboardWidget);
    // The Notes widget reads another application by script, on the application's script runner.
    UtilityAppReading::install(
        &platform,
        [&platform](const QString& source, std::chrono::milliseconds timeout,
                    std::function<void(UtilityScriptResult)> done) {
            runAppleScriptAsync(platform, source, timeout).then([done = std::move(done)](const AppleScriptResult& r) {
                // Two kinds are matched by name and whatever is left becomes notAuthorized. A new
                // kind added to AppleScriptResult would thus be reported as a missing permission
                // until it gets a branch of its own.
                const auto kind = r.kind == AppleScriptResult::Kind::output   ? UtilityScriptResult::Kind::output
                                  : r.kind == AppleScriptResult::Kind::failed ? UtilityScriptResult::Kind::failed
                                                                              : UtilityScriptResult::Kind::notAuthorized;
                // The text is passed on for all three kinds, so the receiver has to look at the
                // kind before it treats the text as the script's output.
                done({kind, r.text});
            });
        },
        [&platform](const QString& source) { runAppleScriptDetached(platform, source); });
    // Quick contacts read this platform's address books; Mail, like Notes, is read by script.
    QuickContacts::install(&platform);
    // Contacts, Mail and Notes are registered only after both of their sources are in place: the
    // script callbacks installed above and the address books.
    static const QuickContactsWidget quickContactsWidget;
    BuiltInWidgetRegistry::registerSharedModule(quickContactsWidget);
    static const MailWidget mailWidget;
    BuiltInWidgetRegistry::registerSharedModule(mailWidget);
    static const AppleNotesWidget appleNotesWidget;
    BuiltInWidgetRegistry::registerSharedModule(appleNotesWidget);
    // The system monitors: nothing is read until one is shown.
    SystemSamplerRegistry::install(&platform, platform.sharedSystemMonitors(), platform.sharedAccessoryBatteries());
    static const CPUWidget cpuWidget;
    BuiltInWidgetRegistry::registerSharedModule(cpuWidget);
    static const MemoryWidget memoryWidget;
    BuiltInWidgetRegistry::registerSharedModule(memoryWidget);
    static const NetworkWidget networkWidget;
    BuiltInWidgetRegistry::registerSharedModule(networkWidget);
    static const StorageWidget storageWidget;
    BuiltInWidgetRegistry::registerSharedModule(storageWidget);
    static const TemperatureWidget temperatureWidget;
    BuiltInWidgetRegistry::registerSharedModule(temperatureWidget);
    static const DeviceBatteriesWidget deviceBatteriesWidget;
    // The one system monitor here that joins an existing widget as a variant; the others are
    // modules of their own.
    BuiltInWidgetRegistry::registerSharedVariant(QStringLiteral("battery"), deviceBatteriesWidget);
    static const TopAppsWidget topAppsWidget;
    BuiltInWidgetRegistry::registerSharedModule(topAppsWidget);
    static const SystemStatsWidget systemStatsWidget;
    BuiltInWidgetRegistry::registerSharedModule(systemStatsWidget);
    // The file widgets' models read this platform's files.
    FilesPlatform::install(&platform);
    static const RecentFilesWidget recentFilesWidget;
    BuiltInWidgetRegistry::registerSharedModule(recentFilesWidget);
    static const FileSearchWidget fileSearchWidget;
    BuiltInWidgetRegistry::registerSharedModule(fileSearchWidget);
    static const PinnedWindowWidget pinnedWindowWidget;
    BuiltInWidgetRegistry::registerSharedModule(pinnedWindowWidget);
    // This must stay ahead of the tool widgets' setup, which fetches the same picker back through
    // FilesPlatform::screenPicker(). With the order reversed the tool widgets would be given
    // whatever was there before this call.
    FilesPlatform::installScreenPicker(platform::createScreenPicker(platform));
    static const ScreenshotsWidget screenshotsWidget;
    BuiltInWidgetRegistry::registerSharedModule(screenshotsWidget);
    static const RecentPhotosWidget recentPhotosWidget;
    BuiltInWidgetRegistry::registerSharedModule(recentPhotosWidget);
    FilesPlatform::installDesktopPicture(platform.sharedDesktopPicture());
    static const WallpaperWidget wallpaperWidget;
    BuiltInWidgetRegistry::registerSharedModule(wallpaperWidget);
    // The tool widgets copy to this platform's clipboard and read the emoji chooser's recents.
    ToolWidgetsPlatform::install(&platform, platform.sharedDesktopSettings());
    // Passes on the picker already created for the file widgets instead of creating a second one,
    // so both groups work with one object.
    ToolWidgetsPlatform::installScreenPicker(FilesPlatform::screenPicker());
    static const ColorPickerWidget colorPickerWidget;
    BuiltInWidgetRegistry::registerSharedModule(colorPickerWidget);
    static const ConverterWidget converterWidget;
    BuiltInWidgetRegistry::registerSharedModule(converterWidget);
    static const CalculatorWidget calculatorWidget;
    BuiltInWidgetRegistry::registerSharedModule(calculatorWidget);
    static const EmojiWidget emojiWidget;
    BuiltInWidgetRegistry::registerSharedModule(emojiWidget);
    // The quick toggles share one set of switches over the desktop's services and settings.
    QuickToggleSystem::install(platform::createQuickToggleSwitches(platform), &platform.scheduler());
    // The opener is set for the simulated backend alone; on every other backend this constructor
    // leaves it as it was. The destructor clears it in either case, which is harmless when none
    // was set.
    if (platform.backend() == platform::Backend::sim)
        QuickTogglesWidget::setAutomationSettingsOpener([&platform] {
            openSystemSettingsPane(platform, QStringLiteral("com.apple.preference.security?Privacy_Automation"));
        });
    static const QuickTogglesWidget quickTogglesWidget;
    BuiltInWidgetRegistry::registerSharedModule(quickTogglesWidget);
    LiquidGlass::install(&platform.glassVariants());
    // The now-playing widget's sources are picked with the same chooser as the dock's apps.
    NowPlayingMediaSourceFanOut::setApplicationPicker(
        [&platform](const QString&, std::function<void(std::optional<DockItem>)> done) {
            // The chooser can return several applications but the widget takes one source, so the
            // first is used: a choice of three passes on the first and ignores the other two. An
            // empty choice becomes an empty optional. The answer is given before this callback
            // returns, and the text argument is not used.
            std::vector<DockItem> chosen = chooseApplications(platform);
            done(chosen.empty() ? std::nullopt : std::optional<DockItem>(chosen.front()));
        });
    WidgetCatalogueLookups::install([&platform](const QString& bundleIdentifier) {
        return platform.fileViewer().applicationWithIdentifier(bundleIdentifier);
    });
    // Also a static, so the installed pointer stays valid until the destructor replaces it with
    // null.
    static FooterZoneShelfFactory shelfFactory;
    DockShelfFactory::install(&shelfFactory);
    FooterZoneShelfPages::install();
    // The returned handle is kept as a member and has no matching call in the destructor's body;
    // it is released together with the other members.
    m_hoverSuppression = DockIconHoverSuppression::install(platform.clock(), platform.scheduler());
    // The router gets the wrapper, not bareKeyShortcutLive itself, so it may ask from any thread.
    // The wrapper is a plain function with no captured state, so it cannot refer to a container
    // that is gone.
    m_keyboardInputRouter->setBareKeyShortcutProvider(bareKeyShortcutLiveOnMainThread);
    setRecordedShortcutKeyCodeLookup([](const QString& name) -> std::optional<std::uint16_t> {
        // A name without a shortcut gives an empty optional and not 0, because 0 is itself a
        // possible key code and would look like a recorded key.
        const std::optional<KeyboardShortcut> shortcut = KeyboardShortcutRegistry::shortcut(name);
        return shortcut ? std::optional<std::uint16_t>(shortcut->keyCode) : std::nullopt;
    });
    // The callback is held process-wide while the router belongs to the container. The guarded
    // pointer turns null when the router is destroyed, so a late change notice does nothing
    // instead of reaching a dead object.
    setShortcutsDidChange([router = QPointer<KeyboardInputRouter>(m_keyboardInputRouter.get())] {
        if (router) router->refreshKeyDownTap();
    });
    // Both controllers take the window service and the router by reference. They are made after
    // these two and declared after them in the header, so they are also destroyed before them.
    m_windowSwitcherController =
        std::make_unique<WindowSwitcherController>(platform, *m_quaylineService, *m_keyboardInputRouter);
    m_rerideController = std::make_unique<RerideController>(platform, *m_quaylineService, *m_keyboardInputRouter);

    // Everything the profile manager needs from outside is collected here and then moved into it.
    // The struct must be complete before that move and must not be read after it.
    DockProfileManager::Services profileServices;
    profileServices.nativeDockDefaultAppItems = nativeDockDefaultAppItems(platform);
    profileServices.readNativeDockItems = [&platform]() -> std::optional<std::vector<DockItem>> {
        // Without a system Dock (every desktop but the simulated one) there is nothing to import.
        if (!platform.systemDock().isAvailable()) return std::nullopt;
        return importNativeDockItems(platform);
    };
    profileServices.pruneOrphanedWidgetState = [](const std::vector<WidgetStackConfig>& stacks) {
        // The registry is looked up when the callback runs, not now, so pruning sees the modules
        // registered by then.
        BuiltInWidgetRegistry::shared().pruneOrphanedState(stacks);
    };
    // The lambda goes through paneforge(), so the first question about tracked windows builds the
    // shared window package, and later ones reuse it.
    profileServices.trackedWindows =
        std::make_shared<PaneforgeTrackedWindows>([this]() -> paneforge::Paneforge& { return paneforge(); });
    m_dockProfileManager = std::make_unique<DockProfileManager>(platform, std::move(profileServices));
    DockProfileManager::setShared(m_dockProfileManager.get());
    // Made and shared before RovOzuvi is first asked for below, so MenuBarService's shared
    // instance is already set when it starts following applications.
    m_menuBarService = std::make_unique<MenuBarService>(platform);
    MenuBarService::setShared(m_menuBarService.get());
    // RovOzuvi follows the frontmost app from now on.
    m_dockProfileManager->rovOzuvi();
    // The two hooks below capture this store as a plain pointer. They stay valid because the
    // destructor clears both before the members are destroyed; a further hook that captures the
    // store needs the same treatment there.
    m_pinnedFolderContents = std::make_unique<FileTrayPinnedFolderContentStore>(platform);
    FileTrayPinnedFolderContentStore::setShared(m_pinnedFolderContents.get());
    // Each new dock's tray has its pinned folders listed before its shelf first shows them.
    FileTrayState::setCreationHook(
        [store = m_pinnedFolderContents.get()](FileTrayState&) { store->prewarmPinnedFolders(); });
    // And again as a shelf opens, with the folders it is about to show.
    FooterZoneExpansionView::setPinnedFolderPrewarm(
        [store = m_pinnedFolderContents.get()](const FooterZoneExpansionView::PinnedFolderPrewarm& request) {
            store->prewarm(request.folders, request.limit);
        });
    // A row that drags a file out marks the drag on the panel host, as the dock's cells do.
    DrawerActionRow::setURLDragFactory([](const QUrl& url, std::function<void()> onDragStarted, QWidget* source) {
        // Each drag gets an object of its own, owned by the row that asked for it. The start
        // callback is moved in, so it is handed over once per drag.
        return std::make_unique<DraggableURL>(url, std::move(onDragStarted), DraggableURL::qtDrag(source));
    });
}

// Members go in reverse order; each shared instance unregisters itself as it goes.
AppContainer::~AppContainer() {
    // Its engines give the streams their volume back while the audio hardware is still there.
    AppVolumeModel::install(nullptr);
    // A destructor's body runs before any member is destroyed, so during these calls the services,
    // and the platform behind them, are still usable. Whatever the constructor installs
    // process-wide with a pointer or a captured reference needs its counterpart in this list.
    MicMuteModel::install(nullptr);
    BackgroundSoundsModel::install(nullptr);
    // The hooks go before the store they work over, the reverse of the order in the constructor.
    CalendarFamilyShared::install(nullptr);
    CalendarFamilyStore::install(nullptr);

    VoiceMemoModel::install(nullptr);
    FocusNotifications::install(nullptr);
    ClipboardHistory::install(nullptr);
    // Replaces the script callbacks as well as the platform; the ones set by the constructor
    // capture the platform by reference and must not stay behind.
    UtilityAppReading::install(nullptr);
    SystemSamplerRegistry::install(nullptr, nullptr);
    FilesPlatform::install(nullptr);
    ToolWidgetsPlatform::install(nullptr, nullptr);
    // Keep awake is given back at quit.
    QuickToggleSystem::install(nullptr, nullptr);
    // An empty function is what clears a callback here, just as a null pointer clears an installed
    // object.
    QuickTogglesWidget::setAutomationSettingsOpener({});
    // This hook and the shelf's prewarm hook below hold the pinned-folder store's plain pointer,
    // so both have to be gone before the store is.
    FileTrayState::setCreationHook({});
    DrawerActionRow::setURLDragFactory({});
    FooterZoneExpansionView::setPinnedFolderPrewarm({});
    LiquidGlass::install(nullptr);
    NowPlayingMediaSourceFanOut::setApplicationPicker({});
    WidgetCatalogueLookups::uninstall();
    FooterZoneShelfPages::uninstall();
    DockShelfFactory::install(nullptr);
    // Stops change notices first and then removes the key code lookup, so neither callback
    // outlives the container.
    setShortcutsDidChange({});
    setRecordedShortcutKeyCodeLookup({});
}

// Defined here and not in the header because turning the service into its protocol type needs the
// full class, which the header only declares by name. The same holds for audioService().
MediaServiceProtocol& AppContainer::mediaService() const {
    return *m_mediaService;
}

AudioDeviceServiceProtocol& AppContainer::audioService() const {
    return *m_audioService;
}

VolumeController& AppContainer::volumeController() const {
    return *m_volumeController;
}

// Every call makes new media, weather and window adapters, so callers share the services
// underneath but not the adapters. Clock and scheduler are borrowed pointers to the platform's own
// objects.
BuiltInWidgetServices AppContainer::widgetServices() {
    BuiltInWidgetServices services;
    services.media = std::make_shared<AppWidgetMediaSource>(*m_mediaService);
    services.weather = std::make_shared<AppWidgetWeatherSource>(*m_weatherClient);
    // Calling paneforge() here means that the first request for widget services also builds the
    // window package, if nothing has done so yet.
    services.windows = std::make_shared<AppWidgetWindowSource>(m_platform, paneforge(), *m_quaylineService);
    services.clock = &m_platform.clock();
    services.scheduler = &m_platform.scheduler();
    // These three callbacks capture the platform and not the container, so they depend only on the
    // platform staying alive.
    services.fileManagerRevealTitle = [&platform = m_platform] { return fileManagerRevealTitle(platform); };
    services.revealInFileManager = [&platform = m_platform](const QUrl& url) { revealInFileManager(platform, url); };
    services.openInFileManager = [&platform = m_platform](const QUrl& folder) { openInFileManager(platform, folder); };
    return services;
}

// The first call builds and publishes the package, and later calls return the same object. There
// is no lock around the check, so this belongs on the main thread, as do the accessors below that
// work the same way.
paneforge::Paneforge& AppContainer::paneforge() {
    if (!m_paneforge) {
        m_paneforge = std::make_unique<paneforge::Paneforge>(m_platform);
        paneforge::Paneforge::setShared(m_paneforge.get());
    }
    return *m_paneforge;
}

// Registration sits inside the first-use branch, so each panel is registered exactly once per
// host. The member is set before the panels register, so a nested call to this accessor during
// registration returns the host instead of building another.
PanelCoordinator& AppContainer::panelCoordinator() {
    if (!m_panelCoordinator) {
        m_panelCoordinator = std::make_unique<PanelCoordinator>(m_platform);
        PanelCoordinator::setShared(m_panelCoordinator.get());
        DockLiveWindowPreviewPanel::registerWith(*m_panelCoordinator);
        // The drawer gets plain pointers to the container's audio service and volume controller.
        // Both are declared before the panel host, so they are destroyed after it.
        ControlPanelDrawer::registerWith(*m_panelCoordinator,
                                         {&m_platform, m_audioService.get(), m_volumeController.get()});
        AppActionsPanel::registerWith(*m_panelCoordinator, m_platform, m_mediaService.get());
        DockBulkActionsPanel::registerWith(*m_panelCoordinator, m_platform);
        PinnedItemActionsPanel::registerWith(*m_panelCoordinator, m_platform);
        TrashActionsPanel::registerWith(*m_panelCoordinator);
        PagedScrollPickerView::registerWith(*m_panelCoordinator);
        AppGroupActionsPanel::registerWith(*m_panelCoordinator, m_platform);
        FolderAccordionFanOutView::registerWith(*m_panelCoordinator, m_platform, fileManagerHooks(m_platform));
        FolderFanOutView::registerWith(*m_panelCoordinator, m_platform, fileManagerHooks(m_platform));
        // Called for its effect, with the result ignored: it makes sure the full-size peek exists
        // and is shared once the host does. If the peek was asked for earlier, the existing one is
        // kept.
        fullSizePreviewCoordinator();
    }
    return *m_panelCoordinator;
}

// May be called before the panel host exists; it builds only the peek and does not create the
// host.
WindowFullSizePreviewCoordinator& AppContainer::fullSizePreviewCoordinator() {
    if (!m_fullSizePreviewCoordinator) {
        m_fullSizePreviewCoordinator = std::make_unique<WindowFullSizePreviewCoordinator>(m_platform);
        WindowFullSizePreviewCoordinator::setShared(m_fullSizePreviewCoordinator.get());
    }
    return *m_fullSizePreviewCoordinator;
}

WidgetMarketplace& AppContainer::widgetMarketplace() {
    if (!m_widgetMarketplace) {
        m_widgetMarketplace = std::make_unique<WidgetMarketplace>(m_platform);
        WidgetMarketplace::setShared(m_widgetMarketplace.get());
    }
    return *m_widgetMarketplace;
}

MarketplaceInstaller& AppContainer::marketplaceInstaller() {
    if (!m_marketplaceInstaller) {
        // The marketplace comes first because the installer works on it by reference and takes its
        // widgets directory from it. The accessor creates the marketplace if needed, so callers
        // need not ask for it beforehand.
        WidgetMarketplace& marketplace = widgetMarketplace();
        // The configuration is worked out once, at this first call. A platform that reports no
        // temporary directory gives an empty path instead of stopping the build. Unlike the other
        // lazily built objects here, the installer is not published as a shared instance.
        m_marketplaceInstaller = std::make_unique<MarketplaceInstaller>(
            marketplace, MarketplaceInstaller::Configuration{
                             MarketplaceInstaller::configuredBaseUrl(), marketplace.widgetsDirectory(),
                             m_platform.fileLocations().temporaryDirectory().value_or(QString()),
                             MarketplaceInstaller::BundleHost::over(marketplace)});
    }
    return *m_marketplaceInstaller;
}

MarketplaceWidgetTrial& AppContainer::marketplaceWidgetTrial() {
    if (!m_marketplaceWidgetTrial) {
        // C++ does not fix the order in which these arguments are evaluated, but either order
        // works: marketplaceInstaller() asks for the marketplace itself, so both arguments refer
        // to the same one. The trial is declared after the marketplace, the installer and the
        // profile manager, and so is destroyed before all three.
        m_marketplaceWidgetTrial = std::make_unique<MarketplaceWidgetTrial>(
            m_platform, widgetMarketplace(), marketplaceInstaller(), *m_dockProfileManager);
        MarketplaceWidgetTrial::setShared(m_marketplaceWidgetTrial.get());
    }
    return *m_marketplaceWidgetTrial;
}

} // namespace quayline
