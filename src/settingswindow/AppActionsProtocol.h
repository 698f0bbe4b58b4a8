#pragma once

namespace quayline {

class QuaylineService;
class RerideController;
class ScreenCoordinator;

// The application delegate's actions as the settings window and its pages reach them.
class AppActionsProtocol {
public:
    virtual ~AppActionsProtocol() = default;

    // Brings the application up after onboarding; later calls do nothing.
    virtual void initializeApp() = 0;
    virtual void installStatusItem() = 0;
    virtual void removeStatusItem() = 0;
    virtual void setWindowPreviewsEnabled(bool enabled) = 0;
    // Starts a new copy and quits this one.
    virtual void relaunchApplication() = 0;
    virtual void quitApplication() = 0;
    // The running application's Reride, for its settings page; none before the services exist.
    virtual RerideController* rerideController() { return nullptr; }
    // The screen coordinator of the dock windows; none until the application is initialized.
    virtual ScreenCoordinator* windowsManager() const { return nullptr; }
    virtual bool hasStatusBarItem() const { return false; }
    // The central window service; none before the services exist.
    virtual QuaylineService* quaylineService() const { return nullptr; }

protected:
    AppActionsProtocol() = default;
};

} // namespace quayline
