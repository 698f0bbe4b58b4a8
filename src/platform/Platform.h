#pragma once

#include "platform/Accessibility.h"
#include "platform/AccessoryBatteries.h"
#include "platform/AppLifecycle.h"
#include "platform/AppMenus.h"
#include "platform/Appearance.h"
#include "platform/AudioHardware.h"
#include "platform/AudioInputTap.h"
#include "platform/AudioPlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/BackgroundSounds.h"
#include "platform/BadgeSource.h"
#include "platform/Batteries.h"
#include "platform/Calendars.h"
#include "platform/Contacts.h"
#include "platform/Clock.h"
#include "platform/DayChange.h"
#include "platform/ConnectionNotifier.h"
#include "platform/DesktopEntries.h"
#include "platform/DesktopPicture.h"
#include "platform/DesktopSettings.h"
#include "platform/Displays.h"
#include "platform/FileIndex.h"
#include "platform/FileLocations.h"
#include "platform/FileSystem.h"
#include "platform/FileViewer.h"
#include "platform/FrameClock.h"
#include "platform/FrontProcess.h"
#include "platform/GlassVariants.h"
#include "platform/HapticFeedback.h"
#include "platform/Input.h"
#include "platform/KeyFocus.h"
#include "platform/KeyTap.h"
#include "platform/Location.h"
#include "platform/LoginItems.h"
#include "platform/MediaPlayers.h"
#include "platform/Notifications.h"
#include "platform/OverlayLayer.h"
#include "platform/Pasteboard.h"
#include "platform/Permissions.h"
#include "platform/ProcessTable.h"
#include "platform/Scheduler.h"
#include "platform/ScriptRunner.h"
#include "platform/SessionMonitor.h"
#include "platform/Spaces.h"
#include "platform/StatusItem.h"
#include "platform/SystemDock.h"
#include "platform/SystemMonitors.h"
#include "platform/SystemPower.h"
#include "platform/SystemSounds.h"
#include "platform/Updater.h"
#include "platform/WindowCapture.h"
#include "platform/WindowServer.h"
#include "platform/WindowStash.h"
#include "platform/Workspace.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace platform {

class PreferencesDomain;

enum class Backend { x11, sim };

// QUAYLINE_PLATFORM = x11 (default) or sim; nothing for any other value.
std::optional<Backend> backendFromEnvironment(QString* errorMessage);

// One instance of each facility of the chosen backend, handed down by the service container.
class Platform {
public:
    struct Facilities {
        std::unique_ptr<Clock> clock;
        std::unique_ptr<Scheduler> scheduler;
        std::unique_ptr<Workspace> workspace;
        std::unique_ptr<Displays> displays;
        std::unique_ptr<AppLifecycle> appLifecycle;
        std::unique_ptr<StatusItem> statusItem;
        std::unique_ptr<LoginItems> loginItems;
        std::unique_ptr<Updater> updater;
        std::unique_ptr<Appearance> appearance;
        std::unique_ptr<SystemDock> systemDock;
        std::unique_ptr<BadgeSource> badgeSource;
        std::unique_ptr<ScriptRunner> scriptRunner;
        std::unique_ptr<AudioHardware> audioHardware;
        std::unique_ptr<AudioInputTap> audioInputTap;
        // The voice memos' own input level, apart from the microphone meter's tap so neither stops the other.
        std::unique_ptr<AudioInputTap> recordingInputTap;
        std::unique_ptr<AudioRecorder> audioRecorder;
        std::unique_ptr<AudioPlayer> audioPlayer;
        std::unique_ptr<BackgroundSounds> backgroundSounds;
        std::unique_ptr<HapticFeedback> hapticFeedback;
        std::unique_ptr<Permissions> permissions;
        std::unique_ptr<FileViewer> fileViewer;
        // Shared: work on other threads may read them after the platform has gone.
        std::shared_ptr<ProcessTable> processTable;
        std::shared_ptr<DesktopEntries> desktopEntries;
        std::shared_ptr<AppMenus> appMenus;
        std::shared_ptr<FileSystem> fileSystem;
        // None where the desktop keeps no index of files.
        std::shared_ptr<FileIndex> fileIndex;
        std::shared_ptr<Calendars> calendars;
        std::shared_ptr<Contacts> contacts;
        // After the process table, which the sim monitors read.
        std::shared_ptr<SystemMonitors> systemMonitors;
        std::shared_ptr<AccessoryBatteries> accessoryBatteries;
        std::shared_ptr<DesktopPicture> desktopPicture;
        std::shared_ptr<DesktopSettings> desktopSettings;
        std::unique_ptr<WindowCapture> windowCapture;
        std::unique_ptr<FrontProcess> frontProcess;
        std::unique_ptr<OverlayLayer> overlayLayer;
        std::unique_ptr<ConnectionNotifier> connectionNotifier;
        std::unique_ptr<WindowStash> windowStash;
        std::unique_ptr<Accessibility> accessibility;
        std::unique_ptr<SessionMonitor> sessionMonitor;
        std::unique_ptr<SystemPower> systemPower;
        std::unique_ptr<WindowServer> windowServer;
        std::unique_ptr<Spaces> spaces;
        std::unique_ptr<Input> input;
        std::unique_ptr<GlassVariants> glassVariants;
        std::unique_ptr<KeyTap> keyTap;
        std::unique_ptr<KeyFocus> keyFocus;
        std::unique_ptr<Pasteboard> pasteboard;
        std::unique_ptr<MediaPlayers> mediaPlayers;
        std::unique_ptr<Batteries> batteries;
        std::unique_ptr<Location> location;
        std::unique_ptr<Notifications> notifications;
        std::unique_ptr<SystemSounds> systemSounds;
        // After the clock, the scheduler and the session monitor it follows.
        std::unique_ptr<DayChange> dayChange;
    };

