#pragma once

#include "dock/windows/NativeDockExposeProbe.h"
#include "dock/windows/WindowSample.h"
#include "platform/Scheduler.h"
#include "platform/WindowServer.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
struct DisplayInfo;
} // namespace platform

namespace paneforge {
class ExposeStateSignal;
class WindowOverlaySpace;
struct ManagedDisplay;
} // namespace paneforge

namespace quayline {

class DockIntellihideMonitor;
class NativeDockMissionControlHider;

// Decides for every display whether its dock steps aside (a full-screen window or space, a covering
// window, show desktop) and whether Mission Control shows; hands the window samples of every sweep to the
// intellihide monitor. One per application, main thread.
class DockPresenceMonitor : public QObject {
    Q_OBJECT
public:
    enum class Reason : uint8_t { fullscreenSpace, coveringWindow, showDesktop };
    using Reasons = QHash<QString, Reason>;

    // One window sweep.
    struct PresenceSweep {
        QList<platform::WindowInfo> windowInfos; // what the log reads
        QList<WindowSample> windows;
        // Frames of the windows in the desktop's own full-screen state: a full-screen space of their display.
        QList<QRectF> fullScreenWindows;
        bool dockWindowShown = false;
        bool allSwept = false;
        int sweptCount = 0;
    };

    Q_PROPERTY(QSet<QString> fullscreenDisplays READ fullscreenDisplays NOTIFY fullscreenDisplaysChanged)
    Q_PROPERTY(Reasons fullscreenReasons READ fullscreenReasons NOTIFY fullscreenReasonsChanged)
    Q_PROPERTY(bool missionControlActive READ missionControlActive NOTIFY missionControlActiveChanged)

    DockPresenceMonitor(platform::Platform& platform, DockIntellihideMonitor& intellihide,
                        paneforge::WindowOverlaySpace* overlaySpace, NativeDockExposeProbe& exposeProbe,
                        NativeDockMissionControlHider* nativeFendrel);
    ~DockPresenceMonitor() override;

    static QString reasonName(std::optional<Reason> reason);

    // One full recomputation.
    void refresh();
    int refreshCount() const { return m_refreshCount; }
    // The show-desktop tile was used.
    void requestShowDesktop();
    bool needsMonitoring() const;

    // The dock's hide-in-full-screen setting, as the presence readers last applied it.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Starts or stops the event subscriptions as needsMonitoring says.
    void updateSubscriptions();
    bool isSubscribed() const { return m_subscribed; }

    const QSet<QString>& fullscreenDisplays() const { return m_fullscreenDisplays; }
    const Reasons& fullscreenReasons() const { return m_fullscreenReasons; }
    bool missionControlActive() const { return m_missionControlActive; }
    bool showDesktopRequested() const { return m_showDesktopRequested; }
    bool exposeBurstActive() const { return m_exposeBurstActive; }
    bool inSpaceTransition() const { return m_inSpaceTransition; }

    PresenceSweep sweepWindows() const;

Q_SIGNALS:
    void fullscreenDisplaysChanged();
    void fullscreenReasonsChanged();
    void missionControlActiveChanged();

private:
    Reasons computeReasons(const PresenceSweep& sweep, const QList<paneforge::ManagedDisplay>& managed,
                           bool checkSpaces, bool showDesktop) const;
    bool isFullscreenSpace(const platform::DisplayInfo& screen, const QList<paneforge::ManagedDisplay>& managed,
                           const PresenceSweep& sweep) const;
    std::optional<QRectF> belowMenuBarArea(const platform::DisplayInfo& screen, const QRectF& bounds) const;
    // How a window covers a display: its whole bounds, the area below its menu bar (given only where that counts),
    // or neither.
    enum class Cover : uint8_t { none, fullDisplay, belowMenuBar };
    Cover coverOf(const WindowSample& window, const platform::DisplayInfo& screen, const QRectF& bounds,
                  const std::optional<QRectF>& below) const;
    bool handleNativeDockReading(bool dockShown, std::optional<NativeDockExposeProbe::Reading> reading);
    void handleProbeReading(NativeDockExposeProbe::Reading reading);
    void setMissionControlActive(bool active);
    void startExposeBurst();
    void exposeBurstTick(int remaining);
    void updateExposeWatch();
    void startSubscriptions();
    void stopSubscriptions();
    void handleWindowEvent(const platform::WindowInfo* window, bool disappeared);
    bool windowLooksFullscreen(const QRectF& frame) const;
    void scheduleRecompute();
    void beginSpaceSettle();
    bool intellihideActive() const;
    void logPresence(const Reasons& newReasons, const PresenceSweep& sweep,
                     const QList<paneforge::ManagedDisplay>& managed) const;
    void cancel(std::optional<platform::Scheduler::Token>& work);
    // Main-thread work that does nothing once the monitor is gone.
    platform::Scheduler::Token schedule(double seconds, std::function<void()> work);

    platform::Platform& m_platform;
    QSet<QString> m_fullscreenDisplays;
    Reasons m_fullscreenReasons;
    bool m_missionControlActive = false;
    DockIntellihideMonitor& m_intellihide;
    paneforge::WindowOverlaySpace* m_overlaySpace;
    NativeDockExposeProbe& m_exposeProbe;
    NativeDockMissionControlHider* m_nativeFendrel;
    bool m_enabled = false;
    bool m_showDesktopRequested = false;
    std::unique_ptr<paneforge::ExposeStateSignal> m_exposeSignal;
    std::optional<platform::Scheduler::Token> m_exposeBurstWork;
    bool m_exposeBurstActive = false;
    std::optional<platform::Scheduler::Token> m_exposeWatchWork;
    bool m_exposeReadInFlight = false;
    bool m_lastDockWindowShown = false;
    bool m_exposeConfirmed = false;
    bool m_subscribed = false;
    std::vector<QMetaObject::Connection> m_subscriptions;
    std::optional<platform::Scheduler::Token> m_recomputeWork;
    std::optional<platform::Scheduler::Token> m_settleWork;
    bool m_inSpaceTransition = false;
    // The desktop's own show-desktop mode, where it has one (x11: _NET_SHOWING_DESKTOP).
    bool m_desktopShowing = false;
    int m_refreshCount = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline

Q_DECLARE_METATYPE(quayline::DockPresenceMonitor::Reasons)
