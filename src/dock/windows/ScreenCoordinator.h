#pragma once

#include "dock/DockAppHooks.h"
#include "platform/Displays.h"
#include "platform/Scheduler.h"
#include "settings/store/DockScreenMode.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace paneforge {
class WindowOverlaySpace;
}

namespace quayline {

class AudioDeviceServiceProtocol;
class DockContainerView;
class DockExpansionController;
class DockIntellihideMonitor;
class DockNavController;
class DockPresenceMonitor;
class FloatingNSWindow;
class KeyboardInputRouter;
class MinimizeGenieAnimator;
class MediaServiceProtocol;
class NativeDockExposeProbe;
class NativeDockMissionControlHider;
class QuaylineService;
class SettingsChanges;
class SettingsUpdateSequence;
class TrashStatusMonitor;
class WidgetPagingStore;
class WindowMouseTracker;

// The owner of every dock bar: one borderless dock window per target display, the application-wide dock
// services they share, and the handling of screen changes (debounced; an unchanged layout only re-applies
// frames, any other change rebuilds every dock window). One instance, held by the application delegate from
// initialization to shutdown; the dock windows are built on the next turn of the main loop. Main thread.
class ScreenCoordinator : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds screenChangeDelay{500};
    static constexpr int overlaySpaceLevel = 100;

    ScreenCoordinator(platform::Platform& platform, MediaServiceProtocol& mediaService,
                      AudioDeviceServiceProtocol& audioService, QuaylineService& quaylineService,
                      KeyboardInputRouter& keyboardInputRouter, DockAppHooks appHooks = {});
    ~ScreenCoordinator() override;

    DockNavController& dockNavController() const { return *m_dockNavController; }
    DockPresenceMonitor& presenceMonitor() const { return *m_presenceMonitor; }
    DockIntellihideMonitor& intellihideMonitor() const { return *m_intellihideMonitor; }
    NativeDockExposeProbe& exposeProbe() const { return *m_exposeProbe; }
    TrashStatusMonitor& trashMonitor() const { return *m_trashMonitor; }
    WidgetPagingStore& widgetPagingStore() const { return *m_widgetPagingStore; }
    // None when the desktop gave no overlay layer.
    paneforge::WindowOverlaySpace* overlaySpace() const { return m_overlaySpace.get(); }
    // The native-Dock hold client; none where the system Dock cannot be held.
    NativeDockMissionControlHider* nativeDockMissionControlHider() const {
        return m_nativeDockMissionControlHider.get();
    }

    // The dock window of each display, by display id.
    const std::map<quint32, std::unique_ptr<FloatingNSWindow>>& windows() const { return m_windows; }
    FloatingNSWindow* window(quint32 displayID) const;
    int windowCount() const { return int(m_windows.size()); }
    // The shelf state of each display, by display id.
    DockExpansionController* expansionController(quint32 displayID) const;
    // The container view hosted in the display's dock window.
    DockContainerView* containerView(quint32 displayID) const;
    const std::optional<QString>& lastAppliedLayoutSignature() const { return m_lastAppliedLayoutSignature; }

    // Tears every dock window down and builds them again for the current target screens.
    void setupWindows();
    // Closes every dock window and empties the per-display tables.
    void teardownWindows();
    // Closes the shelf drawer of every dock at once.
    void collapseAllExpansions();

    // Screen coordinates (bottom-left origin).
    QRectF windowFrame(const platform::DisplayInfo& screen) const;
    // The same with every panel of the dock closed.
    QRectF restingWindowFrame(const platform::DisplayInfo& screen) const;
    QList<platform::DisplayInfo> targetScreens(DockScreenMode mode) const;
    QString layoutSignature(DockScreenMode mode, const QList<platform::DisplayInfo>& screens) const;

    // Screen changes: handled once, screenChangeDelay after the last notification.
    void scheduleScreenChange();
    void handleScreenChange();
    void refreshWindowGeometry(const QList<platform::DisplayInfo>& screens);

Q_SIGNALS:
    void windowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWindow(const platform::DisplayInfo& screen);
    void observeScreenParameters();
    // The settings that choose the dock windows' screens, edges and frames: a change of screen or edge builds the
    // windows again, as a start would; a new thickness only sets the frames.
    void observePlacementSettings();
    void placementSettingsChanged();
    // Which screens carry a dock, and on which edge.
    QString placementSignature(DockScreenMode mode, const QList<platform::DisplayInfo>& screens) const;
    void startOverlaySpaceSettingsTask();
    // The display's container view, hosted in the tracker that fills its window.
    void buildContainer(WindowMouseTracker& tracker, const platform::DisplayInfo& screen);
    void popoverStateChanged(quint32 displayID);
    // Destroyed on the next turn of the main loop: a rebuild may run inside one of their own event handlers.
    void retire(QObject* object);

    platform::Platform& m_platform;
    MediaServiceProtocol& m_mediaService;
    AudioDeviceServiceProtocol& m_audioService;
    QuaylineService& m_quaylineService;
    KeyboardInputRouter& m_keyboardInputRouter;
    DockAppHooks m_appHooks;
    std::unique_ptr<DockNavController> m_dockNavController;
    std::unique_ptr<DockIntellihideMonitor> m_intellihideMonitor;
    std::unique_ptr<paneforge::WindowOverlaySpace> m_overlaySpace;
    std::unique_ptr<NativeDockExposeProbe> m_exposeProbe;
    std::unique_ptr<NativeDockMissionControlHider> m_nativeDockMissionControlHider;
    std::unique_ptr<DockPresenceMonitor> m_presenceMonitor;
    std::unique_ptr<TrashStatusMonitor> m_trashMonitor;
    std::unique_ptr<WidgetPagingStore> m_widgetPagingStore;
    // None without the window package.
    std::unique_ptr<MinimizeGenieAnimator> m_genieAnimator;
    std::map<quint32, std::unique_ptr<DockExpansionController>> m_expansionControllers;
    std::map<quint32, std::unique_ptr<FloatingNSWindow>> m_windows;
    std::map<quint32, platform::DisplayInfo> m_screens;
    QMetaObject::Connection m_screenChangeObserver;
    std::unique_ptr<SettingsUpdateSequence> m_overlaySpaceSettingsTask;
    std::optional<platform::Scheduler::Token> m_screenChangeWorkItem;
    std::optional<QString> m_lastAppliedLayoutSignature;
    std::optional<QString> m_lastAppliedPlacement;
    std::unique_ptr<SettingsChanges> m_placementChanges;
    bool m_placementChangePending = false;
    std::vector<QPointer<QObject>> m_retired;
};

} // namespace quayline
