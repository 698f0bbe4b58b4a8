/*
 * Decides which part of a dock window counts as the dock and turns pointer events into hover
 * reports and magnification calls. The setters store geometry and lead to updateHitRect, which
 * derives the hit rectangle and the drawn parts beyond its ends and signals a change. Window
 * events come in through pointerMoved and pointerExited, which maintain an inside flag and a
 * separate hover latch. Because events can disagree with the real cursor, enter and exit prefer
 * the cursor's live position, and reconcileWithCursor repeats the check after a change of space.
 * The attached coordinator supplies the cursor, the magnified icons and the scheduler.
 */
#include "dock/windows/WindowMouseTracker.h"

#include "dock/DockWorkItem.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationPointerInput.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"

#include <QResizeEvent>

#include <algorithm>

namespace quayline {

WindowMouseTracker::WindowMouseTracker(QWidget* parent)
    : FloatingWindowTracker(parent) {
    // Without this, Qt sends a widget move events only while a button is held.
    setMouseTracking(true);
}

WindowMouseTracker::~WindowMouseTracker() {
    m_spaceSettleReconcileWork.reset();
    // The registration is cleared only if it is still this tracker's; another tracker may have
    // attached to the same coordinator since.
    if (m_coordinator && m_coordinator->pointerInput().mouseTracker() == this)
        m_coordinator->pointerInput().setMouseTracker(nullptr);
}

// Binds the tracker to a coordinator, or releases it when given null. The old coordinator is let
// go completely before the new one is stored. Attaching the same one again just renews the
// registration, which takes the pointer input back from another tracker.
void WindowMouseTracker::attach(MagnificationCoordinator* coordinator) {
    if (m_coordinator != coordinator) {
        if (m_coordinator && m_coordinator->pointerInput().mouseTracker() == this)
            m_coordinator->pointerInput().setMouseTracker(nullptr);
        // The pending re-check runs on the old coordinator's clock.
        m_spaceSettleReconcileWork.reset();
        disconnect(m_displayedIconsConnection);
        if (coordinator)
            m_displayedIconsConnection =
                connect(coordinator, &MagnificationCoordinator::displayedIconsChanged, this, [this] {
                    // Displayed icons enter the hit area only while magnification is active, so at
                    // other times their changes need no update.
                    if (!m_magnificationActive) return;
                    updateHitRect();
                    Q_EMIT magnifiedContentChanged();
                });
    }
    m_coordinator = coordinator;
    if (coordinator) coordinator->pointerInput().setMouseTracker(this);
    updateHitRect();
    subscribeToSpaceChanges();
}

MagnificationCoordinator* WindowMouseTracker::coordinator() const {
    return m_coordinator;
}

void WindowMouseTracker::setEdgeGuardRect(const QRectF& rect) {
    if (rect == m_edgeGuardRect) return;
    m_edgeGuardRect = rect;
    Q_EMIT edgeGuardRectChanged();
}

void WindowMouseTracker::setBaseHitRect(const QRectF& rect) {
    if (rect == m_baseHitRect) return;
    m_baseHitRect = rect;
    // The latch is dropped without calling onHoverChange, so the next enter reports hover again.
    if (rect.isEmpty()) m_hoverLatched = false;
    updateHitRect();
}

void WindowMouseTracker::setMagnificationOverflow(double overflow) {
    if (overflow == m_magnificationOverflow) return;
    m_magnificationOverflow = overflow;
    updateHitRect();
}

void WindowMouseTracker::setMagnificationActive(bool active) {
    if (active == m_magnificationActive) return;
    m_magnificationActive = active;
    updateHitRect();
    // Sent even when the hit rectangle came out the same, for instance with an overflow of 0.
    Q_EMIT magnifiedContentChanged();
}

void WindowMouseTracker::setDockPosition(DockPosition position) {
    if (position == m_dockPosition) return;
    m_dockPosition = position;
    updateHitRect();
}

void WindowMouseTracker::setRestrictsHitTestToRect(bool on) {
    if (on == m_restrictsHitTestToRect) return;
    m_restrictsHitTestToRect = on;
    Q_EMIT restrictsHitTestToRectChanged();
}

QRectF WindowMouseTracker::effectiveHitRect() const {
    // An empty hit rectangle stands for the whole widget, the same rule as in inHitArea.
    return m_hitRect.isEmpty() ? QRectF(rect()) : m_hitRect;
}

void WindowMouseTracker::setDrawnBackground(const QList<QRectF>& rows) {
    if (rows == m_drawnBackground) return;
    m_drawnBackground = rows;
    updateHitRect();
}

// Derives the hit area from the base rectangle, the magnification overflow and what is drawn. For
// a bottom dock with a base from y 300 to 360 and an overflow of 40, the area runs from 260 to
// 360: the side at the screen edge stays put.
void WindowMouseTracker::updateHitRect() {
    QRectF hit = m_baseHitRect;
    std::vector<QRectF> drawn;
    if (m_magnificationActive && m_magnificationOverflow > 0 && !hit.isEmpty()) {
        // Magnified icons grow towards the middle of the screen.
        const double g = m_magnificationOverflow;
        switch (m_dockPosition) {
        case DockPosition::bottom:
            hit.setTop(hit.top() - g);
            break;
        case DockPosition::top:
            hit.setBottom(hit.bottom() + g);
            break;
        case DockPosition::left:
            hit.setRight(hit.right() + g);
            break;
        case DockPosition::right:
            hit.setLeft(hit.left() - g);
            break;
        }
        if (m_coordinator) drawn = m_coordinator->pointerInput().displayedIconRects();
    }
    // Those at the row's ends may be drawn past the rectangle's ends as well, and the background stretching with
    // them: only what they cover there counts, as far as the window reaches, so that a click beside them still
    // reaches the window beneath.
    drawn.insert(drawn.end(), m_drawnBackground.begin(), m_drawnBackground.end());
    QList<QRectF> pastEnds = hit.isEmpty() ? QList<QRectF>() : partsPastEnds(hit, drawn);
    // Both results are compared, since an icon can grow past an end while the rectangle itself
    // stays the same.
    if (hit == m_hitRect && pastEnds == m_drawnPastEnds) return;
    m_hitRect = hit;
    m_drawnPastEnds = std::move(pastEnds);
    // The window forgets its rectangle before the signal goes out, so listeners that ask it do not
    // meet the previous one.
    forgetWindowHitRect();
    Q_EMIT hitRectChanged();
}

// Returns what the drawn rectangles cover beyond the two ends of the hit rectangle, measured along
// the dock. With a hit area from x 100 to 500, an icon from 480 to 530 gives 500 to 530, and a
// background from 90 to 510 gives two parts, 90 to 100 and 500 to 510. Across the dock the parts
// keep their full extent.
QList<QRectF> WindowMouseTracker::partsPastEnds(const QRectF& hit, const std::vector<QRectF>& drawn) const {
    const bool horizontal = isHorizontal(m_dockPosition);
    const QRectF bounds = rect().isEmpty() ? QRectF() : QRectF(rect());
    QList<QRectF> parts;
    const auto add = [&](QRectF part) {
        // Clipped to the widget, except before it has a size, when clipping would remove
        // everything.
        if (!bounds.isEmpty()) part &= bounds;
        if (!part.isEmpty()) parts.append(part);
    };
    for (const QRectF& r : drawn) {
        if (horizontal) {
            if (r.left() < hit.left())
                add(QRectF(QPointF(r.left(), r.top()), QPointF(std::min(r.right(), hit.left()), r.bottom())));
            if (r.right() > hit.right())
                add(QRectF(QPointF(std::max(r.left(), hit.right()), r.top()), r.bottomRight()));
        } else {
            if (r.top() < hit.top())
                add(QRectF(r.topLeft(), QPointF(r.right(), std::min(r.bottom(), hit.top()))));
            if (r.bottom() > hit.bottom())
                add(QRectF(QPointF(r.left(), std::max(r.top(), hit.bottom())), r.bottomRight()));
        }
    }
    return parts;
}

bool WindowMouseTracker::inHitArea(QPointF point) const {
    if (m_hitRect.isEmpty()) return QRectF(rect()).contains(point);
    return hitAreaContains(point);
}

std::optional<QPointF> WindowMouseTracker::unmagnifiedPoint(QPointF point) const {
    if (!m_magnificationActive || m_dockContentRect.isEmpty() || !m_coordinator) return std::nullopt;
    return m_coordinator->unmagnifiedPoint(point, m_dockContentRect);
}

namespace {

// std::clamp requires the lower bound not to exceed the upper. Shrinking a small rectangle can
// turn its sides around, so max restores the order: 0 to 6 shrunk by 4 gives 4 to 2, and the point
// lands on 4.
QPointF clampInto(QPointF point, const QRectF& rect) {
    return {std::clamp(point.x(), rect.left(), std::max(rect.left(), rect.right())),
            std::clamp(point.y(), rect.top(), std::max(rect.top(), rect.bottom()))};
}

} // namespace

// Returns where a press in the hit area should land instead, or nothing when it stays where it is.
// While magnified, the position is mapped back to the unmagnified layout first; otherwise, or when
// that lies too far off, the plain rule at the end applies.
std::optional<QPointF> WindowMouseTracker::edgeClickTarget(QPointF t) const {
    const QRectF c = m_dockContentRect;
    const QRectF hit = m_hitRect;
    if (c.isEmpty() || hit.isEmpty() || !hitAreaContains(t)) return std::nullopt;
    const bool horizontal = isHorizontal(m_dockPosition);
    if (const std::optional<QPointF> q = unmagnifiedPoint(t)) {
        // Taken where it is drawn: the bar finds the magnified face there, over the bar or beyond it; in the strip
        // towards the screen edge it is only brought across onto the content, at the same place along the dock.
        // Beyond the bar where no face is drawn it lands on the content, as any press over magnified icons does.
        if (*q == t) {
            // One unit inside the content, so the moved point does not sit on its border. For a
            // bottom dock with content from y 300 to 360, a press at y 365 goes to 359 and keeps
            // its x.
            const QRectF onto = c.adjusted(1, 1, -1, -1);
            switch (m_dockPosition) {
            case DockPosition::bottom:
                if (t.y() > c.bottom()) return QPointF(t.x(), onto.bottom());
                break;
            case DockPosition::top:
                if (t.y() < c.top()) return QPointF(t.x(), onto.top());
                break;
            case DockPosition::left:
                if (t.x() < c.left()) return QPointF(onto.left(), t.y());
                break;
            case DockPosition::right:
                if (t.x() > c.right()) return QPointF(onto.right(), t.y());
                break;
            }
            // Without a barDrawsAt callback the press is left alone; with one, only a spot where
            // nothing is drawn goes on to the checks below.
            if (c.contains(t) || !barDrawsAt || barDrawsAt(t)) return std::nullopt;
        }
        // Accepts a mapped point up to 2 units past the ends and up to one bar thickness to either
        // side: content from y 300 to 360 allows 240 to 420.
        const bool near = horizontal ? (c.left() - 2 <= q->x() && q->x() <= c.right() + 2 &&
                                        c.top() - c.height() <= q->y() && q->y() <= c.bottom() + c.height())
                                     : (c.top() - 2 <= q->y() && q->y() <= c.bottom() + 2 &&
                                        c.left() - c.width() <= q->x() && q->x() <= c.right() + c.width());
        if (near) return clampInto(*q, c.adjusted(1, 1, -1, -1));
    }
    if (c.contains(t)) return std::nullopt;
    // A press beside the dock's ends but level with the bar stays where it is; only one above or
    // below the bar, or to the side of a vertical one, is pulled in by 4 units.
    if (horizontal ? (c.top() <= t.y() && t.y() <= c.bottom()) : (c.left() <= t.x() && t.x() <= c.right()))
        return std::nullopt;
    return clampInto(t, c.adjusted(4, 4, -4, -4));
}

std::optional<QPointF> WindowMouseTracker::cursor() const {
    if (!m_coordinator || !window()) return std::nullopt;
    return m_coordinator->pointerInput().cursorInTracker();
}

// Turns a stream of positions into enter, move and exit. The first position inside goes to
// mouseEntered, which passes it to the coordinator itself, hence the early return.
void WindowMouseTracker::pointerMoved(QPointF point) {
    // Stored for positions outside the area too, as pointerExited falls back on it when it is
    // given no point.
    m_lastPoint = point;
    if (!inHitArea(point)) {
        if (m_pointerInside) mouseExited(point);
        return;
    }
    if (!m_pointerInside) {
        mouseEntered(point);
        return;
    }
    if (m_coordinator) m_coordinator->handlePointer(false, point);
}

void WindowMouseTracker::pointerExited(std::optional<QPointF> point) {
    if (m_pointerInside) mouseExited(point.value_or(m_lastPoint));
}

void WindowMouseTracker::mouseEntered(QPointF eventPoint) {
    m_pointerInside = true;
    const QPointF p = cursor().value_or(eventPoint);
    if (m_coordinator) m_coordinator->handlePointer(false, p);
    // Hover is latched apart from the inside flag, so a new enter with the latch still set does
    // not report it twice.
    if (!m_hoverLatched) {
        m_hoverLatched = true;
        if (onHoverChange) onHoverChange(true);
    }
}

void WindowMouseTracker::mouseExited(QPointF eventPoint) {
    const QPointF p = cursor().value_or(eventPoint);
    const PanelCoordinator* panels = PanelCoordinator::shared();
    // The window reported a leave that the cursor contradicts: only an open panel makes it count.
    if (inHitArea(p) && !(panels && panels->currentlyDisplayedID())) return;
    m_pointerInside = false;
    m_hoverLatched = false;
    if (m_coordinator) m_coordinator->scheduleMouseExit();
    if (onHoverChange) onHoverChange(false);
}

// Ends the hover without asking the cursor again, because reconcileWithCursor has just read it.
// Unlike mouseExited it reports the end only if hover was latched, so repeated calls stay quiet.
void WindowMouseTracker::handlePointerLeft() {
    resetWindowHitCache();
    m_pointerInside = false;
    if (m_coordinator) m_coordinator->scheduleMouseExit();
    if (m_hoverLatched) {
        m_hoverLatched = false;
        if (onHoverChange) onHoverChange(false);
    }
}

// Compares the stored state with the real cursor. It returns false only when no cursor position is
// available; a cursor inside the area changes nothing unless resync is asked for.
bool WindowMouseTracker::reconcileWithCursor(bool resync) {
    const std::optional<QPointF> p = cursor();
    if (!p) return false;
    if (!inHitArea(*p))
        handlePointerLeft();
    else if (resync && m_coordinator)
        m_coordinator->handleCursorRead(true, *p);
    return true;
}

// Passes the cursor on wherever it is, without the hit area check that reconcileWithCursor makes.
void WindowMouseTracker::resyncWithCursor(bool probeOnly) {
    if (!m_coordinator || !window()) return;
    if (const std::optional<QPointF> p = cursor()) m_coordinator->handleCursorRead(probeOnly, *p);
}

// Subscribes once. If the facade does not exist yet nothing is connected, and the next attach or
// show tries again.
void WindowMouseTracker::subscribeToSpaceChanges() {
    if (m_spaceChangeSubscription) return;
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    if (!facade) return;
    QPointer<WindowMouseTracker> self(this);
    m_spaceChangeSubscription =
        connect(facade, &paneforge::Paneforge::processEvents, this, [self](const paneforge::ProcessEvent& event) {
            if (event.kind != paneforge::ProcessEvent::Kind::spaceChanged || !self) return;
            // Handled on the next turn, outside the facade's own signal; the tracker may be gone
            // by then, so the pointer is tested again.
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (self) self->spaceChanged();
                },
                Qt::QueuedConnection);
        });
}

