/*
 * Moves the shelf between closed and open from direct calls, trackpad swipes and wheel steps. A
 * swipe builds up progress and is decided when it ends, whereas the wheel sums its deltas and acts
 * as soon as the threshold is reached. expand(), collapse() and a swipe that passed the trigger
 * also give haptic feedback and raise a short transition flag. Open panels are tracked separately,
 * as tokens in two sets that together answer hasOpenPopover().
 */
#include "dock/bar/DockExpansionController.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "platform/Scheduler.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

namespace {
// Delay before a wheel sum that did not reach the threshold goes back to zero.
constexpr double mouseScrollResetSeconds = 0.4;
constexpr double transitionSeconds = 0.2;

// Read from the store on each call, so a changed setting counts from the next scroll event or
// expand().
bool fileTrayEnabled() {
    return SettingsStore::read(SettingsKeys::enableFileTray());
}

QString stateName(DockExpansionController::ExpansionState state) {
    return state == DockExpansionController::ExpansionState::superExpanded ? QStringLiteral("superExpanded")
                                                                           : QStringLiteral("expanded");
}
} // namespace

DockExpansionController::DockExpansionController(platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_mouseScrollResetWork(scheduler)
    , m_transitionWork(scheduler) {}

DockExpansionController::~DockExpansionController() = default;

void DockExpansionController::setState(ExpansionState state) {
    if (state == m_state) return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

// The direction must go back with the progress: a direction left over would keep the next swipe
// from choosing its own.
void DockExpansionController::clearGesture() {
    setInternalProgress(0);
    setGestureProgress(0);
    setGestureDirection(GestureDirection::none);
}

void DockExpansionController::expand(bool focusFileTray) {
    // The tray setting blocks opening only. collapse() has no such test, so a shelf that is open
    // when the setting goes off can still be closed.
    if (m_state == ExpansionState::superExpanded || !fileTrayEnabled()) return;
    // Set before the state changes, so a slot on stateChanged already sees the focus request.
    if (focusFileTray) setFocusFileTrayOnOpen(true);
    // With the flag cleared, the remaining movement of a trackpad swipe under way is ignored and
    // its end changes nothing.
    setIsGestureActive(false);
    setState(ExpansionState::superExpanded);
    clearGesture();
    HapticFeedback::performLevelChange();
    DebugLogger::log(QStringLiteral("[Expansion] expand"), QStringLiteral("manual"));
    beginTransition();
}

void DockExpansionController::collapse() {
    if (m_state == ExpansionState::expanded) return;
    setIsGestureActive(false);
    setState(ExpansionState::expanded);
    clearGesture();
    HapticFeedback::performGenericFull();
    DebugLogger::log(QStringLiteral("[Expansion] collapse"), QStringLiteral("manual"));
    beginTransition();
}

// Unlike collapse(), this clears the gesture even when the shelf is already closed.
void DockExpansionController::collapseImmediately() {
    setIsGestureActive(false);
    if (m_state == ExpansionState::superExpanded) setState(ExpansionState::expanded);
    clearGesture();
}

void DockExpansionController::handleScroll(const ScrollInput& input, bool scrollToOpenEnabled) {
    // Both settings are needed for opening; closing by scroll depends on neither.
    const bool canExpand = scrollToOpenEnabled && fileTrayEnabled();
    if (input.device == ScrollInput::Device::wheel) {
        handleWheel(canExpand, input.delta);
        return;
    }
    switch (input.phase) {
    case ScrollPhase::began:
        setIsGestureActive(true);
        clearGesture();
        // Rearms the single haptic tick of a swipe.
        setHasTriggeredHaptic(false);
        break;
    case ScrollPhase::changed:
        if (m_isGestureActive) handleTrackpadMovement(canExpand, input.delta);
        break;
    // A cancelled swipe is treated like an ended one: past the trigger it still takes effect.
    case ScrollPhase::ended:
    case ScrollPhase::cancelled:
        if (!m_isGestureActive) break;
        setIsGestureActive(false);
        finishGesture(canExpand);
        break;
    default:
        break; // momentum, stationary, may-begin
    }
}

void DockExpansionController::finishGesture(bool canExpand) {
    // The internal progress decides, because the published one may trail it by almost 0.05.
    if (m_internalProgress >= triggerThreshold) {
        ExpansionState target = m_state;
        if (m_state == ExpansionState::superExpanded && m_gestureDirection == GestureDirection::collapsing)
            target = ExpansionState::expanded;
        else if (m_state == ExpansionState::expanded && m_gestureDirection == GestureDirection::expanding && canExpand)
            target = ExpansionState::superExpanded;
        setState(target);
        clearGesture();
        HapticFeedback::performLevelChange();
        DebugLogger::log(QStringLiteral("[Expansion] stateChanged"),
                         QStringLiteral("gesture completed: ") + stateName(target));
        beginTransition();
        return;
    }
    DebugLogger::log(QStringLiteral("[Expansion] gestureCancelled"),
                     QString::asprintf("progress=%.2f threshold not reached", m_internalProgress));
    clearGesture();
}

void DockExpansionController::handleWheel(bool canExpand, double delta) {
    // Scrolling towards open while opening is not allowed drops the sum and its timer at once, so
    // no gesture shows as active.
    if (!canExpand && m_state == ExpansionState::expanded && delta > 0) {
        setMouseScrollAccumulator(0);
        cancelMouseScrollReset();
        setIsGestureActive(false);
        return;
    }
    setMouseScrollAccumulator(m_mouseScrollAccumulator + delta);
    // Only a sum that could change the state counts as a gesture: positive while closed, negative
    // while open.
    if ((m_state == ExpansionState::expanded && m_mouseScrollAccumulator > 0) ||
        (m_state == ExpansionState::superExpanded && m_mouseScrollAccumulator < 0))
        setIsGestureActive(true);
    // The item is the controller's own, so its work never outlives the controller.
    m_mouseScrollResetWork.schedule(mouseScrollResetSeconds, [this] {
        setMouseScrollAccumulator(0);
        setIsGestureActive(false);
    });
    // With a threshold of 3, wheel deltas of 1, 1.5 and 0.5 open the shelf on the third step.
    if (m_mouseScrollAccumulator >= mouseScrollThreshold && m_state == ExpansionState::expanded) {
        // The sum is cleared before the state flips; otherwise closing would first have to scroll
        // the old sum away.
        setMouseScrollAccumulator(0);
        cancelMouseScrollReset();
        expand(false);
    } else if (m_mouseScrollAccumulator <= -mouseScrollThreshold && m_state == ExpansionState::superExpanded) {
        setMouseScrollAccumulator(0);
        cancelMouseScrollReset();
        collapse();
    }
}

void DockExpansionController::handleTrackpadMovement(bool canExpand, double delta) {
    // The first delta beyond 1 either way fixes the direction for the whole swipe; smaller
    // movement leaves it undecided.
    if (m_gestureDirection == GestureDirection::none && std::abs(delta) > 1)
        setGestureDirection(delta > 0 ? GestureDirection::expanding : GestureDirection::collapsing);
    // Swipes that cannot change the current state stop here or at the next test, so they build up
    // no progress and give no tick.
    if (m_state == ExpansionState::superExpanded && m_gestureDirection != GestureDirection::collapsing) return;
    if (m_state == ExpansionState::expanded && !(m_gestureDirection == GestureDirection::expanding && canExpand))
        return;
    // Movement against the chosen direction is not counted, but it does not lower the progress
    // either.
    if ((m_gestureDirection == GestureDirection::expanding && delta > 0) ||
        (m_gestureDirection == GestureDirection::collapsing && delta < 0)) {
        // Progress is movement divided by 25: deltas of 8, 8 and 8 give 0.32, 0.64 and 0.96, and
        // the third passes the trigger of 0.85.
        setInternalProgress(std::min(m_internalProgress + std::abs(delta) / activationThreshold, maximumProgress));
        // Small steps are held back: a delta of 1 adds 0.04 and is published only with a later
        // one, at 0.08 for example.
        if (std::abs(m_internalProgress - m_gestureProgress) >= progressPublishThreshold)
            setGestureProgress(m_internalProgress);
    }
    // The tick marks the point from which letting go changes the state; the flag keeps it from
    // repeating while progress stays above the trigger.
    if (!m_hasTriggeredHaptic && m_internalProgress >= triggerThreshold) {
        HapticFeedback::performAlignmentModerate();
        setHasTriggeredHaptic(true);
    }
}

void DockExpansionController::beginTransition() {
    setIsTransitioning(true);
    m_transitionWork.schedule(transitionSeconds, [this] { setIsTransitioning(false); });
}

void DockExpansionController::cancelMouseScrollReset() {
    m_mouseScrollResetWork.cancel();
}

QUuid DockExpansionController::registerOpenPopover() {
    // Each registration has its own token, so panels may close in any order. The caller must keep
    // it, as the panel counts as open until the token is handed back.
    const QUuid token = QUuid::createUuid();
    changePopovers([&] { m_openPopovers.insert(token); });
    return token;
}

void DockExpansionController::unregisterOpenPopover(const QUuid& token) {
    // An unknown or already removed token is ignored, so unregistering twice sends no second
    // signal.
    if (!m_openPopovers.contains(token)) return;
    changePopovers([&] { m_openPopovers.remove(token); });
}

void DockExpansionController::beginDismissalGrace(double seconds) {
    // Overlapping grace periods hold separate tokens, so hasOpenPopover() stays true until the
    // last one runs out.
    const QUuid token = QUuid::createUuid();
    changePopovers([&] { m_popoverDismissalGraceTokens.insert(token); });
    // A negative time counts as zero.
    const auto delay =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(std::max(seconds, 0.0)));
    // This task goes straight to the scheduler and is not a member work item, so it may run after
    // the controller is gone; the guarded pointer is then null and the task does nothing.
    QPointer<DockExpansionController> self(this);
    m_scheduler.scheduleAfter(delay, [self, token] {
        if (!self) return;
        self->changePopovers([&] { self->m_popoverDismissalGraceTokens.remove(token); });
    });
}

// Compares the answer before and after the change, so a second panel opening sends
// openPopoversChanged alone. A caller that begins the grace period before unregistering its panel
// keeps the flag from dropping in between.
void DockExpansionController::changePopovers(const std::function<void()>& change) {
    const bool had = hasOpenPopover();
    change();
    Q_EMIT openPopoversChanged();
    if (hasOpenPopover() != had) Q_EMIT hasOpenPopoverChanged(hasOpenPopover());
}

void DockExpansionController::setFocusFileTrayOnOpen(bool focus) {
    if (focus == m_focusFileTrayOnOpen) return;
    m_focusFileTrayOnOpen = focus;
    Q_EMIT focusFileTrayOnOpenChanged(focus);
}

// As in the other setters, the value is stored before the signal goes out, so a slot that reads
// the getter sees the new one.
void DockExpansionController::setGestureProgress(double progress) {
    if (progress == m_gestureProgress) return;
    m_gestureProgress = progress;
    Q_EMIT gestureProgressChanged(progress);
}

void DockExpansionController::setIsGestureActive(bool active) {
    if (active == m_isGestureActive) return;
    m_isGestureActive = active;
    Q_EMIT isGestureActiveChanged(active);
}

void DockExpansionController::setGestureDirection(GestureDirection direction) {
    if (direction == m_gestureDirection) return;
    m_gestureDirection = direction;
    Q_EMIT gestureDirectionChanged();
}

void DockExpansionController::setHasTriggeredHaptic(bool triggered) {
    if (triggered == m_hasTriggeredHaptic) return;
    m_hasTriggeredHaptic = triggered;
    Q_EMIT hasTriggeredHapticChanged(triggered);
}

void DockExpansionController::setInternalProgress(double progress) {
    if (progress == m_internalProgress) return;
    m_internalProgress = progress;
    Q_EMIT internalProgressChanged(progress);
}

void DockExpansionController::setMouseScrollAccumulator(double accumulator) {
    if (accumulator == m_mouseScrollAccumulator) return;
    m_mouseScrollAccumulator = accumulator;
    Q_EMIT mouseScrollAccumulatorChanged(accumulator);
}

void DockExpansionController::setIsTransitioning(bool transitioning) {
    if (transitioning == m_isTransitioning) return;
    m_isTransitioning = transitioning;
    Q_EMIT isTransitioningChanged(transitioning);
}

} // namespace quayline
