/*
 * Stops magnification while something else moves or covers the dock, and starts it again
 * afterwards. A cause adds its reason to the coordinator's shared list, and magnification stays
 * paused until that list is empty, so overlapping causes need not know of one another. Pausing
 * eases the icons to rest; the resume that empties the list clears the hover state and has the
 * mouse tracker read the pointer afresh. Structural slides, expansion animations, scrolls and file
 * drags end through timers that lead back into resume(). The coordinator's methods at the end
 * forward here, apart from the anchor frame and the spring back to rest.
 */
#include "dock/magnification/MagnificationPauses.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/magnification/MagnificationPointerInput.h"
#include "dock/windows/WindowMouseTracker.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

namespace {
constexpr double infinity = std::numeric_limits<double>::infinity();
// A smoothed expansion this close to 0 is dropped at a reset; a larger one eases out in the frame loop.
constexpr double expansionSnap = 0.25;
// After an ease to rest the icons still count as moving this long.
constexpr double easeActivityTime = 0.3;

// Small remainders count as rest: a scale of 1.0005 with a nudge of 0.005 is at rest. The bounce
// offset is not looked at, so callers check bounce activity separately.
bool isOffRest(const MagnificationCoordinator::IconSlot& slot) {
    return std::abs(slot.lastScale - 1) > 0.001 || std::abs(slot.lastNudge) > 0.01 || std::abs(slot.lastTilt) > 0.01;
}
} // namespace

// The coordinator is held by reference and must outlive this object. Its platform has to be set
// already, since the timers take their scheduler from it here.
MagnificationPauses::MagnificationPauses(MagnificationCoordinator& coordinator)
    : m_coordinator(coordinator)
    , m_structuralSlideWork(coordinator.m_platform.scheduler())
    , m_expansionAnimationWork(coordinator.m_platform.scheduler())
    , m_fileDragUnpauseWork(coordinator.m_platform.scheduler())
    , m_scrollEndTask(coordinator.m_platform.scheduler()) {}

// Structural slides and expansion animations go through this, so their pauses follow the animation
// speed; scroll pauses and the file drag grace use their durations unscaled.
double MagnificationPauses::derived(double duration) {
    return DockAnimationSpeed::derivedDuration(duration, DockAnimationSpeed::current());
}

void MagnificationPauses::easeToRestPaused() {
    m_coordinator.m_state.setPaused(true);
    m_coordinator.easeToRest();
}

// A reason is listed once however often it is given, so a single resume() undoes repeated pauses
// under it.
void MagnificationPauses::pause(const MagnificationCoordinator::PauseReason& reason) {
    if (!m_coordinator.hasPauseReason(reason)) m_coordinator.m_pauseReasons.push_back(reason);
    m_coordinator.m_state.setPaused(true);
    resetHoverTracking();
    m_coordinator.easeToRest();
}

// The reason need not be in the list: nothing is erased then, and an empty list still unpauses.
// With a scroll and a popover both held, the end of the scroll applies the deferred positions and
// returns below, and magnification stays off until the popover goes.
void MagnificationPauses::resume(const MagnificationCoordinator::PauseReason& reason) {
    MagnificationCoordinator& c = m_coordinator;
    std::erase(c.m_pauseReasons, reason);
    // Slot moves that came during a scroll land as soon as the scroll ends, even under other reasons.
    if (reason.kind == MagnificationCoordinator::PauseReason::scroll || c.m_pauseReasons.empty())
        c.applyDeferredPositionRecompute();
    if (!c.m_pauseReasons.empty()) return;
    c.m_currentSpeed = resumeSpeed;
    c.m_state.setPaused(false);
    c.m_lastRecalcPosition = -infinity;
    // Pauses made through easeToRestPaused() left tracking state standing, so it is cleared here
    // as well, before the tracker is read again.
    resetHoverTracking();
    m_expansionPauseMousePos.reset();
    // A motion made during the pause is not lost: it is taken where the pointer now is; nor is a pointer resting on a
    // row that slid into a new layout under it, where another icon may lie now. Otherwise the re-read is only
    // bookkeeping, and magnification restarts with the next real motion.
    const bool moved = c.m_pointerInput->takeMotionWhilePaused();
    resyncTracker(!moved && reason.kind != MagnificationCoordinator::PauseReason::structuralSlide);
}

void MagnificationPauses::resyncTracker(bool probeOnly) {
    if (WindowMouseTracker* tracker = m_coordinator.m_pointerInput->mouseTracker())
        tracker->resyncWithCursor(probeOnly);
}

