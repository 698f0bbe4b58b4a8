/*
 * Takes the program from launch to shutdown through numbered, logged steps.
 * applicationDidFinishLaunching settles which copy runs, clears leftovers, loads marketplace
 * widgets and migrates settings, then either calls initializeApp or opens the setup page.
 * initializeApp builds the docks, and work their first frame can do without goes to
 * afterFirstFrame, which runs it after a paint or a time limit. m_didInitializeApp and
 * m_didTerminate keep start-up and shutdown from running twice, and deferred work that uses the
 * delegate checks that it still exists. The constructor installs process-wide hooks, which the
 * destructor clears again.
 */
#include "app/AppDelegate.h"

#include "app/AppContainer.h"
#include "app/AppWindowCycling.h"
#include "app/AutomaticBackupScheduler.h"
#include "app/DockItemChooser.h"
#include "app/DockItemOpening.h"
#include "app/DockUpdateDriver.h"
#include "app/FileManager.h"
#include "app/FileManagerSettingsSection.h"
#include "app/LaunchHousekeeping.h"
#include "app/LoaderTables.h"
#include "app/MarketplaceWidgetPanels.h"
#include "app/MenuHandler.h"
#include "app/ModalHelpers.h"
#include "app/NativeDockClone.h"
#include "app/RestartWithDelayedReopen.h"
#include "app/SystemDockPreferences.h"
#include "core/DebugLogger.h"
#include "core/QuitRequested.h"
#include "core/ScreenIdentity.h"
#include "core/StrandedWindowRecovery.h"
#include "core/UpdaterState.h"
#include "core/WindowCycler.h"
#include "dock/bar/DockNavController.h"
#include "dock/cells/FileTrayFolders.h"
#include "dock/cells/FileTrayStorage.h"
#include "dock/icon/IconAppearanceMonitor.h"
#include "dock/windows/DockPresenceMonitor.h"
#include "dock/windows/NativeDockMissionControlHider.h"
#include "dock/windows/ScreenCoordinator.h"
#include "kit/NoFileManagerNotice.h"
#include "paneforge/Logger.h"
#include "paneforge/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/AppGroupActionsPanel.h"
#include "panels/action/PanelFileManager.h"
#include "panels/switcher/RerideController.h"
#include "panels/switcher/WindowSwitcherController.h"
#include "platform/Platform.h"
#include "platform/PreferencesDomain.h"
#include "platform/Scheduler.h"
#include "platform/ScriptingEndpoint.h"
#include "scripting/ScriptingInterface.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/NativeDockMenuReader.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppIconSelectionImage.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/pages/DiagnosticsSection.h"
#include "settingswindow/window/SettingsView.h"
#include "settingswindow/window/SettingsWindow.h"
#include "tunewell/SettingsKit.h"
#include "widgets/framework/MarketplaceWidgetTrial.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>

#include <chrono>
#include <functional>

