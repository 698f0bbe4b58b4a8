/*
 * Decides for each pointer position whether it engages magnification, keeps it or starts a delayed
 * exit, and hands accepted positions to the coordinator in slot coordinates. Motions and cursor
 * reads share one path: geometry against the content rectangle first, then the step filter, then
 * the hover spans, and last the hold for live panels. A rejected position resets nothing directly
 * while the bar is enabled; it starts a short timer, whose check reads the cursor again before the
 * icons go to rest. A separate check at intervals reads the cursor while icons are magnified. The
 * slots' last scale, nudge and bounce feed back into the hit tests, so icons count where they are
 * drawn.
 */
#include "dock/magnification/MagnificationPointerInput.h"

#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationPauses.h"
#include "dock/windows/WindowMouseTracker.h"
#include "platform/Input.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

namespace {

// Used negated as "no last position": the distance from it to any finite position is infinite, so
// the next position passes the minimum step test.
constexpr double unreachedPosition = std::numeric_limits<double>::infinity();

double axisOf(QPointF point, bool horizontal) {
    return horizontal ? point.x() : point.y();
}
double crossOf(QPointF point, bool horizontal) {
    return horizontal ? point.y() : point.x();
}
double axisMin(const QRectF& r, bool horizontal) {
    return horizontal ? r.left() : r.top();
}
double axisMax(const QRectF& r, bool horizontal) {
    return horizontal ? r.right() : r.bottom();
}
double crossMin(const QRectF& r, bool horizontal) {
    return horizontal ? r.top() : r.left();
}
double crossMax(const QRectF& r, bool horizontal) {
    return horizontal ? r.bottom() : r.right();
}
double axisExtent(const QRectF& r, bool horizontal) {
    return horizontal ? r.width() : r.height();
}

// How far the point lies beyond the rectangle's side that faces the middle of the screen (negative inside).
double beyondInterior(QPointF p, const QRectF& r, DockPosition position) {
    // Window coordinates grow downwards. With a bottom dock and a row from y 20 to 70, a point at
    // y 8 gives 12 and one at y 30 gives -10.
    switch (position) {
    case DockPosition::bottom:
        return r.top() - p.y();
    case DockPosition::top:
        return p.y() - r.bottom();
    case DockPosition::left:
        return p.x() - r.right();
    case DockPosition::right:
        return r.left() - p.x();
    }
    return 0;
}

// How far the point lies beyond the rectangle's side at the screen edge (negative inside).
double beyondScreenSide(QPointF p, const QRectF& r, DockPosition position) {
    switch (position) {
    case DockPosition::bottom:
        return p.y() - r.bottom();
    case DockPosition::top:
        return r.top() - p.y();
    case DockPosition::left:
        return r.left() - p.x();
    case DockPosition::right:
        return p.x() - r.right();
    }
    return 0;
}

} // namespace

MagnificationPointerInput::MagnificationPointerInput(MagnificationCoordinator& coordinator)
    : m_coordinator(coordinator)
    , m_lastInputPosition(-unreachedPosition)
    , m_mouseExitWork(coordinator.platform().scheduler())
    , m_stillCursorCheckWork(coordinator.platform().scheduler()) {}

WindowMouseTracker* MagnificationPointerInput::mouseTracker() const {
    return m_mouseTracker;
}

void MagnificationPointerInput::setMouseTracker(WindowMouseTracker* tracker) {
    m_mouseTracker = tracker;
}

// The viewport stands in while the active content frame is empty, so the hit tests still have a
// rectangle then.
QRectF MagnificationPointerInput::contentRect() const {
    const QRectF& active = m_coordinator.activeContentFrame();
    return active.isEmpty() ? m_coordinator.viewportFrame() : active;
}

// How far a fully magnified icon rises above its rest size. With a largest scale of 1.5 and icons
// of 48 this is 24; the wave style adds 16.8, which makes 40.8.
double MagnificationPointerInput::overflowHeight() const {
    const MagnificationCoordinator& c = m_coordinator;
    double overflow = (c.maxScale() - 1) * c.iconSize();
    if (c.style() == MagnificationStyle::wave) overflow += 0.35 * c.iconSize();
    return overflow;
}

bool MagnificationPointerInput::isLive() const {
    const MagnificationCoordinator& c = m_coordinator;
    return c.state().contentPosition() && !c.state().isPaused() && c.isEnabled() && c.maxScale() > 1;
}