// A slide begun during another replaces its timer, so the pause runs from the latest start: 0.5 s
// begun 0.3 s into an earlier slide ends at 0.8 s. Without the cancel the older timer would resume
// in the middle of the new slide.
void MagnificationPauses::beginStructuralSlide(double duration) {
    m_structuralSlideWork.cancel();
    m_isStructuralSlideActive = true;
    pause(MagnificationCoordinator::PauseReason::structuralSlide);
    m_coordinator.easeToRest();
    m_structuralSlideWork.schedule(derived(duration), [this] { endStructuralSlide(); });
}

void MagnificationPauses::endStructuralSlide() {
    m_structuralSlideWork.cancel();
    m_isStructuralSlideActive = false;
    resume(MagnificationCoordinator::PauseReason::structuralSlide);
    if (m_onStructuralSlideEnded) {
        // Called through a copy, so the callback may set or clear m_onStructuralSlideEnded while
        // it runs.
        const auto callback = m_onStructuralSlideEnded;
        callback();
    }
}

// No timer is set for the end of this pause: its reason goes with a matching resume() or with
// resetToRest(). Zeroing the deadline drops what an earlier scheduleRevealSeed() set.
void MagnificationPauses::beginAutoHideSlide() {
    m_revealSeedDeadline = 0;
    if (!m_coordinator.hasPauseReason(MagnificationCoordinator::PauseReason::autoHideSlide))
        m_coordinator.m_pauseReasons.push_back(MagnificationCoordinator::PauseReason::autoHideSlide);
    // Unlike a pause, the pointer's tracking stays.
    easeToRestPaused();
}

void MagnificationPauses::scheduleRevealSeed(double delay) {
    if (m_coordinator.isPaused()) return;
    // A negative delay counts as 0, and 0.1 s is added on top: at time 10 a delay of 0.2 gives a
    // deadline of 10.3. The deadline is set before the tracker is read again, so it already holds
    // during that read.
    m_revealSeedDeadline = m_coordinator.now() + std::max(0.0, delay) + 0.1;
    resyncTracker(false);
}

// Records where the pointer is before pausing; the position is kept until the last pause reason
// goes. Only part of the hover state is cleared here, the rest when resume() finds the list empty.
void MagnificationPauses::beginExpansionAnimation(double duration) {
    m_expansionAnimationWork.cancel();
    m_expansionPauseMousePos = m_coordinator.m_pointerInput->cursorInTracker();
    if (!m_coordinator.hasPauseReason(MagnificationCoordinator::PauseReason::expansionAnimation))
        m_coordinator.m_pauseReasons.push_back(MagnificationCoordinator::PauseReason::expansionAnimation);
    easeToRestPaused();
    m_coordinator.m_state.setContentPosition(std::nullopt);
    m_coordinator.m_pointerInput->setHoverEnteredFromContent(false);
    m_coordinator.m_pointerInput->setLastInputPosition(-infinity);
    m_expansionAnimationWork.schedule(derived(duration),
                                      [this] { resume(MagnificationCoordinator::PauseReason::expansionAnimation); });
}

void MagnificationPauses::beginExpansionGesture() {
    // A gesture that starts during an expansion animation keeps the position recorded when the
    // animation began.
    if (!m_expansionPauseMousePos) m_expansionPauseMousePos = m_coordinator.m_pointerInput->cursorInTracker();
    pause(MagnificationCoordinator::PauseReason::expansionGesture);
    m_coordinator.m_state.markPaused();
}

// Puts the pointer's tracking back to a state with no hover. A pending mouse exit is cancelled
// first, so it cannot act on the cleared state later. With the live hold dropped, a following
// unregisterPopover() leaves the current speed alone.
void MagnificationPauses::resetHoverTracking() {
    MagnificationPointerInput& pointer = *m_coordinator.m_pointerInput;
    pointer.cancelMouseExit();
    m_frozenLiveHoldActive = false;
    pointer.setHoverEnteredFromContent(false);
    pointer.setWasOutsideViewport(false);
    pointer.setLastInputPosition(-infinity);
    // Infinitely far from any real position, so no later pointer position can equal it.
    m_coordinator.m_lastRecalcPosition = -infinity;
    m_coordinator.m_state.setContentPosition(std::nullopt);
    m_coordinator.m_state.setMagnifying(false);
    if (WindowMouseTracker* tracker = pointer.mouseTracker(); tracker && tracker->magnificationActive())
        tracker->setMagnificationActive(false);
    m_coordinator.m_smoothedCursorSpeed = 0;
    m_coordinator.m_recentHoverEntryTimes.clear();
}