    // Builds the backend's facilities. Needs a QGuiApplication (or QApplication) for x11.
    static std::unique_ptr<Platform> create(Backend backend, FileLocations locations);

    Platform(Backend backend, FileLocations locations, Facilities facilities);
    ~Platform();

    Backend backend() const { return m_backend; }
    const FileLocations& fileLocations() const { return m_locations; }
    Clock& clock() const { return *m_facilities.clock; }
    Scheduler& scheduler() const { return *m_facilities.scheduler; }
    Workspace& workspace() const { return *m_facilities.workspace; }
    Displays& displays() const { return *m_facilities.displays; }
    AppLifecycle& appLifecycle() const { return *m_facilities.appLifecycle; }
    StatusItem& statusItem() const { return *m_facilities.statusItem; }
    LoginItems& loginItems() const { return *m_facilities.loginItems; }
    Updater& updater() const { return *m_facilities.updater; }
    Appearance& appearance() const { return *m_facilities.appearance; }
    SystemDock& systemDock() const { return *m_facilities.systemDock; }
    BadgeSource& badgeSource() const { return *m_facilities.badgeSource; }
    ScriptRunner& scriptRunner() const { return *m_facilities.scriptRunner; }
    AudioHardware& audioHardware() const { return *m_facilities.audioHardware; }
    AudioInputTap& audioInputTap() const { return *m_facilities.audioInputTap; }
    AudioInputTap& recordingInputTap() const { return *m_facilities.recordingInputTap; }
    AudioRecorder& audioRecorder() const { return *m_facilities.audioRecorder; }
    AudioPlayer& audioPlayer() const { return *m_facilities.audioPlayer; }
    BackgroundSounds& backgroundSounds() const { return *m_facilities.backgroundSounds; }
    HapticFeedback& hapticFeedback() const { return *m_facilities.hapticFeedback; }
    Permissions& permissions() const { return *m_facilities.permissions; }
    FileViewer& fileViewer() const { return *m_facilities.fileViewer; }
    ProcessTable& processTable() const { return *m_facilities.processTable; }
    DesktopEntries& desktopEntries() const { return *m_facilities.desktopEntries; }
    const FileSystem& fileSystem() const { return *m_facilities.fileSystem; }
    // For work on other threads, which holds them as long as it runs.
    std::shared_ptr<const ProcessTable> sharedProcessTable() const { return m_facilities.processTable; }
    std::shared_ptr<const DesktopEntries> sharedDesktopEntries() const { return m_facilities.desktopEntries; }
    Calendars& calendars() const { return *m_facilities.calendars; }
    // For fetches on other threads, which hold it while they run.
    std::shared_ptr<Calendars> sharedCalendars() const { return m_facilities.calendars; }
    Contacts& contacts() const { return *m_facilities.contacts; }
    // For lookups on other threads, which hold it while they run.
    std::shared_ptr<Contacts> sharedContacts() const { return m_facilities.contacts; }
    // Nothing is opened or read until the first read; other threads hold them while they read.
    SystemMonitors& systemMonitors() const { return *m_facilities.systemMonitors; }
    std::shared_ptr<SystemMonitors> sharedSystemMonitors() const { return m_facilities.systemMonitors; }
    AccessoryBatteries& accessoryBatteries() const { return *m_facilities.accessoryBatteries; }
    std::shared_ptr<AccessoryBatteries> sharedAccessoryBatteries() const { return m_facilities.accessoryBatteries; }
    DesktopPicture& desktopPicture() const { return *m_facilities.desktopPicture; }
    std::shared_ptr<DesktopPicture> sharedDesktopPicture() const { return m_facilities.desktopPicture; }
    // Nothing is looked up until first use.
    DesktopSettings& desktopSettings() const { return *m_facilities.desktopSettings; }
    std::shared_ptr<DesktopSettings> sharedDesktopSettings() const { return m_facilities.desktopSettings; }
    AppMenus& appMenus() const { return *m_facilities.appMenus; }
    std::shared_ptr<AppMenus> sharedAppMenus() const { return m_facilities.appMenus; }
    // Blocking reads: for workers only, which hold it while they run.
    std::shared_ptr<const FileSystem> sharedFileSystem() const { return m_facilities.fileSystem; }
    // Null without an index.
    std::shared_ptr<const FileIndex> sharedFileIndex() const { return m_facilities.fileIndex; }
    WindowCapture& windowCapture() const { return *m_facilities.windowCapture; }
    FrontProcess& frontProcess() const { return *m_facilities.frontProcess; }
    OverlayLayer& overlayLayer() const { return *m_facilities.overlayLayer; }
    ConnectionNotifier& connectionNotifier() const { return *m_facilities.connectionNotifier; }
    WindowStash& windowStash() const { return *m_facilities.windowStash; }
    Accessibility& accessibility() const { return *m_facilities.accessibility; }
    SessionMonitor& sessionMonitor() const { return *m_facilities.sessionMonitor; }
    SystemPower& systemPower() const { return *m_facilities.systemPower; }
    WindowServer& windowServer() const { return *m_facilities.windowServer; }
    Spaces& spaces() const { return *m_facilities.spaces; }
    Input& input() const { return *m_facilities.input; }
    GlassVariants& glassVariants() const { return *m_facilities.glassVariants; }
    KeyTap& keyTap() const { return *m_facilities.keyTap; }
    KeyFocus& keyFocus() const { return *m_facilities.keyFocus; }
    Pasteboard& pasteboard() const { return *m_facilities.pasteboard; }
    MediaPlayers& mediaPlayers() const { return *m_facilities.mediaPlayers; }
    Batteries& batteries() const { return *m_facilities.batteries; }
    Location& location() const { return *m_facilities.location; }
    Notifications& notifications() const { return *m_facilities.notifications; }
    SystemSounds& systemSounds() const { return *m_facilities.systemSounds; }
    DayChange& dayChange() const { return *m_facilities.dayChange; }

    // The product's own preferences domain, opened on its file on first use.
    PreferencesDomain& applicationPreferences();

    // The frame clock of the named display (DisplayInfo::name), made on first use and kept; its rate follows the
    // display's. Empty: the main display's clock; unknown: the main display's rate. Main thread.
    FrameClock& frameClock(const QString& displayName) const;

private:
    double refreshRateOf(const QString& displayName) const;

    Backend m_backend;
    FileLocations m_locations;
    Facilities m_facilities;
    std::unique_ptr<PreferencesDomain> m_applicationPreferences;
    // After the facilities, so the clocks go first.
    mutable std::map<QString, std::unique_ptr<FrameClock>> m_frameClocks;
    mutable bool m_followsDisplays = false;
};

} // namespace platform