// Slack at the row's ends while icons are live: half the growth of an icon, because it grows to
// both sides of its centre, plus 6. Scale 1.5 and size 48 give 18; at rest there is none.
double MagnificationPointerInput::endTolerance() const {
    const MagnificationCoordinator& c = m_coordinator;
    return isLive() ? (c.maxScale() - 1) * c.iconSize() / 2 + 6 : 0;
}

// Converts a window point to the coordinate used by slot centres and spans. An axis value of 300
// with the viewport starting at 100, a scroll offset of 40 and a centring inset of 10 gives 230.
// displayedIconRects applies the inverse, so the two must change together.
double MagnificationPointerInput::axisPosition(QPointF point) const {
    const MagnificationCoordinator& c = m_coordinator;
    const bool horizontal = isHorizontal(c.dockPosition());
    return axisOf(point, horizontal) - axisMin(c.viewportFrame(), horizontal) + c.scrollOffset() -
           c.contentCenteringInset();
}

// The window coordinate along the dock below which a point before the row counts as dead. The
// result stays between the row's start and that start less the end tolerance. With a start of 200,
// a tolerance of 18 and a rest edge of 195, an overhang of 5 gives 190, while one of 20 would give
// 175 and is held at 182.
double MagnificationPointerInput::leadingDeadZoneEdge(double start) const {
    const MagnificationCoordinator& c = m_coordinator;
    if (!isLive()) return start;
    const double e0 = start - ((c.maxScale() - 1) * c.iconSize() / 2 + 6);
    const std::optional<double>& restEdge = c.leadingDeadZoneRestEdge();
    if (!restEdge) return e0;
    // The magnifying icons' reach below their rest bounds moves the edge with them.
    double overhang = 0;
    if (const auto& bounds = c.magnifyingSlotBounds()) {
        for (int i = 0; i < int(c.slots().size()); ++i) {
            const MagnificationCoordinator::IconSlot& slot = c.slots()[i];
            if (!slot.magnifies) continue;
            // The icon's low edge as last drawn, with nudge and scale, so the edge follows the
            // animation and not the rest layout.
            const double low = slot.centerAxis + slot.lastNudge - displayedHalfExtent(i, slot.lastScale);
            overhang = std::max(overhang, bounds->min - low);
        }
    }
    return std::min(start, std::max(e0, *restEdge - overhang));
}

double MagnificationPointerInput::displayedHalfExtent(int slotIndex, double scale) const {
    const MagnificationCoordinator::IconSlot& slot = m_coordinator.slots()[slotIndex];
    return (m_coordinator.iconSize() / 2 + slot.halfWidth) * scale;
}

void MagnificationPointerInput::handlePointer(bool probeOnly, QPointF point) {
    handlePosition(probeOnly, point, false);
}

void MagnificationPointerInput::handleCursorRead(bool probeOnly, QPointF point) {
    handlePosition(probeOnly, point, true);
}