namespace quayline {
namespace {

// Not owned. setApplicationDelegate is the one place that writes it, so the pointer, the app
// actions and the settings window services change together.
AppDelegate* theApplicationDelegate = nullptr;

// One line per step, before the step runs, so the services' own lines fall between them.
void logStep(const char* sequence, int step, const char* what) {
    // The two arg calls fill %1 and %2 in turn: sequence "Launch" with step 4 gives the tag
    // "[Launch] step 4".
    DebugLogger::log(QStringLiteral("[%1] step %2").arg(QLatin1String(sequence)).arg(step), QLatin1String(what));
}

constexpr auto firstFrameLimit = std::chrono::seconds(1);

// Runs its work once, after the first paint of a visible window (the docks' first frame), or after
// `firstFrameLimit` when none paints (every dock turned off).
class FirstFrameWatch final : public QObject {
public:
    // The context becomes the QObject parent, so destroying it deletes the watch and drops work
    // that has not run yet. The timer callback holds a QPointer because the scheduler does not
    // know about that deletion and may still call it.
    FirstFrameWatch(platform::Scheduler& scheduler, QObject* context, std::function<void()> work)
        : QObject(context)
        , m_scheduler(scheduler)
        , m_work(std::move(work)) {
        QCoreApplication::instance()->installEventFilter(this);
        QPointer<FirstFrameWatch> self(this);
        m_limit = m_scheduler.scheduleAfter(firstFrameLimit, [self] {
            if (self) self->fire();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object sees events for every object of the main thread, so
        // the cheap type test comes first. The first paint of any visible window counts, the
        // settings window included, not just a dock's.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible())
            // Queued: the frame is finished and on its way first.
            QMetaObject::invokeMethod(this, &FirstFrameWatch::fire, Qt::QueuedConnection);
        // The event is only observed. Returning true would swallow it and the widget would not
        // paint.
        return false;
    }

private:
    // Reached from the queued call after a paint or from the time limit, whichever comes first.
    // Several paints can queue several calls before the first one is delivered, so an empty m_work
    // marks the work as done and turns the later calls into no-ops.
    void fire() {
        if (!m_work) return;
        m_scheduler.cancel(m_limit);
        QCoreApplication::instance()->removeEventFilter(this);
        // The work moves to a local because it may destroy the context and with it this watch, and
        // the closure must outlive that. A moved-from std::function is left in an unspecified
        // state, hence the explicit null. Nothing touches a member after work() for the same
        // reason.
        const std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        deleteLater();
        work();
    }

    platform::Scheduler& m_scheduler;
    platform::Scheduler::Token m_limit = 0;
    std::function<void()> m_work;
};

// The watch frees itself: through deleteLater once it fires, or through its parent. Qt calls the
// application filter installed last first, so when one paint sets off several watches their work
// is queued in reverse order of registration. In a launch that goes straight to initializeApp, the
// status item and updater therefore come before the update check, and the held alerts come last.
void afterFirstFrame(platform::Scheduler& scheduler, QObject* context, std::function<void()> work) {
    new FirstFrameWatch(scheduler, context, std::move(work));
}

} // namespace

// Wires platform signals to the delegate and hands out the hooks through which lower layers reach
// application code. The hooks keep references to the platform, which therefore has to outlive this
// object. The docks are not created here; that waits for initializeApp.
AppDelegate::AppDelegate(platform::Platform& platform)
    : m_platform(platform)
    , m_menuHandler(std::make_unique<MenuHandler>(platform))
    , m_iconAppearanceMonitor(std::make_unique<IconAppearanceMonitor>(platform))
    , m_backupScheduler(std::make_unique<AutomaticBackupScheduler>(platform))
    , m_container(std::make_unique<AppContainer>(platform))
    , m_strandedWindows(std::make_unique<StrandedWindowRecovery>(platform.displays(), &platform.input())) {
    connect(&m_platform.appLifecycle(), &platform::AppLifecycle::reopenRequested, this,
            &AppDelegate::applicationShouldHandleReopen);
    connect(&m_platform.statusItem(), &platform::StatusItem::clicked, this, &AppDelegate::statusBarIconClicked);
    // The program runs on without the bus, as it does when there was none at launch.
    platform::AppLifecycle& lifecycle = m_platform.appLifecycle();
    connect(&lifecycle, &platform::AppLifecycle::sessionBusLost, this,
            [&lifecycle] { DebugLogger::log(QStringLiteral("[Instance] ") + lifecycle.busUnavailableNote()); });
    // The dock's confirmations run as the application's own alerts.
    AppGroupActionsPanel::setAlertRunner([](QMessageBox& alert) { return runAlertModal(alert); });
    tunewell::SettingsKit::install({.scheduler = &platform.scheduler(),
                                    .pasteboard = &platform.pasteboard(),
                                    .fileViewer = &platform.fileViewer(),
                                    .haptics = &platform.hapticFeedback(),
                                    .alertRunner = [](QMessageBox& alert) { return runAlertModal(alert); },
                                    .relaunch = [] { restartWithDelayedReopen(); },
                                    .displays = &platform.displays(),
                                    .frontProcess = &platform.frontProcess(),
                                    .input = &platform.input()});
    // A local reference lets the closures bind to the platform itself instead of capturing this.
    platform::Platform& shown = m_platform;
    PanelFileManager::install({.revealTitle = [&shown] { return fileManagerRevealTitle(shown); },
                               .reveal = [&shown](const QUrl& url) { revealInFileManager(shown, url); },
                               .openTrash = [&shown] { openTrash(shown); }});
    NoFileManagerNotice::install([] { tellNoFileManager(); });
    // Once for each run of failed saves; the domain keeps the changes and tries again on its own.
    connect(
        &m_platform.applicationPreferences(), &platform::PreferencesDomain::saveFailed, this,
        [](const QString& reason) {
            QMessageBox alert;
            alert.setIcon(QMessageBox::Warning);
            alert.setTextFormat(Qt::PlainText);
            const QString title = QCoreApplication::translate("Quayline", "Settings Could Not Be Saved");
            alert.setWindowTitle(title);
            alert.setText(title);
            //: %1 is the system's reason, such as "No space left on device"
            alert.setInformativeText(
                QCoreApplication::translate("Quayline",
                                            "Your settings could not be written to disk (%1). Changes are kept "
                                            "while Quayline Pro runs and saved as soon as the disk can be "
                                            "written again; quitting now may lose them.")
                    .arg(reason));
            runAlertModal(alert);
        },
        Qt::QueuedConnection);
}

// The body runs before any member is destroyed, so the hooks and shared pointers are withdrawn
// while the container and docks they lead to still exist. The two comparisons leave a delegate or
// window cycler that someone else has registered since in place. After teardownWindowsManager
// m_windowCycler is null and the last line does nothing.
AppDelegate::~AppDelegate() {
    AppGroupActionsPanel::setAlertRunner({});
    tunewell::SettingsKit::uninstall();
    PanelFileManager::install({});
    NoFileManagerNotice::install({});
    if (theApplicationDelegate == this) setApplicationDelegate(nullptr);
    if (m_windowCycler && WindowCycler::shared() == m_windowCycler.get()) WindowCycler::setShared(nullptr);
}

// Static, so the hooks depend on the platform alone and not on a delegate. Each closure keeps a
// reference to it, so they may be called only while the platform exists.
// makeFileManagerSettingsSection returns a new section without a parent, which the caller has to
// take over.
SettingsPageHooks AppDelegate::settingsPageHooks(platform::Platform& platform) {
    return {
        .readNativeDockPreference = [&platform](const QString& key) { return readNativeDockPreference(platform, key); },
        .hideNativeDock = [&platform] { hideNativeDock(platform); },
        .restoreNativeDock = [&platform] { restoreNativeDock(platform); },
        .applyNativeDockPosition =
            [&platform](NativeDockPosition position) { setNativeDockOrientation(platform, position); },
        // Throws SettingsSaveError with the file error, which the backup section shows.
        .writeBackup = AutomaticBackupScheduler::settingsBackupHooks(platform).writeBackup,
        .listBackups = [&platform] { return AutomaticBackupScheduler::listBackups(platform); },
        .makeFileManagerSettingsSection = [&platform] { return new FileManagerSettingsSection(platform); },
        .fileManagerRevealTitle = [&platform] { return fileManagerRevealTitle(platform); },
        .revealInFileManager =
            [&platform](const QString& path) { revealInFileManager(platform, QUrl::fromLocalFile(path)); }};
}

AppDelegate* AppDelegate::applicationDelegate() {
    return theApplicationDelegate;
}

// Registers the delegate, or with null withdraws everything registered for the previous one. The
// services passed to the settings window are pointers and references into the delegate's
// container, so the null call has to come before that container is destroyed; the destructor makes
// it.
void AppDelegate::setApplicationDelegate(AppDelegate* delegate) {
    theApplicationDelegate = delegate;
    setAppActions(delegate);
    if (!delegate) {
        setSettingsWindowServices({});
        DiagnosticsSection::setSavePanel({});
        return;
    }
    AppContainer& container = delegate->container();
    platform::Platform& platform = delegate->m_platform;
    // Only a desktop with a system Dock has items to clone.
    std::function<void()> cloneNativeDock;
    if (platform.systemDock().isAvailable())
        cloneNativeDock = [&platform, &container] { confirmCloneNativeDock(platform, container.dockProfileManager()); };
    setSettingsWindowServices(
        {.platform = &platform,
         .quaylineService = &container.quaylineService(),
         .updateService = &container.updateService(),
         .marketplace = &container.widgetMarketplace(),
         .installer = &container.marketplaceInstaller(),
         .trial = &container.marketplaceWidgetTrial(),
         .livePreview = WidgetPreviewRenderer::livePreview(
             {.platform = &platform,
              .mediaService = &container.mediaService(),
              .audioService = &container.audioService(),
              .widgetServices = [&container] { return container.widgetServices(); }}),
         .checkForWidgetUpdates = [&container] { container.marketplaceInstaller().refreshUpdates(); },
         .choosers = addItemMenuChoosers(platform),
         .chooseDrawerFolder = [&platform] { return chooseDrawerFolderItem(platform); },
         .chooseFileTrayFolder = [] { return chooseFileTrayFolder(); },
         .pageHooks = settingsPageHooks(platform),
         .cloneNativeDock = std::move(cloneNativeDock)});
    DiagnosticsSection::setSavePanel([](const QString& proposedName) -> std::optional<QString> {
        QFileDialog panel;
        panel.setAcceptMode(QFileDialog::AcceptSave);
        //: Save panel file type
        panel.setNameFilter(QCoreApplication::translate("Quayline", "Plain text (*.log *.txt)"));
        panel.selectFile(proposedName);
        // A cancelled panel and an empty selection both come back as nullopt, so the caller has
        // one case to handle. value(0) gives an empty string for an empty list instead of going
        // out of bounds.
        if (runSavePanelModal(panel) != modalResponseOK) return std::nullopt;
        const QString chosen = panel.selectedFiles().value(0);
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
    });
}

// The order matters: the quit handler is in place before the instance check, the check comes
// before anything is published or deleted, and the migrations come before the docks or the setup
// page read the settings. A copy that hands over to another returns at step 4 and leaves the
// shared folders and settings alone.
void AppDelegate::applicationDidFinishLaunching() {
    platform::AppLifecycle& lifecycle = m_platform.appLifecycle();

    logStep("Launch", 1, "accessory");
    lifecycle.becomeAccessory();
    // A test host runs the application as a plain accessory with nothing else set up.
    if (qEnvironmentVariableIsSet("XCTestConfigurationFilePath")) return;

    logStep("Launch", 2, "quit handler");
    // The flag keeps a second pass from connecting the signal twice, which would call
    // handleQuitEvent twice for one request.
    if (!m_quitHandlerInstalled) {
        m_quitHandlerInstalled = true;
        lifecycle.handleTerminationSignals();
        connect(&lifecycle, &platform::AppLifecycle::quitRequested, this, &AppDelegate::handleQuitEvent);
    }

    logStep("Launch", 3, "application icon");
    // appIconSelectionImage may give no image for the stored selection; the icon then stays as it
    // was.
    if (const auto icon = appIconSelectionImage(SettingsStore::read(SettingsKeys::appIconSelection())))
        QApplication::setWindowIcon(*icon);

    logStep("Launch", 4, "single instance");
    // With the flag set, applicationWillTerminate returns at once. Without it, this copy would run
    // the whole shutdown sequence and could bring the native Dock back while the other copy is
    // still using its own docks.
    if (terminateOtherInstances(m_platform) == platform::InstanceNameStatus::handedOver) {
        // Another copy of this program shows its settings window instead; this one has nothing of its own to end.
        m_didTerminate = true;
        QCoreApplication::exit(0);
        return;
    }

    // Scripts reach the name this copy now owns; commands that need the docks wait for initialization.
    m_scripting = std::make_unique<ScriptingInterface>(m_platform, platform::createScriptingEndpoint(m_platform));
    // A failed publish is logged and the launch goes on. The object is kept in either case, so
    // later code tests m_scripting for existence, not for success.
    if (!m_scripting->publish()) DebugLogger::log(QStringLiteral("[Scripting] not offered: no session bus"));

    // The window server's "SetsCursorInBackground" has no counterpart on X11: any client may set the
    // pointer shape over its own windows whether or not it is active.
    logStep("Launch", 5, "settings window state, edit menu");
    // The setting is stored, so a run that ended with the window open could have left it true. No
    // settings window is open at this point of the launch.
    SettingsStore::write(SettingsKeys::settingsWindowVisible(), false);
    installEditMenu();

    logStep("Launch", 6, "file tray folders");
    removeTemporaryDropsFolder(m_platform);
    removeShelfFolderUnlessPersisted(m_platform);

    logStep("Launch", 7, "marketplace widgets");
    WidgetMarketplace& marketplace = m_container->widgetMarketplace();
    marketplace.setAlertPresenter([this](const QString& message, const QString& informativeText) {
        // The texts are copied into the closure, since a held alert is shown long after this call
        // has returned. While m_holdingLaunchAlerts is set the closure is stored, and afterwards
        // it runs on the spot.
        auto show = [message, informativeText] {
            QMessageBox alert;
            alert.setIcon(QMessageBox::Warning);
            alert.setWindowTitle(message);
            alert.setText(message);
            alert.setInformativeText(informativeText);
            // Widget names come from the bundles.
            alert.setTextFormat(Qt::PlainText);
            runAlertModal(alert);
        };
        if (m_holdingLaunchAlerts)
            m_heldLaunchAlerts.push_back(std::move(show));
        else
            show();
    });
    marketplace.setPanelCloser(closeMarketplaceWidgetPanels);
    // The docks come first: what the pass has to tell waits until they have drawn.
    m_holdingLaunchAlerts = true;
    marketplace.loadAll();
    m_container->marketplaceWidgetTrial().removeStaleTrials();
    // A download stopped by a kill or a crash left its partial archive and work folder.
    m_container->marketplaceInstaller().removeLeftovers();
    {
        QPointer<AppDelegate> self(this);
        afterFirstFrame(m_platform.scheduler(), this, [self] {
            if (!self) return;
            // Cleared before the list is taken: an alert raised while a held one is open is then
            // shown directly and not added to a list that nobody empties again.
            self->m_holdingLaunchAlerts = false;
            // Each alert runs a nested event loop in which the delegate may be destroyed or the
            // shutdown sequence may run. The list is therefore moved to a local, which stays
            // valid, and both conditions are checked again before every alert. With three held and
            // shutdown during the second, the third is dropped. The clear() gives the moved-from
            // member a defined, empty state.
            const std::vector<std::function<void()>> held = std::move(self->m_heldLaunchAlerts);
            self->m_heldLaunchAlerts.clear();
            for (const std::function<void()>& show : held)
                if (self && !self->m_didTerminate) show();
        });
    }

    logStep("Launch", 8, "migrations");
    // Covers the displays connected now. All four mappings are migrated with the same identifiers,
    // so a display has one key across them, and this has to be done before setupWindowsManager
    // creates the docks.
    QStringList screenIdentifiers;
    for (const platform::DisplayInfo& screen : m_platform.displays().displays())
        screenIdentifiers << ScreenIdentity::stableIdentifier(m_platform.displays(), screen);
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayDockEnabledMapping, screenIdentifiers);
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayProfileMapping, screenIdentifiers);
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayDockPositionMapping, screenIdentifiers);
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayDockPinOffsetMapping, screenIdentifiers);
    reconcileStoredLists();

    logStep("Launch", 9, "marketplace update check");
    // Not awaited, and its failure is dropped. A transfer starts the network and TLS machinery, which the docks'
    // first frame does not need: it waits until that frame is drawn.
    QPointer<AppDelegate> self(this);
    afterFirstFrame(m_platform.scheduler(), this, [self] {
        if (self && !self->m_didTerminate) self->m_container->marketplaceInstaller().refreshUpdates();
    });
    // By the first frame the program and the libraries it starts with are bound: the loader's tables are done with.
    afterFirstFrame(m_platform.scheduler(), this, [] {
        // The division is whole-number: 1536 bytes are logged as 1 KiB. This closure needs no
        // check of the delegate because it uses none of its state.
        DebugLogger::log(QStringLiteral("[Launch] loader tables given back: %1 KiB").arg(releaseLoaderTables() / 1024));
    });

    logStep("Launch", 10, "native Dock");
    // The Dock is hidden only when the user chose that and its present autohide delay does not
    // already keep it hidden, so a launch that finds it hidden leaves the system's preferences
    // untouched.
    if (SettingsStore::read(SettingsKeys::nativeDockDisabled()) &&
        !nativeDockAutohideDelayKeepsItHidden(readNativeDockPreference(m_platform, QStringLiteral("autohide-delay"))))
        hideNativeDock(m_platform);

    // A first launch waits for onboarding: the Setup page starts the application once the user is through it.
    if (SettingsStore::read(SettingsKeys::hasCompletedOnboarding())) {
        logStep("Launch", 11, "initialize");
        initializeApp();
    } else {
        logStep("Launch", 11, "onboarding");
        openSettingsWindow(SettingsView::setupPage, true);
    }
}

