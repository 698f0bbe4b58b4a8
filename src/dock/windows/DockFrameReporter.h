#pragma once

#include "platform/Displays.h"
#include "settings/store/DockPosition.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockFrameRegistry;
class DockFrameStore;
class SettingsChanges;
class DockIntellihideMonitor;
class PanelCoordinator;
class QuaylineService;
class WindowMouseTracker;

// Where one dock is: computes the dock's strip, background and pointer regions from its container's state,
// publishes them to the services that keep windows and panels clear of the dock, and binds the container to
// its window's mouse tracker. One per dock container; the container answers the questions in Inputs.
// Main thread.
class DockFrameReporter : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        QString screenIdentifier;
        platform::DisplayInfo screen;
        std::function<bool()> isSlidOffscreen;
        std::function<bool()> isFullscreenOnThisDisplay;
        // Full screen on this display and the dock not revealed over it.
        std::function<bool()> isFullscreenHidden;
        std::function<bool()> isShelfOpen;
        std::function<bool()> isShelfTransitioning;
        std::function<bool()> isStructuralSlideActive;
        std::function<bool()> autoHideSlideGate;
        std::function<bool()> shouldAutoHide;
        std::function<bool()> isManuallyHidden;
        std::function<bool()> hasOpenPopover;
        std::function<double()> effectiveIconSize;
        // The snapshot's icon size and the magnification configuration's.
        std::function<double()> iconSize;
        std::function<double()> magnificationIconSize;
        std::function<double()> edgePadding;
        std::function<DockPosition()> position;
        std::function<bool()> hoverState;
        std::function<void(bool)> hoverChanged;
        // The container's magnification coordinator, linked to the tracker; none until it exists.
        std::function<QObject*()> magnificationCoordinator;
        // Whether the bar draws something at a point of the host window off its content (a magnified face), linked
        // to the tracker as well.
        std::function<bool(QPointF windowPoint)> barDrawsAt;
        // After the host window changed: the container re-applies its full-screen state to it.
        std::function<void()> onHostWindowRebound;
    };
    struct Services {
        DockIntellihideMonitor* intellihideMonitor = nullptr;
        QuaylineService* quaylineService = nullptr;
        PanelCoordinator* panelCoordinator = nullptr;
    };

    DockFrameReporter(platform::Platform& platform, Inputs inputs, Services services, QObject* parent = nullptr);
    ~DockFrameReporter() override;

    static constexpr const char* dockFrameId = "dockFrame";

    DockFrameRegistry& frameRegistry() const { return *m_frameRegistry; }
    DockFrameStore& dockFrameStore() const { return *m_dockFrameStore; }
    QRectF liveIconsFrame() const { return m_liveIconsFrame; }
    QWidget* hostWindow() const { return m_hostWindow; }

    // The dock bar's icon row moved or resized (window coordinates).
    void iconsFrameChanged(const QRectF& rect);
    // The dock layer's frame changed (window coordinates).
    void dockGeometryChanged(const QRectF& rect);
    void syncDockFrameStore();
    void reportDockFrames();
    void updateMouseTrackerRegions();
    // Where the bar's background is drawn stretched past its rest, its shape row by row in window coordinates (none
    // while it rests): handed to the tracker, whose hit area takes in its part past the row's ends.
    void drawnBackgroundChanged(const QList<QRectF>& rows);
    // Screen coordinates (bottom-left origin).
    QRectF dockStripFrame() const;
    bool isPointerInDockRegion() const;

    void windowChanged(QWidget* window);
    void attachMouseTracker();
    // Drops the links to the window's tracker (the container is going away).
    void detachMouseTracker();

    // The pure parts, for the container and tests.
    static QRectF dockStripFrame(const QRectF& screenFrame, DockPosition position, double iconSize, double edgePadding);
    static double magnificationOverflow(double iconSize);
    struct Regions {
        QRectF edgeGuard;
        QRectF baseHit;
    };
    // D: the registered dock frame, L: the live icons frame (D when zero), K: the tracker's bounds.
    static Regions pointerRegions(DockPosition position, const QRectF& dockFrame, const QRectF& liveFrame,
                                  const QRectF& trackerBounds, double backingScale, double iconSize, bool shelfOpen);
    static double anchorPadding();
    // The band from the display's edge (bottom-left origin) to the inner edge of the bar resting there; none when the
    // bar leaves no room there.
    static std::optional<platform::ReservedBand> restingBand(const QRectF& display, DockPosition position,
                                                             const QRectF& bar);

private:
    void hostWindowChanged(QWidget* previous);
    // With overlap avoidance on, the desktop keeps other windows out of the bar's resting band while the bar rests
    // there: not while it hides or steps aside. The magnification above it is left to the windows.
    void reserveRestingBand();
    WindowMouseTracker* tracker() const;
    QRectF toScreen(const QRectF& windowRect) const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    // Whose band the desktop keeps: this reporter's own, as the dock rebuilt for a display may reserve its band
    // before the old one has gone.
    QString m_ownerKey;
    Services m_services;
    std::unique_ptr<DockFrameRegistry> m_frameRegistry;
    std::unique_ptr<DockFrameStore> m_dockFrameStore;
    QRectF m_liveIconsFrame;
    QList<QRectF> m_drawnBackground;
    QPointer<QWidget> m_hostWindow;
    // The magnification coordinator this reporter linked to the tracker.
    QPointer<QObject> m_linkedCoordinator;
    // The running structural slide began before the dock had a frame: it holds none.
    bool m_structuralSlideHoldsNothing = false;
    std::optional<platform::ReservedBand> m_reservedBand;
    std::unique_ptr<SettingsChanges> m_reservationSettings;
};

} // namespace quayline
