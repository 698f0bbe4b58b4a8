/*
 * Decides when the dock of one display shows and when it slides away. Pointer, drag, settings,
 * fullscreen and navigation events either change the visibility at once or schedule showDock() or
 * performHide(), which check the conditions again when their timer fires. A change of
 * m_autoHideState runs through visibleChanged() into refreshSlide(), which updates the slide and
 * the observer; the observer's callbacks start the settle timer, whose end reports the final
 * frames. The rest of the dock is asked and told through the functions in m_env. A manual hide
 * outranks the other reasons to show or hold the dock.
 */
#include "dock/windows/AutoHideController.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/windows/FullscreenStepAside.h"
#include "platform/Platform.h"

#include <chrono>

namespace quayline {

namespace {

bool startsHidden(const DockSettings& settings) {
    return settings.enableAutoHide && settings.autoHideMode == DockAutoHideMode::always;
}

} // namespace

AutoHideController::AutoHideController(platform::Platform& platform, platform::DisplayInfo screen,
                                       QString screenIdentifier, DockSettings settings,
                                       DockVisibilityEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_screen(std::move(screen))
    , m_screenIdentifier(std::move(screenIdentifier))
    , m_settings(std::move(settings))
    , m_env(std::move(environment))
    , m_autoHideState(!startsHidden(m_settings))
    , m_slide(AutoHideSlideModifier::Inputs{}, true)
    , m_showDelayWorkItem(platform.scheduler())
    , m_hideDelayWorkItem(platform.scheduler())
    , m_autoHideSlideSettleWork(platform.scheduler()) {
    // Replaces the placeholder from the initialiser list, now that the settings and the visibility
    // state it is built from are in place.
    m_slide = AutoHideSlideModifier(slideInputs(), m_autoHideState.isVisible());
    m_observer = std::make_unique<AutoHideVisibilityObserver>(
        hidingApplies(), m_autoHideState.isVisible(), [this](bool slid) { slideOffscreenChanged(slid); },
        [this] { visibilityChanged(); });
    m_fullscreen = std::make_unique<FullscreenStepAside>(*this);
    m_lastShouldAutoHide = shouldAutoHide();
    m_lastManuallyHidden = isManuallyHidden();
    connect(&m_autoHideState, &AutoHideState::isVisibleChanged, this, &AutoHideController::visibleChanged);
}

AutoHideController::~AutoHideController() {
    // The step-aside calls back into this object while it goes.
    m_fullscreen.reset();
}

double AutoHideController::now() const {
    return m_platform.clock().monotonicSeconds();
}

bool AutoHideController::isManuallyHidden() const {
    return read(m_env.isDockManuallyHidden);
}

// In overlap mode the answer comes from the environment and can change at any time;
// inputsChanged() notices by comparing it with the last one seen.
bool AutoHideController::shouldAutoHide() const {
    if (!m_settings.enableAutoHide) return false;
    if (m_settings.autoHideMode == DockAutoHideMode::always) return true;
    return read(m_env.windowOverlapsDock);
}

bool AutoHideController::revealsForMissionControl() const {
    return m_isMissionControlActive && m_settings.enableAutoHide && m_settings.autoHideRevealInMissionControl &&
           !isManuallyHidden();
}

// The reasons to put off a hide. performHide() asks when the timer fires, so a popover opened
// during the delay still holds the dock; a manual hide ignores them.
bool AutoHideController::keepsDockVisible() const {
    return revealsForMissionControl() || read(m_env.hasOpenPopover) || read(m_env.isNavigationActive) ||
           read(m_env.isShelfGestureActive) || m_isDropTargeted || m_isDockViewDropActive ||
           read(m_env.scrollRouterHasOverlay) || read(m_env.isDraggingFromFileTray);
}

// A dock that may be away needs the monitor to learn of drags; one that stays needs it only when
// drops go to the file tray.
bool AutoHideController::needsDragMonitor() const {
    return shouldAutoHide() || isManuallyHidden() ||
           (m_settings.externalDropBehavior == DockExternalDropBehavior::fileTray && m_settings.enableFileTray);
}

bool AutoHideController::fileTrayDropActivationEnabled() const {
    return m_settings.externalDropBehavior == DockExternalDropBehavior::fileTray && m_settings.enableFileTray &&
           !shouldAutoHide() && !isManuallyHidden() && !read(m_env.isShelfOpen);
}

bool AutoHideController::isPointerInDockRegion() const {
    return read(m_env.isPointerInDockRegion);
}

double AutoHideController::slideTime() const {
    return DockAnimationSpeed::derivedDuration(m_settings.autoHideAnimationDuration, DockAnimationSpeed::current());
}

QPointF AutoHideController::slideOffset(double now) const {
    const QRectF frame = m_env.dockFrame ? m_env.dockFrame() : QRectF();
    return m_slide.offset(frame, now) + m_fullscreen->slide().offset(frame, now);
}

bool AutoHideController::isSliding(double now) const {
    return m_slide.isMoving(now) || m_fullscreen->slide().isMoving(now);
}

AutoHideSlideModifier::Inputs AutoHideController::slideInputs() const {
    return {.shouldAutoHide = hidingApplies(),
            .autoHideAnimationDuration = m_settings.autoHideAnimationDuration,
            .dockPosition = m_settings.effectiveDockPosition(m_screenIdentifier),
            .edgePadding = m_settings.edgePadding,
            .iconSize = m_settings.iconSize};
}

void AutoHideController::refreshSlide(bool withoutAnimation) {
    // One time serves all questions, and the old state is read before the update, so the
    // comparison below sees only what the update changed.
    const double t = now();
    const bool wasMoving = m_slide.isMoving(t);
    const bool wasSlidAway = m_slide.isSlidAway();
    m_slide.update(slideInputs(), m_autoHideState.isVisible(), withoutAnimation, DockAnimationSpeed::current(), t);
    m_observer->update(hidingApplies(), m_autoHideState.isVisible());
    // A refresh in the middle of an unchanged slide stays quiet; a reversal or a new start is
    // announced. A jump without motion emits presentationChanged() alone.
    if (m_slide.isSlidAway() != wasSlidAway || (!wasMoving && m_slide.isMoving(t))) {
        if (m_slide.isMoving(t)) Q_EMIT slideStarted();
        Q_EMIT presentationChanged();
    }
}

void AutoHideController::visibleChanged() {
    refreshSlide(m_autoHideState.changeDisablesAnimation());
}

void AutoHideController::pauseForSlide(bool paused) {
    if (m_env.setMagnificationSlidePause) m_env.setMagnificationSlidePause(paused);
}

// Show, hide and their timers.

void AutoHideController::showDock() {
    if (isManuallyHidden()) return;
    // Cancelled before the visibility check, so a request to show a visible dock still calls off a
    // pending hide.
    m_showDelayWorkItem.cancel();
    m_hideDelayWorkItem.cancel();
    if (m_autoHideState.isVisible()) {
        DebugLogger::log(QStringLiteral("[AutoHide] showDock skipped"),
                         QStringLiteral("already visible screen=") + m_screenIdentifier);
        return;
    }
    DebugLogger::log(QStringLiteral("[AutoHide] showDock"), QStringLiteral("screen=") + m_screenIdentifier);
    call(m_env.collapseShelfImmediately);
    pauseForSlide(false);
    m_autoHideState.setIsVisible(true);
    // Taken from the pointer's position, as a pointer already resting there raises no enter event;
    // proximityChanged() can end such a hover.
    m_hoverState = isPointerInDockRegion();
    if (m_env.setMagnificationRevealDelay) m_env.setMagnificationRevealDelay(slideTime());
}

void AutoHideController::scheduleShow() {
    // showDock() checks the manual hide again when the timer fires, as it may have changed in the
    // meantime.
    if (!hidingApplies() || isManuallyHidden()) return;
    m_showDelayWorkItem.schedule(m_settings.autoHideShowDelay, [this] { showDock(); });
}

void AutoHideController::scheduleHide(double delay) {
    if (!shouldAutoHide() && !isManuallyHidden() && m_fullscreen->phase() != FullscreenDockPhase::revealed) return;
    m_hideDelayWorkItem.schedule(delay, [this] { performHide(true); });
}

// Decides anew at the time of the hide, since what was checked when it was scheduled may have
// changed. It ends in one of three ways: the dock goes, it is left alone because hiding no longer
// applies, or it is held and tried again after hideDelay.
void AutoHideController::performHide(bool animated) {
    bool retryLater = false;
    if (m_fullscreen->phase() == FullscreenDockPhase::revealed) {
        if (!keepsDockVisible() && !isPointerInDockRegion()) {
            m_fullscreen->cancelDwell();
            // A dock revealed in fullscreen leaves by the step-aside slide; the visibility state
            // is not changed here.
            m_fullscreen->startStepAsideSlide(QStringLiteral("dismissReveal"));
            return;
        }
        retryLater = true;
    } else {
        if (!hidingApplies()) return;
        // A manual hide ignores open popovers, drags and the pointer.
        if (isManuallyHidden() || (!keepsDockVisible() && !isPointerInDockRegion())) {
            m_showedViaDrag = false;
            call(m_env.clearIconSelection);
            call(m_env.collapseShelfImmediately);
            call(m_env.clearFileTraySelection);
            pauseForSlide(true);
            if (animated) {
                // proximityChanged() measures from here to let a pointer that comes straight back
                // skip the show delay.
                m_hideSlideStartedAt = now();
                m_autoHideState.setIsVisible(false);
            } else {
                m_autoHideState.setIsVisibleWithoutAnimation(false);
            }
            return;
        }
        retryLater = true;
    }
    // Held for now: try again shortly unless the pointer is on the dock (its exit brings the next try).
    if (retryLater && !m_hoverState) scheduleHide(hideDelay);
}

void AutoHideController::hideIfIdle() {
    if (!m_hoverState && hidingApplies()) scheduleHide(hideDelay);
}

void AutoHideController::proximityChanged(bool inside) {
    if (isManuallyHidden()) return;
    if (inside) {
        if (!m_autoHideState.isVisible()) HapticFeedback::performGenericFull();
        // Coming back just after the slide away began: no show delay.
        const double reshowWindow = slideTime() + 0.1;
        // A slide of 0.3 s gives 0.4 s in which the pointer brings the dock back at once.
        if (hidingApplies() && !m_autoHideState.isVisible() && now() - m_hideSlideStartedAt < reshowWindow) {
            showDock();
            return;
        }
        scheduleShow();
        return;
    }
    // Leaving the edge before the delay is over calls the show off, so brushing past it reveals
    // nothing.
    m_showDelayWorkItem.cancel();
    if (!m_autoHideState.isVisible()) return;
    // The hover the reveal took from a pointer resting at the edge: the bar's tracker never saw it enter, so no
    // exit of its own ends it. A pointer gone elsewhere ends it here.
    if (m_hoverState && !isPointerInDockRegion()) {
        hoverChanged(false);
        return;
    }
    if (!m_hoverState) scheduleHide(hideDelay);
}

void AutoHideController::hoverChanged(bool hovering) {
    // A bar that is away takes no pointer: only the edge strip brings it back.
    if (isSlidOffscreen()) return;
    m_hoverState = hovering;
    if (m_env.setDockHovered) m_env.setDockHovered(hovering);
    const FullscreenDockPhase phase = m_fullscreen->phase();
    if (hovering) {
        m_hideDelayWorkItem.cancel();
        if (shouldAutoHide() && !isManuallyHidden()) showDock();
        if (read(m_env.isNavigationActive) && read(m_env.navigationHasFocus)) call(m_env.stopNavigation);
        return;
    }
    if (!hidingApplies() && phase != FullscreenDockPhase::revealed) return;
    if (phase == FullscreenDockPhase::revealed && m_env.lastActivationTime) {
        if (const auto activated = m_env.lastActivationTime()) {
            // An activation keeps a dock revealed in fullscreen for activationHoldSeconds: when
            // the pointer leaves 0.2 s after it, the hide waits for that hold less 0.2 s.
            const double elapsed = now() - *activated;
            if (elapsed < activationHoldSeconds) {
                scheduleHide(activationHoldSeconds - elapsed);
                return;
            }
        }
    }
    // While magnification is in motion the hide starts without hideDelay; performHide() still
    // honours the holds.
    if (read(m_env.magnificationHasMotion)) {
        performHide(true);
        return;
    }
    scheduleHide(hideDelay);
}

// Closes the gate until the slide has had time to end. With useSlideTime set the delay is ignored;
// with neither, only slideSettleMargin is waited.
void AutoHideController::scheduleSlideSettle(std::optional<double> delay, bool useSlideTime) {
    m_autoHideSlideGate = true;
    const double wait = useSlideTime ? slideTime() : delay.value_or(0);
    m_autoHideSlideSettleWork.schedule(wait + slideSettleMargin, [this] { slideSettled(); });
}

void AutoHideController::slideSettled() {
    m_autoHideSlideSettleWork.cancel();
    m_autoHideSlideGate = false;
    // Frames and tracker regions are brought up to date once the bar has had time to come to rest.
    call(m_env.syncDockFrameStore);
    call(m_env.reportDockFrames);
    call(m_env.updateMouseTrackerRegions);
    // The pointer left while the slide was running.
    if (hidingApplies() && m_autoHideState.isVisible() && m_hoverState && !isPointerInDockRegion()) hoverChanged(false);
}

// Reactions.

void AutoHideController::slideOffscreenChanged(bool slidOffscreen) {
    scheduleSlideSettle(std::nullopt, true);
    if (!slidOffscreen) {
        m_isDragActive = false;
        setDropTargeted(false);
    }
}

void AutoHideController::visibilityChanged() {
    scheduleSlideSettle(std::nullopt, true);
    call(m_env.reportDockFrames);
    call(m_env.updateMouseTrackerRegions);
}

void AutoHideController::appeared() {
    updateDragMonitor();
}

void AutoHideController::setSettings(const DockSettings& settings) {
    if (settings == m_settings) return;
    m_settings = settings;
    updateDragMonitor();
    inputsChanged();
    Q_EMIT presentationChanged();
}

void AutoHideController::inputsChanged() {
    const bool should = shouldAutoHide();
    if (should != m_lastShouldAutoHide) {
        // Stored before the reaction, so a call that comes back in here finds no difference.
        m_lastShouldAutoHide = should;
        shouldAutoHideChanged(should);
    }
    if (isManuallyHidden() != m_lastManuallyHidden) {
        manualHideChanged();
        return;
    }
    refreshSlide(false);
}

// Turning on hides the dock unless something holds it; turning off cancels the timers and brings
// it back unless a manual hide or a fullscreen window keeps it away.
void AutoHideController::shouldAutoHideChanged(bool should) {
    if (should) {
        if (!m_dragMonitorInstalled) setDragMonitor(true);
        if (isManuallyHidden()) {
            m_autoHideState.setIsVisible(false);
            return;
        }
        // The dock stays for now; when the pointer leaves it, hoverChanged() sees to the hide.
        if (m_hoverState || keepsDockVisible()) {
            refreshSlide(false);
            return;
        }
        // Overlap mode waits hideDelay, so an overlap that ends in time has its hide cancelled
        // further down; the other mode hides at once.
        if (m_settings.autoHideMode == DockAutoHideMode::windowOverlap)
            scheduleHide(hideDelay);
        else
            m_autoHideState.setIsVisible(false);
        refreshSlide(false);
        return;
    }
    m_showDelayWorkItem.cancel();
    m_hideDelayWorkItem.cancel();
    updateDragMonitor();
    if (isManuallyHidden() || m_isFullscreenOnThisDisplay) {
        refreshSlide(false);
        return;
    }
    pauseForSlide(false);
    m_autoHideState.setIsVisible(true);
    refreshSlide(false);
}

void AutoHideController::manualHideChanged() {
    const bool hidden = isManuallyHidden();
    if (hidden == m_lastManuallyHidden) return;
    m_lastManuallyHidden = hidden;
    m_showDelayWorkItem.cancel();
    m_hideDelayWorkItem.cancel();
    if (hidden) {
        // Drags, drops, navigation, the shelf and the selections are ended before the dock goes,
        // so none of them outlives the bar it belongs to.
        m_showedViaDrag = false;
        m_isDragActive = false;
        setDropTargeted(false);
        setDockViewDropActive(false);
        if (read(m_env.navigationHasFocus)) call(m_env.stopNavigation);
        call(m_env.collapseShelfImmediately);
        call(m_env.clearFileTraySelection);
        call(m_env.clearIconSelection);
        call(m_env.hidePanelImmediately);
        pauseForSlide(true);
        m_autoHideState.setIsVisible(false);
        // Comes after the visibility change, which can pass through the observer to
        // visibilityChanged() and report the frames once more.
        call(m_env.clearPublishedDockFrames);
    } else {
        pauseForSlide(false);
        m_autoHideState.setIsVisible(true);
        call(m_env.reportDockFrames);
    }
    // Covers the case where the visibility already had its new value and no change signal brought
    // a refresh.
    refreshSlide(false);
    updateDragMonitor();
    call(m_env.updateMouseTrackerRegions);
    Q_EMIT presentationChanged();
}

void AutoHideController::setFullscreenOnThisDisplay(bool fullscreen) {
    if (fullscreen == m_isFullscreenOnThisDisplay) return;
    // Set before the step-aside is told, so whatever it asks of this object sees the new state.
    m_isFullscreenOnThisDisplay = fullscreen;
    if (fullscreen)
        m_fullscreen->fullscreenPresenceGained();
    else
        m_fullscreen->fullscreenPresenceLost();
    Q_EMIT presentationChanged();
}

void AutoHideController::setMissionControlActive(bool active) {
    if (active == m_isMissionControlActive) return;
    m_isMissionControlActive = active;
    missionControlChanged();
}

void AutoHideController::missionControlChanged() {
    // Without a current reason to auto-hide there is nothing to reveal, so overlap mode without an
    // overlap does nothing here.
    if (!m_settings.enableAutoHide || !m_settings.autoHideRevealInMissionControl || isManuallyHidden() ||
        !shouldAutoHide())
        return;
    if (m_isMissionControlActive) {
        if (!m_isFullscreenOnThisDisplay && m_fullscreen->phase() == FullscreenDockPhase::none) showDock();
        return;
    }
    if (!m_hoverState && !isPointerInDockRegion()) scheduleHide(hideDelay);
}

void AutoHideController::navigationActiveChanged(bool isActive) {
    const bool activeScreen = read(m_env.isActiveNavigationScreen);
    if (DebugLogger::isEnabled())
        DebugLogger::log(QStringLiteral("[Nav] onChange isActive"),
                         QStringLiteral("isActive=") + DebugLogger::flag(isActive) + QStringLiteral(" screen=") +
                             m_screenIdentifier + QStringLiteral(" isActiveNavScreen=") +
                             DebugLogger::flag(activeScreen) + QStringLiteral(" isHovering=") +
                             DebugLogger::flag(m_hoverState) + QStringLiteral(" shouldAutoHide=") +
                             DebugLogger::flag(hidingApplies()) + QStringLiteral(" isVisible=") +
                             DebugLogger::flag(m_autoHideState.isVisible()));
    if (!isActive) {
        if (hidingApplies() && !m_hoverState) scheduleHide(hideDelay);
        return;
    }
    // The pointer wins over the keyboard: a hovered dock needs no showing and ends the navigation
    // if that has the focus.
    if (m_hoverState) {
        if (read(m_env.navigationHasFocus)) call(m_env.stopNavigation);
        return;
    }
    if (shouldAutoHide() && !isManuallyHidden() && activeScreen) showDock();
}

// Drags and drops.

void AutoHideController::setDropTargeted(bool targeted) {
    if (targeted == m_isDropTargeted) return;
    m_isDropTargeted = targeted;
    Q_EMIT dropTargetedChanged(targeted);
    dropTargetedReaction();
}

void AutoHideController::dropTargetedReaction() {
    if (m_isDropTargeted) {
        // Remembered until the next hide, so dockViewDropActiveReaction() can send the dock away
        // when the drop ends.
        m_showedViaDrag = true;
        if (shouldAutoHide() && !isManuallyHidden()) showDock();
        if (m_settings.externalDropBehavior == DockExternalDropBehavior::fileTray && m_settings.enableFileTray)
            call(m_env.expandShelfToFileTray);
        return;
    }
    if (hidingApplies() && !m_hoverState) scheduleHide(hideDelay);
}

void AutoHideController::setDockViewDropActive(bool active) {
    if (active == m_isDockViewDropActive) return;
    m_isDockViewDropActive = active;
    dockViewDropActiveReaction();
}

void AutoHideController::dockViewDropActiveReaction() {
    // Only a dock that a drag reached is sent away here; others wait for their own trigger.
    if (!m_isDockViewDropActive && hidingApplies() && m_showedViaDrag && !m_hoverState) scheduleHide(hideDelay);
}

void AutoHideController::globalMouseDragged() {
    // Drag events repeat as the pointer moves; the first marks the drag, the rest return here.
    if (!m_dragMonitorInstalled || m_isDragActive) return;
    m_isDragActive = true;
    Q_EMIT presentationChanged();
}

void AutoHideController::globalMouseUp() {
    if (!m_dragMonitorInstalled || !m_isDragActive) return;
    m_isDragActive = false;
    setDropTargeted(false);
    Q_EMIT presentationChanged();
}

void AutoHideController::setDragMonitor(bool installed) {
    if (installed == m_dragMonitorInstalled) return;
    m_dragMonitorInstalled = installed;
    // globalMouseUp() returns early without a monitor, so a drag in progress has to be ended here
    // or it would stay active.
    if (!installed && m_isDragActive) {
        m_isDragActive = false;
        Q_EMIT presentationChanged();
    }
    if (m_env.setDragMonitorInstalled) m_env.setDragMonitorInstalled(installed);
}

void AutoHideController::updateDragMonitor() {
    setDragMonitor(needsDragMonitor());
}

void AutoHideController::dockFrameChanged(const QRectF& frame) {
    // A new frame can change whether the slide counts the dock as appeared; only that change is
    // announced.
    const bool appeared = m_slide.hasAppeared();
    m_slide.frameChanged(frame);
    if (appeared != m_slide.hasAppeared()) Q_EMIT presentationChanged();
}

void AutoHideController::disappeared() {
    // The timers would act on a dock that has left the screen, so they are stopped before the
    // step-aside is torn down. appeared() installs the monitor again if it is needed.
    m_showDelayWorkItem.cancel();
    m_hideDelayWorkItem.cancel();
    m_autoHideSlideSettleWork.cancel();
    m_fullscreen->teardown();
    setDragMonitor(false);
}

} // namespace quayline