// Can be called from the launch sequence and through the app actions interface. The flag is set
// before the first step, so a repeated call returns at once, even one made while the steps are
// still running.
void AppDelegate::initializeApp() {
    if (m_didInitializeApp) return;
    m_didInitializeApp = true;

    logStep("Init", 2, "window package");
    m_container->paneforge();

    logStep("Init", 3, "window package log hook");
    // The handler goes in before logging is enabled in the next step, so that the package's first
    // messages already reach the debug log.
    paneforge::Logger::setHandler([](const QString& level, const QString& message, const QString& details) {
        DebugLogger::logPackageMessage(level, message, details);
    });

    logStep("Init", 4, "window package logging");
    paneforge::Logger::setEnabled(SettingsStore::read(SettingsKeys::debugModeEnabled()));

    logStep("Init", 5, "window service");
    m_container->quaylineService().configurePaneforge();

    logStep("Init", 6, "window switcher, Reride");
    m_container->windowSwitcherController().start();
    m_container->rerideController().start();

    logStep("Init", 7, "colour scheme");
    applyColorScheme();

    logStep("Init", 8, "docks");
    // The docks hand every panel to the shared host, which they find only when it exists before them.
    m_container->panelCoordinator();
    setupWindowsManager();

    // Null when the launch sequence ended before the scripting step. The docks are passed as a
    // function, not a pointer: it is evaluated on each use and gives null after
    // teardownWindowsManager instead of a stale address.
    if (m_scripting)
        m_scripting->setServices(ScriptingServices{&m_container->windowSwitcherController(),
                                                   &m_container->quaylineService(),
                                                   [this] { return m_windowsManager.get(); }});

    logStep("Init", 9, "menu bar icon commands");
    observeMenuBarIcon();

    // Nothing in the docks' first frame needs these: they wait until it is drawn.
    QPointer<AppDelegate> self(this);
    // The watch starts here, so after onboarding it waits for the next paint of any visible
    // window, at most for the time limit. The updater step hands the screen coordinator to its
    // driver, which is why it has to follow the docks step.
    afterFirstFrame(m_platform.scheduler(), this, [self] {
        if (!self || self->m_didTerminate) return;
        logStep("Init", 10, "status item");
        if (SettingsStore::read(SettingsKeys::showMenuBarIcon())) self->installStatusItem();

        logStep("Init", 11, "updater");
        self->setupUpdater();

        logStep("Init", 12, "automatic backups");
        self->m_backupScheduler->start();
    });
}