void MagnificationPointerInput::handlePosition(bool probeOnly, QPointF point, bool cursorRead) {
    MagnificationCoordinator& c = m_coordinator;
    // Only real motions set this flag, and it stays set until takeMotionWhilePaused collects it.
    if (!probeOnly && !cursorRead && c.state().isPaused()) m_motionWhilePaused = true;
    const bool horizontal = isHorizontal(c.dockPosition());
    const QRectF r = contentRect();
    // Without a length along the dock there is nothing to hover. The reset runs only while a slot
    // is still nearest, so repeated positions don't repeat it.
    if (!c.isEnabled() || axisExtent(r, horizontal) <= 0) {
        if (c.nearestSlotIndex() >= 0) c.resetToRest();
        return;
    }
    const double axis = axisOf(point, horizontal);
    const double cross = crossOf(point, horizontal);
    const bool crossInside = crossMin(r, horizontal) <= cross && cross <= crossMax(r, horizontal);
    const bool axisInside = axisMin(r, horizontal) <= axis && axis <= axisMax(r, horizontal);
    const double overflow = overflowHeight();

    const QRectF& active = c.activeContentFrame();
    const QRectF& viewport = c.viewportFrame();
    // Applies only when the row starts more than 0.5 after the viewport does, which leaves a band
    // before the row. A point in that band skips both ways of counting as inside below and goes
    // straight to the exit branch.
    const bool inLeadingDeadZone = !active.isEmpty() && !viewport.isEmpty() &&
                                   axisMin(r, horizontal) > axisMin(viewport, horizontal) + deadZoneEdgeMargin &&
                                   crossInside && axis < leadingDeadZoneEdge(axisMin(r, horizontal));

    bool inside = false;
    if (!inLeadingDeadZone && r.contains(point)) {
        m_wasOutsideViewport = false;
        if (!m_hoverEnteredFromContent) {
            // Entering from the empty band over the icons: magnification waits for the row itself.
            const double entryInset = c.contentEntryInsetOverride().value_or(c.isEnabled() ? overflow : 0.0);
            // The depth is measured from the side facing the middle of the screen. With an
            // overflow of 24, a point 10 deep returns here without starting an exit or being
            // stored as the last position; from 24 on it enters. Once entered, the depth is not
            // asked for again until the hover flag is cleared.
            if (-beyondInterior(point, r, c.dockPosition()) < entryInset) return;
            m_hoverEnteredFromContent = true;
        }
        inside = true;
    } else if (!inLeadingDeadZone) {
        const double t = endTolerance();
        const double edgeReach = c.isEnabled() ? std::max(1.0, overflow) : 1.0;
        const double screenSide = beyondScreenSide(point, r, c.dockPosition());
        // Outside the rectangle a point still counts in four cases: just past the row's ends while
        // live, over the drawn part of a magnified icon, alongside the row until the reveal
        // deadline, or in the strip towards the screen edge unless that is disabled.
        inside =
            (isLive() && crossInside && axisMin(r, horizontal) - t <= axis && axis <= axisMax(r, horizontal) + t) ||
            isOverMagnifiedOverflow(point, r) || (axisInside && c.now() < c.pauses().revealSeedDeadline()) ||
            (axisInside && screenSide > 0 && screenSide <= edgeReach && !m_edgeZoneDisabled);
        if (inside) {
            m_wasOutsideViewport = false;
            // These ways in skip the entry depth, so a pointer coming from the screen edge can
            // move on into the row without being held back by it.
            m_hoverEnteredFromContent = true;
        }
    }
    if (!inside) {
        // A pointer that never entered has nothing to leave, so passing by starts no timer.
        if (m_hoverEnteredFromContent) scheduleMouseExit();
        m_wasOutsideViewport = true;
        return;
    }

    // A dropped small step returns before the pending exit is cancelled: after 100, a motion to
    // 100.3 changes nothing, while one to 100.5 goes on.
    const double p = axisPosition(point);
    // Too small a step to count, unless a cursor read took the last position: a motion is measured against
    // motions, and a read (a probe above all) may have handed nothing on.
    if (std::abs(p - m_lastInputPosition) < minimumAxisMovement && (cursorRead || !m_lastInputWasCursorRead)) return;

    // The spans are tested only with at least two slots and after the suppression time set by a
    // content reset.
    if (c.slots().size() > 1 && c.now() >= m_deadZoneSuppressedUntil) {
        const double e = endTolerance();
        // For 0.6 s after the slots last changed, content is not judged hidden; the span test
        // still applies.
        const bool churned = c.now() - c.m_lastSlotChurnTime < slotChurnQuietTime;
        const bool hidden = !churned && !c.contentViewportFrame().isEmpty() && isOverHiddenContent(p);
        if (!isInHoverSpan(p, e) || hidden) {
            // In a gap or over scrolled-away icons the hover ends, so a return through the
            // rectangle must pass the entry depth again. The position is stored, so further small
            // motions there stop at the step filter.
            m_hoverEnteredFromContent = false;
            if (c.state().contentPosition() && !c.state().isPaused()) {
                scheduleMouseExit();
                c.easeToRest();
            }
            m_lastInputPosition = p;
            m_lastInputWasCursorRead = cursorRead;
            return;
        }
    }

    // Reached only once every test has accepted the position, so a rejected one can't revoke an
    // exit that is under way.
    m_mouseExitWork.cancel();
    m_lastInputPosition = p;
    m_lastInputWasCursorRead = cursorRead;
    // A probe has now updated the last position and cancelled the exit; it must not touch the
    // panel hold or move the icons.
    if (probeOnly) return;

    MagnificationPauses& pauses = c.pauses();
    if (!pauses.frozenLivePopoverIDs().isEmpty()) {
        // Towards a live panel the icons stay as they are; back on the row they follow again, gently.
        if (!r.contains(point)) {
            pauses.setFrozenLiveHoldActive(true);
            return;
        }
        if (pauses.frozenLiveHoldActive()) {
            pauses.setFrozenLiveHoldActive(false);
            c.setCurrentSpeed(MagnificationPauses::resumeSpeed);
            // Forgetting the position lets the next one through however small its step, so the
            // icons pick up the pointer at once after the hold.
            m_lastInputPosition = -unreachedPosition;
        }
    }
    c.updatePointerPosition(p);
}

