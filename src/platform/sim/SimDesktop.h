#pragma once

#include "platform/Platform.h"

#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace platform::sim {

class SimAccessibility;
class SimAppMenus;
class SimBadgeSource;
class SimBatteries;
class SimDisplays;
class SimPermissions;
class SimProcessTable;
class SimSessionMonitor;
class SimSystemPower;
class SimConnectionNotifier;
class SimFrontProcess;
class SimOverlayLayer;
class SimSpaces;
class SimInput;
class SimKeyFocus;
class SimMediaPlayers;
class SimLocation;
class SimNotifications;
class SimSystemSounds;
class SimPasteboard;
class SimFileViewer;
class SimKeyTap;
class SimLoginItems;
class SimSystemDock;
class SimWindowCapture;
class SimWindowStash;
class SimWindowServer;
class SimWorkspace;
class VirtualScheduler;

// A simulated desktop for tests: a Platform on the sim backend whose files live under a
// temporary folder and whose time moves only when the test says so.
//
//     SimDesktop desktop;
//     desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 1440, 900}}).addApp({.bundleIdentifier = "a"});
//     desktop.advance(2s);
class SimDesktop {
public:
    SimDesktop();
    ~SimDesktop();
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;

    Platform& platform() const { return *m_platform; }
    const FileLocations& fileLocations() const { return m_platform->fileLocations(); }
    VirtualScheduler& scheduler() const;
    SimDisplays& displays() const;
    SimWorkspace& workspace() const;
    SimSessionMonitor& sessionMonitor() const;
    SimSystemPower& systemPower() const;
    SimLocation& location() const;
    SimPermissions& permissions() const;
    SimLoginItems& loginItems() const;
    SimProcessTable& processTable() const;
    SimWindowServer& windowServer() const;
    SimSpaces& spaces() const;
    // The pointer: its position, held buttons and warps.
    SimInput& input() const;
    SimKeyTap& keyTap() const;
    SimKeyFocus& keyFocus() const;
    SimPasteboard& pasteboard() const;
    SimFileViewer& fileViewer() const;
    // Apps' accessibility trees; also where an app is made to stop answering.
    SimAccessibility& accessibility() const;
    SimWindowCapture& windowCapture() const;
    SimFrontProcess& frontProcess() const;
    SimOverlayLayer& overlayLayer() const;
    SimConnectionNotifier& connectionNotifier() const;
    SimWindowStash& windowStash() const;
    // The system Dock: its preferences, and its process with tiles, badges and switcher once launched.
    SimSystemDock& systemDock() const;
    SimBadgeSource& badgeSource() const;
    // Apps' exported menu bars.
    SimAppMenus& appMenus() const;
    // The media players and what they report as now playing.
    SimMediaPlayers& mediaPlayers() const;
    // The power source the battery tiles read.
    SimBatteries& batteries() const;
    SimNotifications& notifications() const;
    SimSystemSounds& systemSounds() const;

    // An empty visible frame means the whole frame.
    SimDesktop& addDisplay(DisplayInfo display);
    // A zero pid gets the next free one.
    SimDesktop& addApp(RunningApp app);
    // Adds a window in front of the others; an id of 0 gets the next free one. Returns the id
    // (0 when the id was taken).
    WindowId addWindow(WindowInfo window);
    // Adds a space to a display (see SimSpaces); the display's first space is its current one.
    SimDesktop& addSpace(const QString& displayIdentifier, SpaceInfo space);

    // Drains every SerialQueue, the shared thread pool (QThreadPool::globalInstance), the pools of blocking calls
    // (BlockingCallPool) and the event loop and runs work that is due, until nothing is left. False (with a warning)
    // when something never went quiet.
    bool settle();
    // Moves virtual time forward, settling at each instant where work falls due, then settles.
    bool advance(std::chrono::nanoseconds duration);
    // A test that holds a task of the shared thread pool on purpose (to show what must not wait for it) turns
    // this off while it holds it: settling then leaves the pool alone. On by default.
    void setSettlesThreadPool(bool settles) { m_settlesThreadPool = settles; }
    bool settlesThreadPool() const { return m_settlesThreadPool; }

private:
    QTemporaryDir m_root;
    std::unique_ptr<Platform> m_platform;
    pid_t m_nextPid = 1000;
    bool m_settlesThreadPool = true;
};

} // namespace platform::sim