void AppDelegate::applyColorScheme() {
    platform::Appearance& appearance = m_platform.appearance();
    switch (SettingsStore::read(SettingsKeys::appColorScheme())) {
    case AppColorSchemeOverride::system:
        // nullopt removes the application's own choice, so the desktop's scheme applies.
        appearance.setApplicationColorScheme(std::nullopt);
        break;
    case AppColorSchemeOverride::light:
        appearance.setApplicationColorScheme(platform::ColorScheme::light);
        break;
    case AppColorSchemeOverride::dark:
        appearance.setApplicationColorScheme(platform::ColorScheme::dark);
        break;
    }
}

// Does nothing while docks exist, and can build them again after teardownWindowsManager. The file
// tray storage is fetched once and kept across such rebuilds. The window cycler is built on
// m_windowCycling, so that comes first, and it is shared only once it is complete.
void AppDelegate::setupWindowsManager() {
    if (m_windowsManager) return;
    if (!m_fileTray) m_fileTray = FileTrayStorage::shared(m_platform);
    m_windowsManager = std::make_unique<ScreenCoordinator>(
        m_platform, m_container->mediaService(), m_container->audioService(), m_container->quaylineService(),
        m_container->keyboardInputRouter(),
        DockAppHooks{.openSettingsWindow = [] { openSettingsWindow(std::nullopt, false); },
                     .openItem = [this](const DockItem& item) { openDockItem(m_platform, item); },
                     .openTrash = [this] { openTrash(m_platform); },
                     .widgetServices = [this] { return m_container->widgetServices(); }});
    m_windowCycling =
        std::make_unique<AppWindowCycling>(m_platform, m_container->paneforge(), m_container->quaylineService());
    m_windowCycler = std::make_unique<WindowCycler>(m_platform, *m_windowCycling);
    WindowCycler::setShared(m_windowCycler.get());
    m_iconAppearanceMonitor->start();
}