void WindowMouseTracker::spaceChanged() {
    reconcileWithCursor();
    if (!m_coordinator) return;
    // Windows of the new space settle a moment later: the cursor is read once more then.
    if (!m_spaceSettleReconcileWork)
        m_spaceSettleReconcileWork = std::make_unique<DockWorkItem>(m_coordinator->platform().scheduler());
    QPointer<WindowMouseTracker> self(this);
    m_spaceSettleReconcileWork->schedule(spaceSettleDelay, [self] {
        if (self) self->reconcileWithCursor();
    });
}

void WindowMouseTracker::resetWindowHitCache() {
    // Does nothing while the tracker is not inside a FloatingNSWindow, as during construction.
    if (auto* floating = qobject_cast<FloatingNSWindow*>(window())) floating->resetHitCache();
}

void WindowMouseTracker::forgetWindowHitRect() {
    if (auto* floating = qobject_cast<FloatingNSWindow*>(window())) floating->forgetHitRect();
}

// The window grows over the visible frame while a panel is open: the pointer on the bar is still on it, and only
// a move that the window knows leaves the bar tells the bar's views it left.
void WindowMouseTracker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateHitRect();
    // Needed as well as updateHitRect, which returns early when the rectangle is unchanged and
    // then does not tell the window.
    forgetWindowHitRect();
}

void WindowMouseTracker::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    resetWindowHitCache();
    // This is still a request: mouseExited ignores the leave if the cursor is inside the hit area
    // and no panel is open.
    pointerExited();
}

void WindowMouseTracker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Second chance for a tracker that was attached before the facade existed.
    subscribeToSpaceChanges();
}

} // namespace quayline