// A pending exit is left alone and not restarted. Otherwise a stream of outside positions would
// keep pushing the check back, and the icons would stay magnified while the pointer moves.
void MagnificationPointerInput::scheduleMouseExit() {
    if (!m_coordinator.isEnabled() || m_mouseExitWork.isPending()) return;
    m_mouseExitWork.schedule(mouseExitDelay, [this] { exitCheck(); });
}

void MagnificationPointerInput::exitCheck() {
    MagnificationCoordinator& c = m_coordinator;
    if (!c.isEnabled()) return;
    const bool paused = c.state().isPaused();
    // With a live panel open the icons keep their state. When paused, the check goes on, but only
    // to clear the hover bookkeeping.
    if (!paused && !c.pauses().frozenLivePopoverIDs().isEmpty()) return;
    const QRectF r = contentRect();
    // The cursor may have come back without a motion that cancelled the timer, so it is read
    // afresh. If it can't be read, the pointer counts as gone.
    if (const std::optional<QPointF> cursor = cursorInTracker();
        cursor && (r.contains(*cursor) || isOverMagnifiedOverflow(*cursor, r))) {
        if (m_mouseTracker) m_mouseTracker->resyncWithCursor(false);
        return;
    }
    m_hoverEnteredFromContent = false;
    m_lastInputPosition = -unreachedPosition;
    // A pause governs the icons itself, so neither the hover callback nor the reset runs here; the
    // callback stays stored.
    if (paused) return;
    // The member is emptied before the callback runs, so code reached from the callback can't find
    // and run it a second time.
    if (auto hover = std::exchange(c.m_visualHoverClear, std::nullopt); hover && hover->second) hover->second();
    c.resetToRest();
}

// Whether the point is over the part of an icon that rises out of the row towards the middle of
// the screen. The scale is worked out for this very point, not taken from the last frame, while
// nudge and bounce are the last drawn ones.
bool MagnificationPointerInput::isOverMagnifiedOverflow(QPointF point, const QRectF& r) const {
    const MagnificationCoordinator& c = m_coordinator;
    if (!c.state().contentPosition() || c.state().isPaused() || r.isEmpty()) return false;
    const bool horizontal = isHorizontal(c.dockPosition());
    const double axis = axisOf(point, horizontal);
    const double reach = c.isEnabled() ? std::max(1.0, overflowHeight()) : 1.0;
    // The icons at the row's ends grow past its ends as well: whether one is drawn there is for the slots to say.
    if (axis < axisMin(r, horizontal) - reach || axis > axisMax(r, horizontal) + reach) return false;
    const double l = beyondInterior(point, r, c.dockPosition());
    if (!(l > 0) || l > reach) return false;

    const double q = axisPosition(point);
    const double distance = c.effectDistance();
    for (int i = 0; i < int(c.slots().size()); ++i) {
        const MagnificationCoordinator::IconSlot& slot = c.slots()[i];
        if (!slot.magnifies) continue;
        // A content icon whose centre lies within an active accessory's span is passed over, so it
        // can't claim the pointer there.
        if (slot.region == MagnificationCoordinator::SlotRegion::content && isOverAccessorySpan(slot.centerAxis))
            continue;
        double scale = 1;
        if (c.style() != MagnificationStyle::bounce) {
            // The scale falls off along a raised cosine from the slot's edge. With an effect
            // distance of 100 and a largest scale of 1.5, a point 50 away gives a factor of 0.5
            // and a scale of 1.25; from 100 on the scale is 1.
            const double d = std::max(0.0, std::abs(q - slot.centerAxis) - slot.halfWidth);
            const double f = distance > 0 && d < distance ? (1 + std::cos(M_PI * d / distance)) / 2 : 0;
            scale = 1 + f * (c.maxScale() - 1);
        }
        const double above = (scale - 1) * c.iconSize() + std::max(0.0, slot.lastBounceOffset);
        // Half a unit of slack at the icon's top: if it rises 12, a point 12.4 beyond the row
        // still counts and one at 12.6 doesn't.
        if (above < l - 0.5) continue;
        if (std::abs(q - (slot.centerAxis + slot.lastNudge)) <= displayedHalfExtent(i, scale)) return true;
    }
    return false;
}