// Takes the docks down in reverse dependency order and can be called when none exist. The windows
// go first, then navigation, and then restoreAll, which has to run while m_windowsManager still
// exists because the window hider is reached through it.
void AppDelegate::teardownWindowsManager() {
    m_iconAppearanceMonitor->stop();
    if (m_windowsManager) {
        m_windowsManager->teardownWindows();
        DockNavController& navigation = m_windowsManager->dockNavController();
        navigation.teardown();
        navigation.clearWakeSubscription();
        navigation.activeWindowHider().restoreAll();
        if (NativeDockMissionControlHider* hider = m_windowsManager->nativeDockMissionControlHider()) hider->stop();
    }
    // The shared pointer is not owning, so it is cleared before the cycler is destroyed. The
    // cycler goes before the cycling object it was built on.
    if (WindowCycler::shared() == m_windowCycler.get()) WindowCycler::setShared(nullptr);
    m_windowCycler.reset();
    m_windowCycling.reset();
    m_windowsManager.reset();
}

void AppDelegate::setupUpdater() {
    UpdaterState& state = m_container->updateService();
    auto driver = std::make_unique<DockUpdateDriver>(m_platform);
    driver->setScreenCoordinator(m_windowsManager.get());
    platform::Updater& updater = m_platform.updater();
    updater.setDelegate(&state);
    updater.setUserDriver(driver.get());
    QString error;
    if (!updater.start(&error)) {
        DebugLogger::log(QStringLiteral("[Updater] Failed to start"), error);
        updater.setDelegate(nullptr);
        return;
    }
    // Set only after a successful start, so updater() and updateDriver() return null until then.
    // The state has to know the updater before it can be asked for a background check.
    m_updater = &updater;
    m_updateDriver = std::move(driver);
    state.setUpdater(&updater);
    state.checkForUpdatesInBackground();
}

