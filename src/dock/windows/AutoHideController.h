#pragma once

#include "dock/DockSettings.h"
#include "dock/DockWorkItem.h"
#include "dock/windows/AutoHideSlideModifier.h"
#include "dock/windows/AutoHideState.h"
#include "dock/windows/AutoHideVisibilityObserver.h"
#include "platform/Displays.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class FullscreenStepAside;

// What one dock's visibility policy reads of its neighbours and asks of them. A hook left unset reads
// false (or nothing) and does nothing, so the policy runs before all of its neighbours exist.
struct DockVisibilityEnvironment {
    // Readings.
    std::function<bool()> isDockManuallyHidden; // all docks, from the navigation controller
    std::function<bool()> windowOverlapsDock;   // intellihide, this display
    std::function<bool()> isNavigationActive;
    std::function<bool()> navigationHasFocus; // a focused icon
    std::function<bool()> isActiveNavigationScreen;
    std::function<bool()> hasOpenPopover; // a panel of this dock is open or closing
    std::function<bool()> isShelfGestureActive;
    std::function<bool()> isShelfOpen;            // super-expanded
    std::function<bool()> scrollRouterHasOverlay; // an overlay or selective overlay handler
    std::function<bool()> isDraggingFromFileTray;
    std::function<std::optional<double>()> lastActivationTime; // media seconds
    std::function<bool()> isPointerInDockRegion;
    std::function<bool()> magnificationHasMotion; // icons still moving or magnified
    std::function<QRectF()> dockFrame;            // the bar's frame in the frame store

    // Actions.
    std::function<void()> stopNavigation;
    std::function<void(bool)> setDockHovered;
    std::function<void()> collapseShelfImmediately;
    std::function<void()> expandShelfToFileTray;
    std::function<void()> clearIconSelection;
    std::function<void()> clearFileTraySelection; // selection and drag state
    std::function<void()> hidePanelImmediately;
    // Pause reason autoHideSlide: on pauses with icons eased to rest, off removes the reason.
    std::function<void(bool paused)> setMagnificationSlidePause;
    // Seeds the coordinator's reveal deadline when no pause reason remains.
    std::function<void(double seconds)> setMagnificationRevealDelay;
    std::function<void()> reportDockFrames;
    std::function<void()> updateMouseTrackerRegions;
    std::function<void()> syncDockFrameStore;
    std::function<void()> clearPublishedDockFrames;
    std::function<void(bool installed)> setDragMonitorInstalled;
    // Fades the window content in or out at once; false when there is no window or content view yet.
    std::function<bool(bool hidden)> applyContentHidden;
    // Puts a sensor window over the rectangle (screen coordinates, bottom-left origin); destroying the
    // returned object removes it.
    std::function<std::unique_ptr<QObject>(const QRectF& rect, std::function<void()> onEntered,
                                           std::function<void()> onExited)>
        createEdgeSensor;
};

// The auto-hide policy of one dock container: when its bar slides off the screen edge, when it comes back,
// and the timers, hover and drag rules in between; also the manual hide of all docks, the reveal in Mission
// Control and keyboard navigation's claim on the dock. Owns the dock's visibility flag and its slide; the
// full-screen step-aside is its FullscreenStepAside. Time is the platform's (media clock and scheduler).
// Main thread only.
class AutoHideController final : public QObject {
    Q_OBJECT
public:
    static constexpr double hideDelay = 0.15;
    static constexpr double slideSettleMargin = 0.08;
    static constexpr double activationHoldSeconds = 0.7;

    AutoHideController(platform::Platform& platform, platform::DisplayInfo screen, QString screenIdentifier,
                       DockSettings settings, DockVisibilityEnvironment environment, QObject* parent = nullptr);
    ~AutoHideController() override;

    platform::Platform& platform() const { return m_platform; }
    const DockVisibilityEnvironment& environment() const { return m_env; }
    const QString& screenIdentifier() const { return m_screenIdentifier; }
    const platform::DisplayInfo& screen() const { return m_screen; }
    void setScreen(const platform::DisplayInfo& screen) { m_screen = screen; }
    const DockSettings& settings() const { return m_settings; }
    AutoHideState& autoHideState() { return m_autoHideState; }
    const AutoHideState& autoHideState() const { return m_autoHideState; }
    FullscreenStepAside& fullscreen() const { return *m_fullscreen; }

    // Seconds on the media clock.
    double now() const;

    // Predicates, afresh at every call.
    bool isManuallyHidden() const;
    bool shouldAutoHide() const;
    bool hidingApplies() const { return shouldAutoHide() || isManuallyHidden(); }
    bool isSlidOffscreen() const { return hidingApplies() && !m_autoHideState.isVisible(); }
    bool revealsForMissionControl() const;
    bool keepsDockVisible() const;
    bool needsDragMonitor() const;
    bool fileTrayDropActivationEnabled() const;
    bool isPointerInDockRegion() const;
    // autoHideAnimationDuration under the animation speed rule.
    double slideTime() const;