// Tests the spans of the active regions, each widened by the tolerance at both ends. Gaps between
// regions wider than twice the tolerance therefore stay outside.
bool MagnificationPointerInput::isInHoverSpan(double position, double tolerance) const {
    const MagnificationCoordinator& c = m_coordinator;
    using Region = MagnificationCoordinator::SlotRegion;
    const std::pair<Region, const std::optional<MagnificationCoordinator::AxisSpan>*> regions[] = {
        {Region::leadingAccessory, &c.leadingAccessorySlotSpan()},
        {Region::content, &c.contentSlotSpan()},
        {Region::trailingAccessory, &c.trailingAccessorySlotSpan()}};
    bool any = false;
    for (const auto& [region, span] : regions) {
        if (!c.activeHoverRegions().contains(region) || !*span) continue;
        any = true;
        if ((*span)->min - tolerance <= position && position <= (*span)->max + tolerance) return true;
    }
    // If an active region has a span, the answer is final. Only with none does the whole row
    // count, from the first slot to the last, which relies on the slots being stored in order
    // along the dock.
    if (any || c.slots().empty()) return false;
    const auto& first = c.slots().front();
    const auto& last = c.slots().back();
    return first.centerAxis - first.halfWidth - c.iconSize() / 2 - tolerance <= position &&
           position <= last.centerAxis + last.halfWidth + c.iconSize() / 2 + tolerance;
}

bool MagnificationPointerInput::isOverAccessorySpan(double position) const {
    const MagnificationCoordinator& c = m_coordinator;
    using Region = MagnificationCoordinator::SlotRegion;
    const auto within = [position](const std::optional<MagnificationCoordinator::AxisSpan>& span) {
        return span && span->min <= position && position <= span->max;
    };
    return (c.activeHoverRegions().contains(Region::leadingAccessory) && within(c.leadingAccessorySlotSpan())) ||
           (c.activeHoverRegions().contains(Region::trailingAccessory) && within(c.trailingAccessorySlotSpan()));
}

// Whether the position falls on icons scrolled out of view. The visible window is moved into slot
// coordinates: starting 50 after the viewport, 300 long and scrolled by 100, it covers 150 to 450.
// With content from 0 to 600, position 480 is hidden unless an active accessory lies there.
bool MagnificationPointerInput::isOverHiddenContent(double position) const {
    const MagnificationCoordinator& c = m_coordinator;
    const std::optional<MagnificationCoordinator::AxisSpan>& content = c.contentSlotSpan();
    if (!c.activeHoverRegions().contains(MagnificationCoordinator::SlotRegion::content) || !content) return false;
    if (c.contentViewportFrame().isEmpty() || c.viewportFrame().isEmpty()) return false;
    const bool horizontal = isHorizontal(c.dockPosition());
    const double o = c.scrollOffset() - c.contentCenteringInset();
    const double lo = axisMin(c.contentViewportFrame(), horizontal) - axisMin(c.viewportFrame(), horizontal) + o;
    const double hi = axisMax(c.contentViewportFrame(), horizontal) - axisMin(c.viewportFrame(), horizontal) + o;
    // Content must exceed the visible length by more than 1, so rounding can't make a row that
    // fits look scrolled.
    if (!(content->max - content->min > hi - lo + 1)) return false;
    if (position < content->min || position > content->max) return false;
    return (position < lo || position > hi) && !isOverAccessorySpan(position);
}

