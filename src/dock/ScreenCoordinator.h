#pragma once

#include <QObject>

#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

class AudioDeviceServiceProtocol;
class DockNavController;
class DockPresenceMonitor;
class KeyboardInputRouter;
class MediaServiceProtocol;
class NativeDockMissionControlHider;
class QuaylineService;

// The per-display owner of the dock windows and their monitors. One instance, held by the application
// delegate from initialization to shutdown; the dock windows are built on the next turn of the main loop.
class ScreenCoordinator : public QObject {
    Q_OBJECT
public:
    ScreenCoordinator(platform::Platform& platform, MediaServiceProtocol& mediaService,
                      AudioDeviceServiceProtocol& audioService, QuaylineService& quaylineService,
                      KeyboardInputRouter& keyboardInputRouter);
    ~ScreenCoordinator() override;

    DockNavController& dockNavController() const { return *m_dockNavController; }
    DockPresenceMonitor& presenceMonitor() const { return *m_presenceMonitor; }
    // The native-Dock hold client; none where the system Dock cannot be held.
    NativeDockMissionControlHider* nativeDockMissionControlHider() const {
        return m_nativeDockMissionControlHider.get();
    }

    int windowCount() const { return m_windowCount; }

    // Closes every dock window.
    void teardownWindows();
    // Closes the shelf drawer of every dock.
    void collapseAllShelves();

private:
    void setupWindows();

    platform::Platform& m_platform;
    MediaServiceProtocol& m_mediaService;
    AudioDeviceServiceProtocol& m_audioService;
    QuaylineService& m_quaylineService;
    KeyboardInputRouter& m_keyboardInputRouter;
    std::unique_ptr<DockNavController> m_dockNavController;
    std::unique_ptr<NativeDockMissionControlHider> m_nativeDockMissionControlHider;
    std::unique_ptr<DockPresenceMonitor> m_presenceMonitor;
    int m_windowCount = 0;
};

} // namespace quayline