    // Container state.
    bool hoverState() const { return m_hoverState; }
    bool isDropTargeted() const { return m_isDropTargeted; }
    bool isDockViewDropActive() const { return m_isDockViewDropActive; }
    bool showedViaDrag() const { return m_showedViaDrag; }
    bool isDragActive() const { return m_isDragActive; }
    bool isDragMonitorInstalled() const { return m_dragMonitorInstalled; }
    bool isFullscreenOnThisDisplay() const { return m_isFullscreenOnThisDisplay; }
    bool isMissionControlActive() const { return m_isMissionControlActive; }
    bool isSlideGateClosed() const { return m_autoHideSlideGate; }
    double hideSlideStartedAt() const { return m_hideSlideStartedAt; }
    bool isShowPending() const { return m_showDelayWorkItem.isPending(); }
    bool isHidePending() const { return m_hideDelayWorkItem.isPending(); }

    // The slide of the bar as drawn now: both slide offsets added up (view coordinates, y down).
    QPointF slideOffset(double now) const;
    double slideOpacity() const { return m_slide.opacity(); }
    bool slideTakesHits() const { return m_slide.hitTestingEnabled(); }
    bool isSliding(double now) const;
    const AutoHideSlideModifier& slide() const { return m_slide; }

    // Operations.
    void showDock();
    void scheduleShow();
    void scheduleHide(double delay);
    void performHide(bool animated);
    void hideIfIdle();
    void hoverChanged(bool hovering);
    void proximityChanged(bool inside);
    void scheduleSlideSettle(std::optional<double> delay, bool useSlideTime);
    void slideSettled();
    void cancelHideDelay() { m_hideDelayWorkItem.cancel(); }

    // Inputs from the container.
    // When the view comes on screen: the drag monitor as needed.
    void appeared();
    // A new settings snapshot (only when it differs).
    void setSettings(const DockSettings& settings);
    // Something that shouldAutoHide or hiding applies reads changed (intellihide overlap, …).
    void inputsChanged();
    void manualHideChanged();
    void setFullscreenOnThisDisplay(bool fullscreen);
    void setMissionControlActive(bool active);
    void navigationActiveChanged(bool isActive);
    void setDropTargeted(bool targeted);
    void setDockViewDropActive(bool active);
    void globalMouseDragged();
    void globalMouseUp();
    void dockFrameChanged(const QRectF& frame);
    // Cancels the pending work, the edge sensor and the pauses; the view is going away.
    void disappeared();

Q_SIGNALS:
    // A slide started moving: the view ticks until isSliding() turns false.
    void slideStarted();
    // Overlays, hit testing or opacity may differ now.
    void presentationChanged();
    void dropTargetedChanged(bool targeted);

private:
    void visibleChanged();
    void refreshSlide(bool withoutAnimation);
    void shouldAutoHideChanged(bool shouldAutoHide);
    void slideOffscreenChanged(bool slidOffscreen);
    void visibilityChanged();
    void missionControlChanged();
    void dropTargetedReaction();
    void dockViewDropActiveReaction();
    void setDragMonitor(bool installed);
    void updateDragMonitor();
    void pauseForSlide(bool paused);
    bool read(const std::function<bool()>& hook) const { return hook && hook(); }
    void call(const std::function<void()>& hook) const {
        if (hook) hook();
    }
    AutoHideSlideModifier::Inputs slideInputs() const;

    platform::Platform& m_platform;
    platform::DisplayInfo m_screen;
    QString m_screenIdentifier;
    DockSettings m_settings;
    DockVisibilityEnvironment m_env;
    AutoHideState m_autoHideState;
    AutoHideSlideModifier m_slide;
    std::unique_ptr<AutoHideVisibilityObserver> m_observer;
    std::unique_ptr<FullscreenStepAside> m_fullscreen;
    DockWorkItem m_showDelayWorkItem;
    DockWorkItem m_hideDelayWorkItem;
    DockWorkItem m_autoHideSlideSettleWork;
    bool m_hoverState = false;
    bool m_isDropTargeted = false;
    bool m_isDockViewDropActive = false;
    bool m_showedViaDrag = false;
    bool m_isDragActive = false;
    bool m_dragMonitorInstalled = false;
    bool m_isFullscreenOnThisDisplay = false;
    bool m_isMissionControlActive = false;
    bool m_autoHideSlideGate = false;
    double m_hideSlideStartedAt = 0;
    bool m_lastShouldAutoHide = false;
    bool m_lastManuallyHidden = false;
};

} // namespace quayline