std::vector<QRectF> MagnificationPointerInput::displayedIconRects() const {
    const MagnificationCoordinator& c = m_coordinator;
    std::vector<QRectF> rects;
    const QRectF r = contentRect();
    if (r.isEmpty()) return rects;
    const DockPosition position = c.dockPosition();
    const bool horizontal = isHorizontal(position);
    // Slot coordinates back to the window's along the dock.
    const double toWindow = axisMin(c.viewportFrame(), horizontal) - c.scrollOffset() + c.contentCenteringInset();
    for (int i = 0; i < int(c.slots().size()); ++i) {
        const MagnificationCoordinator::IconSlot& slot = c.slots()[i];
        const double bounce = std::max(0.0, slot.lastBounceOffset);
        // Skips icons that are at rest within a small tolerance, so the tail of a settling spring
        // doesn't produce rectangles.
        if (std::abs(slot.lastScale - 1) <= 0.001 && bounce <= 0.01) continue;
        // A spring may swing below scale 1; the rectangle is never smaller than the icon at rest.
        const double half = displayedHalfExtent(i, std::max(1.0, slot.lastScale));
        const double centre = slot.centerAxis + slot.lastNudge + toWindow;
        // Icons stand on the row's screen-side edge and grow and bounce away from it.
        const double reach = c.iconSize() * std::max(1.0, slot.lastScale) + bounce;
        switch (position) {
        case DockPosition::bottom:
            // The far edge stays on the row's bottom while the top moves up. Size 48, scale 1.5
            // and a bounce of 6 give a reach of 78, so a row ending at y 100 has its icon from 22
            // to 100.
            rects.emplace_back(centre - half, r.bottom() - reach, 2 * half, reach);
            break;
        case DockPosition::top:
            rects.emplace_back(centre - half, r.top(), 2 * half, reach);
            break;
        case DockPosition::left:
            rects.emplace_back(r.left(), centre - half, reach, 2 * half);
            break;
        case DockPosition::right:
            rects.emplace_back(r.right() - reach, centre - half, reach, 2 * half);
            break;
        }
    }
    return rects;
}

bool MagnificationPointerInput::isFollowing() const {
    const MagnificationCoordinator& c = m_coordinator;
    return c.state().contentPosition() && !c.state().isPaused();
}

// The clock is tested first, and skipped frames leave the time of the last check alone, so a check
// that falls due while idle runs on the first active frame.
void MagnificationPointerInput::reconcileCursorIfDue() {
    const double now = m_coordinator.now();
    if (now - m_lastCursorReconcileTime < cursorCheckInterval) return;
    if (!isFollowing() && !m_coordinator.hasBounceActivity()) return;
    reconcileCursor(now);
}

// Each run schedules only its successor, so the chain ends as soon as one condition fails. A check
// made 0.1 s ago leaves a wait of 0.15 s; an overdue one runs with no delay.
void MagnificationPointerInput::keepCheckingCursorWhileStill() {
    if (!isFollowing()) return;
    const double wait = m_lastCursorReconcileTime + cursorCheckInterval - m_coordinator.now();
    m_stillCursorCheckWork.schedule(std::max(0.0, wait), [this] {
        // Running frames check on their own; a pointer that is gone leaves nothing to check, and one that cannot
        // be read (no tracker, no window, no pointer) would be read in vain four times a second.
        if (m_coordinator.isDisplayLinkRunning() || !isFollowing()) return;
        if (reconcileCursor(m_coordinator.now())) keepCheckingCursorWhileStill();
    });
}

bool MagnificationPointerInput::reconcileCursor(double now) {
    // Stamped before the tracker is looked at, so a check that finds no tracker also waits a full
    // interval before the next try. The counter below rises only when a tracker in a window is
    // asked.
    m_lastCursorReconcileTime = now;
    WindowMouseTracker* tracker = m_mouseTracker;
    if (!tracker || !tracker->window()) return false;
    ++m_cursorCheckReads;
    return tracker->reconcileWithCursor(false);
}

// The platform reports the pointer in desktop coordinates, which can only be mapped through a
// tracker placed in a window.
std::optional<QPointF> MagnificationPointerInput::cursorInTracker() const {
    WindowMouseTracker* tracker = m_mouseTracker;
    if (!tracker || !tracker->window()) return std::nullopt;
    const std::optional<QPointF> global = m_coordinator.platform().input().pointerPosition();
    if (!global) return std::nullopt;
    return tracker->mapFromGlobal(*global);
}

// The coordinator's own names for these, and the least of the engine that pointer intake needs.

void MagnificationCoordinator::handlePointer(bool probeOnly, QPointF point) {
    m_pointerInput->handlePointer(probeOnly, point);
}

void MagnificationCoordinator::handleCursorRead(bool probeOnly, QPointF point) {
    m_pointerInput->handleCursorRead(probeOnly, point);
}

void MagnificationCoordinator::scheduleMouseExit() {
    m_pointerInput->scheduleMouseExit();
}

void MagnificationCoordinator::forgetRecalcPosition() {
    // Minus infinity is infinitely far from any finite position, so a distance test against it
    // can't take the next position for an unmoved one.
    m_lastRecalcPosition = -std::numeric_limits<double>::infinity();
}

} // namespace quayline