// The first handler turns the icon off whatever the stored value is, and the second turns it on.
// Both write the setting as well as changing the item, so the choice still holds at the next
// launch, when initializeApp reads it.
void AppDelegate::observeMenuBarIcon() {
    QPointer<AppDelegate> self(this);
    m_menuHandler->setToggleMenuBarIcon([self] {
        if (!self) return;
        SettingsStore::write(SettingsKeys::showMenuBarIcon(), false);
        self->removeStatusItem();
    });
    m_menuHandler->setShowMenuBarIcon([self] {
        if (!self) return;
        SettingsStore::write(SettingsKeys::showMenuBarIcon(), true);
        self->installStatusItem();
    });
}

void AppDelegate::installStatusItem() {
    if (m_statusBarItem) return;
    // Where no tray exists there is no item; nothing else happens.
    m_statusBarItem = m_platform.statusItem().install();
}

void AppDelegate::removeStatusItem() {
    if (!m_statusBarItem) return;
    m_platform.statusItem().remove();
    m_statusBarItem = false;
}

void AppDelegate::statusBarIconClicked() {
    if (!m_statusBarItem) return;
    DebugLogger::log(QStringLiteral("[StatusItem] clicked"));
    // A fresh menu for this click only: the item holds none between clicks.
    const std::unique_ptr<QMenu> menu = m_menuHandler->makeStatusMenu();
    // The menu is owned by this method and deleted when it returns, so the pointer is valid for
    // the length of this call.
    m_platform.statusItem().showMenu(menu.get());
}

