#pragma once

#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/SettingsPageHooks.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Platform;
class Updater;
struct ReopenRequest;
} // namespace platform

namespace quayline {

class AppContainer;
class FileTrayStorage;
class AutomaticBackupScheduler;
class DockUpdateDriver;
class IconAppearanceMonitor;
class MenuHandler;
class ScreenCoordinator;
class ScriptingInterface;
class StrandedWindowRecovery;
class AppWindowCycling;
class WindowCycler;

// The application delegate: runs the launch sequence, initializes the application once, owns the
// docks and the status item, answers reopen and quit requests and runs the shutdown sequence. Every
// step calls a service of its own subsystem in a fixed order; that order is the contract here.
// Main thread only.
class AppDelegate : public QObject, public AppActionsProtocol {
    Q_OBJECT
public:
    // Creates, in this order, the menu handler, the icon appearance monitor, the backup scheduler and
    // the service container; starts nothing.
    explicit AppDelegate(platform::Platform& platform);
    ~AppDelegate() override;

    // The application's delegate, made so by the program entry; null otherwise.
    static AppDelegate* applicationDelegate();
    static void setApplicationDelegate(AppDelegate* delegate);
    // The system Dock helpers, backups and file manager section that the settings pages call.
    static SettingsPageHooks settingsPageHooks(platform::Platform& platform);

    AppContainer& container() const { return *m_container; }
    MenuHandler& menuHandler() const { return *m_menuHandler; }
    ScreenCoordinator* windowsManager() const override { return m_windowsManager.get(); }
    bool hasStatusBarItem() const override { return m_statusBarItem; }
    QuaylineService* quaylineService() const override;
    platform::Updater* updater() const { return m_updater; }
    DockUpdateDriver* updateDriver() const { return m_updateDriver.get(); }
    IconAppearanceMonitor& iconAppearanceMonitor() const { return *m_iconAppearanceMonitor; }
    AutomaticBackupScheduler& backupScheduler() const { return *m_backupScheduler; }
    bool didInitializeApp() const { return m_didInitializeApp; }

    // Launch sequence: run once, when the event loop has started.
    void applicationDidFinishLaunching();
    // Shutdown sequence: run once, when the application terminates.
    void applicationWillTerminate();
    // A reopen (a second launch asking over the bus). Always false: nothing else handles it.
    bool applicationShouldHandleReopen(const platform::ReopenRequest& request);
    // The quit request: SIGTERM, SIGINT, Quit() over the bus, or the bus name taken by a newer copy.
    void handleQuitEvent();

    void initializeApp() override;
    void setupWindowsManager();
    void teardownWindowsManager();
    void setupUpdater();
    void observeMenuBarIcon();
    void installStatusItem() override;
    void removeStatusItem() override;
    void statusBarIconClicked();
    void setWindowPreviewsEnabled(bool enabled) override;
    // Starts a new copy of our own executable, then terminates.
    void relaunchApplication() override;
    // Sets quitRequested, ends every sheet, terminates.
    void quitApplication() override;
    RerideController* rerideController() override;

private:
    void applyColorScheme();

    platform::Platform& m_platform;
    std::unique_ptr<MenuHandler> m_menuHandler;
    std::unique_ptr<IconAppearanceMonitor> m_iconAppearanceMonitor;
    std::unique_ptr<AutomaticBackupScheduler> m_backupScheduler;
    std::unique_ptr<AppContainer> m_container;
    std::unique_ptr<StrandedWindowRecovery> m_strandedWindows;
    // The file tray's entries live as long as the app, whatever docks come and go.
    std::shared_ptr<FileTrayStorage> m_fileTray;
    // Declared after the container, whose services it uses, so it goes first.
    std::unique_ptr<ScreenCoordinator> m_windowsManager;
    // Repeated activations of an app icon walk its windows; it needs the window hider of the docks.
    std::unique_ptr<AppWindowCycling> m_windowCycling;
    std::unique_ptr<WindowCycler> m_windowCycler;
    std::unique_ptr<DockUpdateDriver> m_updateDriver;
    // The script commands on the application's bus name; before the services they reach, so it goes first.
    std::unique_ptr<ScriptingInterface> m_scripting;
    platform::Updater* m_updater = nullptr;
    bool m_statusBarItem = false;
    bool m_didInitializeApp = false;
    bool m_quitHandlerInstalled = false;
    bool m_didTerminate = false;
    // The marketplace's alerts of the launch pass, shown once the docks have drawn their first frame.
    bool m_holdingLaunchAlerts = false;
    std::vector<std::function<void()>> m_heldLaunchAlerts;
};

} // namespace quayline