// Empties the reason list directly instead of resuming each one, so what a resume would restore is
// done by hand here, and without reading the pointer again.
void MagnificationPauses::resetToRest() {
    MagnificationCoordinator& c = m_coordinator;
    c.m_pauseReasons.clear();
    c.m_currentSpeed = resumeSpeed;
    DockMagnificationState& state = c.m_state;
    const auto snapped = [](double value) { return std::abs(value) <= expansionSnap ? 0.0 : value; };
    // The four values must be read before state.reset() and are written back after it: an
    // expansion of 0.2 becomes 0, while one of 12 survives the reset and eases out from there.
    const double leading = snapped(state.leadingExpansion());
    const double trailing = snapped(state.trailingExpansion());
    const double leadingOcclusion = snapped(state.leadingInnerOcclusion());
    const double trailingOcclusion = snapped(state.trailingInnerOcclusion());
    state.reset();
    state.setLeadingExpansion(leading);
    state.setTrailingExpansion(trailing);
    state.setLeadingInnerOcclusion(leadingOcclusion);
    state.setTrailingInnerOcclusion(trailingOcclusion);
    c.m_lastRecalcPosition = -infinity;
    c.m_pointerInput->setLastInputPosition(-infinity);
    // The result is dropped on purpose: a motion made during the pause must not restart anything
    // after a reset.
    c.m_pointerInput->takeMotionWhilePaused();
    // Slot moves held back so far are applied first; only then are the flags and the scheduled
    // recompute cleared, so the moves are not lost.
    c.applyDeferredPositionRecompute();
    c.m_deferredPositionRecompute = false;
    c.m_pendingPositionNeedsSort = false;
    c.m_positionRecomputeScheduled = false;
    c.m_positionRecomputeWork.cancel();
    // The scroll reason is already gone from the list, so a timer left running would end a pause
    // that no longer exists and read the pointer again.
    m_scrollEndTask.cancel();
    m_scrollPauseUntil = 0;
    m_scrollEndScheduledUntil = 0;
    m_scrollEndedPinnedToEdge = false;
    c.clearNearestSlot();
    c.springBackToRest();
    // Resting icons need no room beyond the bar.
    if (WindowMouseTracker* tracker = c.m_pointerInput->mouseTracker()) tracker->setMagnificationActive(false);
}

bool MagnificationPauses::hasVisualActivity() const {
    const MagnificationCoordinator& c = m_coordinator;
    if (!c.m_activeSpringIndices.empty() || c.m_hasBounceActivity) return true;
    // A negative time means no ease has been recorded. Eased at 10.0, the icons still count as
    // moving at 10.2, but at 10.4 only if a slot is off rest.
    if (c.m_lastEaseToRestTime >= 0 && c.now() - c.m_lastEaseToRestTime < easeActivityTime) return true;
    return std::any_of(c.m_slots.begin(), c.m_slots.end(), isOffRest);
}

// Ends a slide early as endStructuralSlide() does, but without calling the callback.
void MagnificationPauses::tearDown() {
    m_structuralSlideWork.cancel();
    m_isStructuralSlideActive = false;
    resume(MagnificationCoordinator::PauseReason::structuralSlide);
}

// A popover that keeps the dock live adds no pause reason; its id goes into a separate set. Any
// other gets a reason of its own carrying the id, so with two open, magnification returns only
// after both are unregistered.
QUuid MagnificationPauses::registerPopover(bool keepsLive) {
    const QUuid id = QUuid::createUuid();
    if (keepsLive) {
        m_frozenLivePopoverIDs.insert(id);
        m_coordinator.clearNearestSlot();
        return id;
    }
    pause(MagnificationCoordinator::PauseReason::popover(id));
    m_coordinator.m_state.markPaused();
    return id;
}

void MagnificationPauses::unregisterPopover(const QUuid& id) {
    // Removal succeeds only for a live popover's id, which tells the two kinds apart; any other id
    // is taken as that of a pausing popover.
    if (!m_frozenLivePopoverIDs.remove(id)) {
        resume(MagnificationCoordinator::PauseReason::popover(id));
        return;
    }
    // The hold belongs to the live popovers together, so it ends with the last of them.
    if (m_frozenLivePopoverIDs.isEmpty() && m_frozenLiveHoldActive) {
        m_frozenLiveHoldActive = false;
        m_coordinator.m_currentSpeed = resumeSpeed;
        m_coordinator.m_pointerInput->setLastInputPosition(-infinity);
    }
    resyncTracker(false);
}