// Turning previews on configures the window package only if tracking is not active yet, then
// starts tracking, and reconciles last so that overlap is worked out with tracking running.
// Turning them off clears the overlap state but does not stop tracking. In both cases the docks'
// presence is refreshed, if there are docks.
void AppDelegate::setWindowPreviewsEnabled(bool enabled) {
    QuaylineService& service = m_container->quaylineService();
    if (enabled) {
        if (!service.isTrackingActive()) service.configurePaneforge();
        service.startTracking();
        service.reconcileDockOverlapForAllWindows();
    } else {
        service.resetDockOverlapState();
    }
    if (m_windowsManager) m_windowsManager->presenceMonitor().refresh();
}

bool AppDelegate::applicationShouldHandleReopen(const platform::ReopenRequest& request) {
    // The leading slash makes the whole file name match: "/usr/libexec/intelligencecontextd" is
    // ignored, while a program named "myintelligencecontextd" opens the settings window. So does a
    // request without a positive process id, whatever path it carries.
    if (request.senderPid > 0 && request.senderExecutable.endsWith(QLatin1String("/intelligencecontextd"))) {
        DebugLogger::log(QStringLiteral("[Reopen] Ignoring reopen event from system context daemon"));
        return false;
    }
    openSettingsWindow(std::nullopt, false);
    return false;
}

