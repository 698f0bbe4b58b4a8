#pragma once

#include "dock/bar/DockIconHoverSuppression.h"
#include "widgets/framework/BuiltInWidgetServices.h"

#include <memory>

namespace paneforge {
class Paneforge;
class SystemPermissions;
} // namespace paneforge

namespace platform {
class Platform;
}

namespace quayline {

class AudioDeviceManager;
class AudioDeviceServiceProtocol;
class VolumeController;
class WeatherClient;
class DockProfileManager;
class FileTrayPinnedFolderContentStore;
class KeyboardInputRouter;
class MarketplaceWidgetTrial;
class MediaRemoteService;
class MediaServiceProtocol;
class MenuBarService;
class PanelCoordinator;
class QuaylineService;
class RerideController;
class UpdaterState;
class WidgetMarketplace;
class MarketplaceInstaller;
class WindowFullSizePreviewCoordinator;
class WindowSwitcherController;

// The application-wide services that outlive every window, built once, on the main thread, when the
// application delegate is created. Nothing is started here. The process-wide single instances are
// registered as their types' shared() while the container lives.
class AppContainer {
public:
    explicit AppContainer(platform::Platform& platform);
    ~AppContainer();
    AppContainer(const AppContainer&) = delete;
    AppContainer& operator=(const AppContainer&) = delete;

    MediaServiceProtocol& mediaService() const;
    UpdaterState& updateService() const { return *m_updateService; }
    AudioDeviceServiceProtocol& audioService() const;
    VolumeController& volumeController() const;
    QuaylineService& quaylineService() const { return *m_quaylineService; }
    KeyboardInputRouter& keyboardInputRouter() const { return *m_keyboardInputRouter; }
    WindowSwitcherController& windowSwitcherController() const { return *m_windowSwitcherController; }
    RerideController& rerideController() const { return *m_rerideController; }
    DockProfileManager& dockProfileManager() const { return *m_dockProfileManager; }

    // Shared instances built on first use.
    paneforge::Paneforge& paneforge();
    PanelCoordinator& panelCoordinator();
    // The dock preview panel's full-size peek, built with the panel host.
    WindowFullSizePreviewCoordinator& fullSizePreviewCoordinator();
    WidgetMarketplace& widgetMarketplace();
    // Talks to the marketplace server of the build; bundles load through the engine's checked loader.
    MarketplaceInstaller& marketplaceInstaller();
    MarketplaceWidgetTrial& marketplaceWidgetTrial();

    // The services a widget context hands to modules: fresh media, weather and window adapters over the
    // container's services, and the platform's clock and scheduler.
    BuiltInWidgetServices widgetServices();
    // The process's weather client, also WeatherClient::shared() while the container lives.
    WeatherClient& weatherClient() const { return *m_weatherClient; }

private:
    platform::Platform& m_platform;
    // The process's Accessibility and screen-capture grants, read by every settings page that shows them; it goes
    // last, after the window package that asks it.
    std::unique_ptr<paneforge::SystemPermissions> m_systemPermissions;
    std::unique_ptr<MediaRemoteService> m_mediaService;
    std::unique_ptr<UpdaterState> m_updateService;
    std::unique_ptr<AudioDeviceManager> m_audioService;
    std::unique_ptr<VolumeController> m_volumeController;
    std::unique_ptr<QuaylineService> m_quaylineService;
    std::unique_ptr<KeyboardInputRouter> m_keyboardInputRouter;
    std::unique_ptr<WindowSwitcherController> m_windowSwitcherController;
    std::unique_ptr<RerideController> m_rerideController;
    std::unique_ptr<DockProfileManager> m_dockProfileManager;
    std::unique_ptr<paneforge::Paneforge> m_paneforge;
    std::unique_ptr<PanelCoordinator> m_panelCoordinator;
    std::unique_ptr<WindowFullSizePreviewCoordinator> m_fullSizePreviewCoordinator; // fades the host's panel
    std::unique_ptr<MenuBarService> m_menuBarService;
    std::unique_ptr<WidgetMarketplace> m_widgetMarketplace;
    std::unique_ptr<MarketplaceInstaller> m_marketplaceInstaller; // uses the marketplace, so goes first
    std::unique_ptr<MarketplaceWidgetTrial> m_marketplaceWidgetTrial;
    std::unique_ptr<FileTrayPinnedFolderContentStore> m_pinnedFolderContents;
    // The clock and queue of the icons' hover hold while the row scrolls.
    std::unique_ptr<DockIconHoverSuppression::Installation> m_hoverSuppression;
    std::unique_ptr<WeatherClient> m_weatherClient;
};

} // namespace quayline