void MagnificationPauses::beginFileDrag() {
    // A drag moving on to another target within the grace stops the pending unpause; the pause
    // already in force is kept and only the count grows.
    m_fileDragUnpauseWork.cancel();
    ++m_fileDragTargetCount;
    if (m_isFileDragPaused) return;
    m_isFileDragPaused = true;
    pause(MagnificationCoordinator::PauseReason::fileDrag);
}

void MagnificationPauses::endFileDrag() {
    // Kept at 0 or above because an end can arrive after cancelFileDrag() has zeroed the count. At
    // -1 the next begin would count 0, and the timer would unpause with a target still active.
    m_fileDragTargetCount = std::max(0, m_fileDragTargetCount - 1);
    if (!m_isFileDragPaused) return;
    // Another target of the dock may take the drag within the grace: then magnification never comes back between.
    m_fileDragUnpauseWork.schedule(fileDragUnpauseDelay, [this] {
        // With two targets the first end leaves 1 and still starts the timer; this check keeps the
        // pause, and the last end starts the timer again.
        if (m_fileDragTargetCount != 0) return;
        m_isFileDragPaused = false;
        resume(MagnificationCoordinator::PauseReason::fileDrag);
    });
}

void MagnificationPauses::cancelFileDrag() {
    m_fileDragTargetCount = 0;
    m_fileDragUnpauseWork.cancel();
    m_isFileDragPaused = false;
    resume(MagnificationCoordinator::PauseReason::fileDrag);
}

// Scroll steps extend one pause and never shorten it: with an end at 10.5, a step at 10.2 lasting
// 0.2 s would end at 10.4, so 10.5 stands.
void MagnificationPauses::pauseForScroll(double duration) {
    const double now = m_coordinator.now();
    const double until = now + duration;
    const bool held = m_coordinator.hasPauseReason(MagnificationCoordinator::PauseReason::scroll);
    // A step that would move a pause with time left by at most the coalescing changes nothing.
    if (held && m_scrollPauseUntil - now > scrollCoalescing && until <= m_scrollPauseUntil + scrollCoalescing) return;
    m_scrollPauseUntil = std::max(m_scrollPauseUntil, until);
    if (!held) pause(MagnificationCoordinator::PauseReason::scroll);
    scheduleScrollEnd();
}

void MagnificationPauses::scheduleScrollEnd() {
    // A pending timer whose end is close enough is left alone, which spares a reschedule at each
    // scroll step. The callback compares with the current end again, since that may have moved
    // slightly in the meantime.
    if (m_scrollEndTask.isPending() && std::abs(m_scrollEndScheduledUntil - m_scrollPauseUntil) <= scrollEndTolerance)
        return;
    m_scrollEndScheduledUntil = m_scrollPauseUntil;
    m_scrollEndTask.schedule(std::max(0.0, m_scrollPauseUntil - m_coordinator.now()), [this] {
        // Timers land on whole nanoseconds: a hair before the end counts as the end.
        if (m_scrollPauseUntil - m_coordinator.now() > 1e-6) {
            scheduleScrollEnd();
            return;
        }
        endScrollPause();
    });
}

void MagnificationPauses::endScrollPause() {
    MagnificationCoordinator& c = m_coordinator;
    // Both conditions are read before resume() erases the reason and the pinned flag is cleared.
    // Under another reason the dock stays paused, so there is nothing to pick up.
    const bool onlyScroll =
        c.m_pauseReasons.size() == 1 && c.m_pauseReasons.front() == MagnificationCoordinator::PauseReason::scroll;
    const bool resync = onlyScroll && !m_scrollEndedPinnedToEdge;
    m_scrollPauseUntil = 0;
    m_scrollEndScheduledUntil = 0;
    m_scrollEndedPinnedToEdge = false;
    c.applyDeferredPositionRecompute();
    resume(MagnificationCoordinator::PauseReason::scroll);
    if (!resync) return;
    // Magnification picks up where the pointer now is, even where the resume's probe has just been.
    c.m_pointerInput->setLastInputPosition(-infinity);
    resyncTracker(false);
}

// The coordinator's own names for these.

void MagnificationCoordinator::pause(const PauseReason& reason) {
    m_pauses->pause(reason);
}

void MagnificationCoordinator::resume(const PauseReason& reason) {
    m_pauses->resume(reason);
}

void MagnificationCoordinator::beginStructuralSlide(double seconds) {
    m_pauses->beginStructuralSlide(seconds);
}

bool MagnificationCoordinator::isStructuralSlideActive() const {
    return m_pauses->isStructuralSlideActive();
}