void AppDelegate::handleQuitEvent() {
    quitApplication();
}

QuaylineService* AppDelegate::quaylineService() const {
    return m_container ? &m_container->quaylineService() : nullptr;
}

RerideController* AppDelegate::rerideController() {
    return m_container ? &m_container->rerideController() : nullptr;
}

void AppDelegate::quitApplication() {
    // Set before the sheets are rejected, so code that runs as they close can already tell that
    // the application is quitting.
    quitRequested = true;
    // A sheet is a window-modal dialog on one of our windows, dialogs included.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* sheet = qobject_cast<QDialog*>(window);
        // All four conditions are needed: a dialog without a parent, a hidden one or an
        // application-modal one is not a sheet and is left alone. reject() ends the sheet as if
        // the user had cancelled it.
        if (sheet && sheet->parentWidget() && sheet->isVisible() && sheet->windowModality() == Qt::WindowModal)
            sheet->reject();
    }
    QCoreApplication::quit();
}

// The new copy waits for this one to end, so it reads the preferences after this copy's last save.
void AppDelegate::relaunchApplication() {
    restartWithDelayedReopen();
}

// Runs its steps once; a second call, or one in a copy that handed over at launch, returns at the
// guard. It also works when initializeApp has not run, since teardownWindowsManager and
// removeStatusItem accept that nothing was set up.
void AppDelegate::applicationWillTerminate() {
    if (m_didTerminate) return;
    m_didTerminate = true;
    // Scripts lose their services before the first of them stops, so a late command cannot reach a
    // controller that is being shut down.
    if (m_scripting) m_scripting->setServices(std::nullopt);

    logStep("Shutdown", 1, "widget try-out");
    m_container->marketplaceWidgetTrial().end();

    logStep("Shutdown", 2, "window switcher, Reride");
    m_container->windowSwitcherController().stop();
    m_container->rerideController().stop();

    logStep("Shutdown", 3, "docks");
    teardownWindowsManager();

    logStep("Shutdown", 4, "panel");
    m_container->panelCoordinator().hide(false, false);

    logStep("Shutdown", 5, "native-Dock menu reader");
    m_container->quaylineService().nativeDockMenu().stop();

    logStep("Shutdown", 6, "native Dock");
    // Both settings have to be on. With restoring chosen but the native Dock not disabled, the
    // Dock was not hidden on the user's behalf and its preferences are left as they are.
    if (SettingsStore::read(SettingsKeys::restoreNativeDockOnQuit()) &&
        SettingsStore::read(SettingsKeys::nativeDockDisabled()))
        restoreNativeDock(m_platform);

    logStep("Shutdown", 7, "status item");
    removeStatusItem();
}

} // namespace quayline
