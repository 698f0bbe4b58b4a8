/*
 * Takes a dock through its phases as full-screen presence and the pointer change: from none
 * through dismissing to hidden, on to revealed, and back to none when presence ends. Slides end in
 * delayed callbacks that carry the generation they started with, so one overtaken by a later slide
 * does nothing. Beside the phase run three flags that the transitions must keep in line with it:
 * the parked slide, the hidden content and the held magnification pause. The edge sensor starts a
 * dwell, and the dwell leads to beginReveal().
 */
#include "dock/windows/FullscreenStepAside.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "core/ScreenIdentity.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/windows/AutoHideController.h"
#include "dock/windows/DockEdgeSensorPanel.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"

namespace quayline {

QString fullscreenDockPhaseName(FullscreenDockPhase phase) {
    switch (phase) {
    case FullscreenDockPhase::none:
        return QStringLiteral("none");
    case FullscreenDockPhase::hidden:
        return QStringLiteral("hidden");
    case FullscreenDockPhase::revealed:
        return QStringLiteral("revealed");
    case FullscreenDockPhase::dismissing:
        return QStringLiteral("dismissing");
    }
    return {};
}

FullscreenStepAside::FullscreenStepAside(AutoHideController& controller)
    : m_controller(controller)
    , m_dwell(controller.platform().scheduler())
    , m_slideCompletion(controller.platform().scheduler())
    , m_afterDismiss(controller.platform().scheduler()) {}

FullscreenStepAside::~FullscreenStepAside() = default;

// Sets the phase as well as logging it, so a call may not be skipped when logging is off. That is
// why the assignment stands before the logger check.
void FullscreenStepAside::logFullscreenDock(FullscreenDockPhase phase, const QString& eventName) {
    const FullscreenDockPhase old = m_phase;
    m_phase = phase;
    if (!DebugLogger::isEnabled()) return;
    DebugLogger::log(QStringLiteral("[FullscreenDock] ") + fullscreenDockPhaseName(old) + QStringLiteral(" → ") +
                         fullscreenDockPhaseName(phase),
                     eventName + QStringLiteral(" screen=") + m_controller.screenIdentifier() +
                         QStringLiteral(" fadeHidden=") + DebugLogger::flag(m_contentHidden) +
                         QStringLiteral(" parked=") + DebugLogger::flag(m_slide.slideHidden()) +
                         QStringLiteral(" pauseHeld=") + DebugLogger::flag(m_slidePauseHeld) + QStringLiteral(" gen=") +
                         QString::number(m_generation));
}

// The hook hears of real changes only; holding or releasing twice reaches it once.
void FullscreenStepAside::setSlidePauseHeld(bool held) {
    if (held == m_slidePauseHeld) return;
    m_slidePauseHeld = held;
    if (const auto& pause = m_controller.environment().setMagnificationSlidePause) pause(held);
}

// The flag changes only if the hook exists and returns true. Otherwise it keeps its old value, and
// no frames, regions or signal follow. The reports come after the assignment, so whoever reads the
// flag from them sees the new state.
void FullscreenStepAside::setContentHidden(bool hidden) {
    const auto& apply = m_controller.environment().applyContentHidden;
    if (!apply || !apply(hidden)) return;
    m_contentHidden = hidden;
    if (const auto& report = m_controller.environment().reportDockFrames) report();
    if (const auto& regions = m_controller.environment().updateMouseTrackerRegions) regions();
    Q_EMIT m_controller.presentationChanged();
}

void FullscreenStepAside::animateSlide(bool hidden, std::function<void()> completion) {
    const DockSettings& settings = m_controller.settings();
    // Position, padding and icon size are read afresh for each slide, so a settings change takes
    // effect from the next one.
    m_slide.setInputs({.dockPosition = settings.effectiveDockPosition(m_controller.screenIdentifier()),
                       .edgePadding = settings.edgePadding,
                       .iconSize = settings.iconSize});
    std::optional<double> response;
    if (settings.autoHideAnimationDuration > 0)
        response = DockAnimationSpeed::response(settings.autoHideAnimationDuration, DockAnimationSpeed::current());
    m_slide.setSlideHidden(hidden, response, m_controller.now());
    if (m_slide.isMoving(m_controller.now())) Q_EMIT m_controller.slideStarted();
    Q_EMIT m_controller.presentationChanged();
    // Without a response the completion is scheduled with a delay of 0 rather than called from
    // here. A null completion cancels the pending one, which belonged to an earlier slide.
    if (completion)
        m_slideCompletion.schedule(response.value_or(0), std::move(completion));
    else
        m_slideCompletion.cancel();
}

void FullscreenStepAside::settleAfterSlide() {
    // Not divided by the speed: the settle waits for the slowest case.
    m_controller.scheduleSlideSettle(m_controller.settings().autoHideAnimationDuration, false);
}

void FullscreenStepAside::startStepAsideSlide(const QString& eventName) {
    m_controller.cancelHideDelay();
    logFullscreenDock(FullscreenDockPhase::dismissing, eventName);
    if (!m_slidePauseHeld) setSlidePauseHeld(true);
    settleAfterSlide();
    // The callback keeps this number. If slide 4 is under way and a reveal raises the counter to
    // 5, the callback of slide 4 finds 4 against 5 and returns.
    const int g = ++m_generation;
    animateSlide(true, [this, g] { dismissSlideFinished(g); });
}

void FullscreenStepAside::dismissSlideFinished(int generation) {
    if (generation != m_generation || m_phase != FullscreenDockPhase::dismissing) return;
    // Content is hidden only once the slide is over, so that the dock is seen leaving.
    setContentHidden(true);
    if (m_controller.isFullscreenOnThisDisplay()) {
        logFullscreenDock(FullscreenDockPhase::hidden, QStringLiteral("dismissSlideSettled"));
        return;
    }
    logFullscreenDock(FullscreenDockPhase::none, QStringLiteral("dismissSlideSettled"));
    // Reached when presence ended during the slide and fullscreenPresenceLost() let it run on. The
    // slide jumps back to 0 after the content was told to hide, so that the jump does not show.
    if (m_slide.slideHidden()) m_slide.setSlideHidden(false, std::nullopt, m_controller.now());
    setSlidePauseHeld(false);
    Q_EMIT m_controller.presentationChanged();
    m_afterDismiss.schedule(0, [this] { afterDismissSettled(); });
}

void FullscreenStepAside::afterDismissSettled() {
    // Runs from a scheduled callback, so presence may have returned in the meantime; then the new
    // step-aside owns the dock.
    if (m_phase != FullscreenDockPhase::none || m_controller.isFullscreenOnThisDisplay()) return;
    if (m_controller.settings().enableAutoHide && !m_controller.isManuallyHidden() &&
        !m_controller.isPointerInDockRegion())
        m_controller.performHide(false);
    setContentHidden(false);
}

void FullscreenStepAside::fullscreenPresenceGained() {
    installEdgeSensor();
    if (m_controller.settings().enableAutoHide && !m_controller.isManuallyHidden()) {
        if (!m_slidePauseHeld) {
            // Calls the hook directly: m_slidePauseHeld is already false, so
            // setSlidePauseHeld(false) would return without telling it.
            if (const auto& pause = m_controller.environment().setMagnificationSlidePause) pause(false);
        }
        // From here the full-screen slide alone keeps the dock away. beginReveal() does not touch
        // this state, so a dock left auto-hidden would not come back with it.
        m_controller.autoHideState().setIsVisible(true);
    }
    // In another phase a step-aside is already in progress, and a repeated gain starts no second
    // slide.
    if (m_phase == FullscreenDockPhase::none) startStepAsideSlide(QStringLiteral("presenceGainedSlide"));
}

// The strip reaches the sensor thickness to both sides of the edge. With a thickness of 2 and a
// frame from x 0 to 1920, a right dock gets x 1918 to 1922.
QRectF FullscreenStepAside::edgeStripRect() const {
    const double t = edgeSensorThickness;
    const QRectF frame = m_controller.screen().frame; // bottom-left origin: y is the lower edge
    const double minX = frame.x();
    const double minY = frame.y();
    switch (m_controller.settings().effectiveDockPosition(m_controller.screenIdentifier())) {
    case DockPosition::left:
        return QRectF(minX - t, minY, 2 * t, frame.height());
    case DockPosition::right:
        return QRectF(minX + frame.width() - t, minY, 2 * t, frame.height());
    case DockPosition::bottom:
    case DockPosition::top:
        break;
    }
    return QRectF(minX, minY - t, frame.width(), 2 * t);
}

// Keeps an existing sensor, so both a presence gain and a window rebind may call this. The
// callbacks capture this object, so they must not outlive it.
void FullscreenStepAside::installEdgeSensor() {
    if (m_edgeSensor) return;
    const auto& create = m_controller.environment().createEdgeSensor;
    if (!create) return;
    m_edgeSensor = create(
        edgeStripRect(), [this] { edgeEntered(); }, [this] { edgeExited(); });
}

void FullscreenStepAside::removeEdgeSensor() {
    // Ownership moves to a local first: hasEdgeSensor() is already false while the panel closes,
    // and the sensor is deleted when this block ends.
    if (std::unique_ptr<QObject> sensor = std::move(m_edgeSensor)) {
        if (auto* panel = qobject_cast<DockEdgeSensorPanel*>(sensor.get())) {
            // Whatever it reports while it goes must not reach a step-aside that let it go.
            panel->onEdgeEntered = nullptr;
            panel->onEdgeExited = nullptr;
            panel->orderOut();
            panel->close();
        }
    }
    // Cancelled even if there was no sensor, so that a dwell already running cannot reveal the
    // dock later.
    m_dwell.cancel();
}

// A second entry while the dwell is pending does not restart it: with a delay of 0.5, entries at 0
// and 0.3 still fire at 0.5.
void FullscreenStepAside::edgeEntered() {
    if (m_controller.isManuallyHidden() || !m_controller.isFullscreenOnThisDisplay() ||
        m_phase == FullscreenDockPhase::revealed || m_dwell.isPending())
        return;
    m_dwell.schedule(m_controller.settings().autoHideShowDelay, [this] { edgeDwellFired(); });
}

void FullscreenStepAside::edgeExited() {
    m_dwell.cancel();
    // A dock called out under a pointer resting on the edge may never have had the bar's hover, whose end would
    // send it away: the pointer leaving the edge does.
    if (m_phase == FullscreenDockPhase::revealed && !m_controller.hoverState())
        m_controller.scheduleHide(AutoHideController::hideDelay);
}

void FullscreenStepAside::edgeDwellFired() {
    m_dwell.cancel();
    // The position is read again, so the reveal does not rest on an exit having been reported
    // during the dwell.
    if (isPointerInEdgeStrip()) beginReveal();
}

bool FullscreenStepAside::isPointerInEdgeStrip() const {
    platform::Platform& platform = m_controller.platform();
    const auto pointer = platform.input().pointerPosition();
    if (!pointer) return false;
    const auto primary = ScreenIdentity::primaryScreen(platform.displays());
    // The strip counts y from the bottom, so the pointer is flipped over the height of the primary
    // screen. The dock's own screen stands in only when no primary is found.
    const double primaryHeight = primary ? primary->frame.height() : m_controller.screen().frame.height();
    const QPointF point = platform::toBottomLeftOrigin(*pointer, primaryHeight);
    const QRectF strip = edgeStripRect();
    // With y growing upwards, top() is the lower value and bottom() the higher. Both ends count as
    // inside.
    return point.x() >= strip.left() && point.x() <= strip.right() && point.y() >= strip.top() &&
           point.y() <= strip.bottom();
}

void FullscreenStepAside::beginReveal() {
    if (!m_controller.isFullscreenOnThisDisplay() || m_controller.isManuallyHidden()) return;
    // Dismissing is accepted too, so a reveal can catch a dock that is still sliding out.
    if (m_phase != FullscreenDockPhase::hidden && m_phase != FullscreenDockPhase::dismissing) return;
    m_controller.cancelHideDelay();
    logFullscreenDock(FullscreenDockPhase::revealed, QStringLiteral("beginReveal"));
    // Content returns before the slide starts; otherwise the dock would come in unseen.
    setContentHidden(false);
    setSlidePauseHeld(false);
    settleAfterSlide();
    const int g = ++m_generation;
    animateSlide(false, [this, g] { revealSlideFinished(g); });
    if (const auto& delay = m_controller.environment().setMagnificationRevealDelay)
        delay(m_controller.settings().autoHideAnimationDuration);
    HapticFeedback::performGenericFull();
}

void FullscreenStepAside::revealSlideFinished(int generation) {
    // A reveal overtaken by a dismissal must not release the pause that startStepAsideSlide() has
    // taken.
    if (generation == m_generation && m_phase == FullscreenDockPhase::revealed) setSlidePauseHeld(false);
}

void FullscreenStepAside::fullscreenPresenceLost() {
    removeEdgeSensor();
    const bool rehide = m_controller.settings().enableAutoHide && !m_controller.isManuallyHidden() &&
                        !m_controller.isPointerInDockRegion() && !m_controller.revealsForMissionControl();
    bool slideBack = false;
    switch (m_phase) {
    case FullscreenDockPhase::revealed:
        logFullscreenDock(FullscreenDockPhase::none, QStringLiteral("presenceLost"));
        setSlidePauseHeld(false);
        break;
    case FullscreenDockPhase::dismissing:
        // With rehide the phase stays dismissing, this method returns below, and
        // dismissSlideFinished() completes the work when the slide ends. Without it the slide
        // turns back.
        if (!rehide) {
            logFullscreenDock(FullscreenDockPhase::none, QStringLiteral("presenceLostRetarget"));
            slideBack = true;
        }
        break;
    case FullscreenDockPhase::hidden:
        logFullscreenDock(FullscreenDockPhase::none, QStringLiteral("presenceLost"));
        slideBack = true;
        if (rehide) {
            // After this jump slideHidden() is false, so slideBackIn() below returns at once and
            // the dock goes into auto-hide without sliding in first.
            if (m_slide.slideHidden()) m_slide.setSlideHidden(false, std::nullopt, m_controller.now());
            setSlidePauseHeld(false);
        }
        break;
    case FullscreenDockPhase::none:
        break;
    }
    if (m_phase != FullscreenDockPhase::none) return;
    if (rehide) m_controller.performHide(false);
    setContentHidden(false);
    if (slideBack) slideBackIn();
    Q_EMIT m_controller.presentationChanged();
}

void FullscreenStepAside::slideBackIn() {
    if (!m_slide.slideHidden()) return;
    setContentHidden(false);
    setSlidePauseHeld(false);
    settleAfterSlide();
    ++m_generation;
    // The phase is already none and the pause released, so nothing is left for a completion to do.
    animateSlide(false, nullptr);
}

// Puts the replacement window straight into the hidden state, without a slide, whatever the phase
// was.
void FullscreenStepAside::windowRebind() {
    if (!m_controller.isFullscreenOnThisDisplay()) return;
    installEdgeSensor();
    logFullscreenDock(FullscreenDockPhase::hidden, QStringLiteral("windowRebind"));
    if (!m_slide.slideHidden()) m_slide.setSlideHidden(true, std::nullopt, m_controller.now());
    if (!m_slidePauseHeld) setSlidePauseHeld(true);
    // Applied even if m_contentHidden is already true, because the new window has yet to be told.
    setContentHidden(true);
    Q_EMIT m_controller.presentationChanged();
}

// Removing the sensor also cancels the dwell, so all three work items, whose callbacks capture
// this object, are cancelled here.
void FullscreenStepAside::teardown() {
    removeEdgeSensor();
    m_slideCompletion.cancel();
    m_afterDismiss.cancel();
    setSlidePauseHeld(false);
}

} // namespace quayline