void MagnificationCoordinator::setOnStructuralSlideEnded(std::function<void()> callback) {
    m_pauses->setOnStructuralSlideEnded(std::move(callback));
}

void MagnificationCoordinator::beginFileDrag() {
    m_pauses->beginFileDrag();
}

void MagnificationCoordinator::endFileDrag() {
    m_pauses->endFileDrag();
}

void MagnificationCoordinator::cancelFileDrag() {
    m_pauses->cancelFileDrag();
}

int MagnificationCoordinator::fileDragTargetCount() const {
    return m_pauses->fileDragTargetCount();
}

QUuid MagnificationCoordinator::registerPopover(bool keepsLive) {
    return m_pauses->registerPopover(keepsLive);
}

void MagnificationCoordinator::unregisterPopover(const QUuid& id) {
    m_pauses->unregisterPopover(id);
}

void MagnificationCoordinator::resetToRest() {
    m_pauses->resetToRest();
}

bool MagnificationCoordinator::hasVisualActivity() const {
    return m_pauses->hasVisualActivity();
}

void MagnificationCoordinator::tearDown() {
    m_pauses->tearDown();
}

void MagnificationCoordinator::pauseForScroll(double seconds) {
    m_pauses->pauseForScroll(seconds);
}

void MagnificationCoordinator::setScrollEndedPinnedToEdge(bool pinned) {
    m_pauses->setScrollEndedPinnedToEdge(pinned);
}

bool MagnificationCoordinator::hasFrozenLivePopovers() const {
    return !m_pauses->frozenLivePopoverIDs().isEmpty();
}

// Grows an anchor rectangle with its icon. An unknown slot, one whose anchor tracks the transform,
// one without a transform or one at rest gets its rectangle back unchanged.
QRectF MagnificationCoordinator::magnifiedAnchorFrame(const QString& slotID, const QRectF& rect) const {
    const auto index = indexOfSlot(slotID);
    if (!index || m_slots[*index].anchorTracksTransform) return rect;
    const std::optional<SlotTransform> transform = slotTransform(slotID);
    if (!transform) return rect;
    const double scale = transform->scale;
    const double nudge = transform->nudge;
    if (std::abs(scale - 1) <= 0.001 && std::abs(nudge) <= 0.01) return rect;
    const double w = rect.width() * scale;
    const double h = rect.height() * scale;
    // Screen coordinates, origin bottom left: a bottom dock's icon grows upwards from the edge.
    switch (m_dockPosition) {
    case DockPosition::bottom:
        // With y running up, top() is the smaller y and so the lower edge, which stays put. A
        // 64-point square at x 100, scaled 1.5 and nudged 10, becomes 96 wide and starts at 132 +
        // 10 - 48 = 94.
        return {rect.center().x() + nudge - w / 2, rect.top(), w, h};
    case DockPosition::top:
        return {rect.center().x() + nudge - w / 2, rect.bottom() - h, w, h};
    case DockPosition::left:
        // The nudge is subtracted on side docks because it counts downwards while y here runs up.
        return {rect.left(), rect.center().y() - nudge - h / 2, w, h};
    case DockPosition::right:
        return {rect.right() - w, rect.center().y() - nudge - h / 2, w, h};
    }
    return rect;
}

void MagnificationCoordinator::springBackToRest() {
    // A running hop goes on to its end; every other style motion stops here.
    if (m_style == MagnificationStyle::bounce && m_bounceMotion == BounceMotion::hop) {
        for (IconSlot& slot : m_slots)
            slot.hopSustained = false;
        // The hop needs frames to finish, so the display link is started for it.
        if (m_hasBounceActivity) startDisplayLink();
    } else {
        for (IconSlot& slot : m_slots) {
            slot.hopStartTime = 0;
            slot.hopEnvelope = 0;
            slot.hopSustained = false;
        }
        // Loops over a copy, so the iteration stays valid whatever deliverBounce() does to the
        // slots.
        for (const IconSlot& slot : std::vector<IconSlot>(m_slots))
            if (std::abs(slot.lastBounceOffset) > 0.01) deliverBounce(slot.id, 0, 0);
        m_hasBounceActivity = false;
    }
    // A spring still on its way keeps running, towards rest now: left with its old target it would carry the
    // icon on to where the pointer was and hold it there.
    for (int i = 0; i < int(m_slots.size()); ++i) {
        const IconSlot& slot = m_slots[size_t(i)];
        // The target is scale 1 with no nudge and no tilt.
        if (slot.hasSpring || isOffRest(slot)) setSpringTarget(i, 1, 0, 0);
    }
}

} // namespace quayline
