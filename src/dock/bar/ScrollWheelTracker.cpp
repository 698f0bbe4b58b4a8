/*
 * Watches the application's wheel events and decides for each whether the dock takes it.
 * eventFilter() restates a widget's event in window coordinates for handle(), which has separate
 * rules for gestures, their momentum and plain wheel steps. What it picks goes through deliver()
 * to the callback, whose answer decides whether the event is swallowed. Two fields carry the claim
 * made at a gesture's start over to its later steps and its momentum.
 */
#include "dock/bar/ScrollWheelTracker.h"

#include <QCoreApplication>
#include <QWheelEvent>

#include <cmath>

namespace quayline {

ScrollWheelTracker::ScrollWheelTracker(QWidget* view, QObject* parent)
    : QObject(parent)
    , m_view(view) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

ScrollWheelTracker::~ScrollWheelTracker() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void ScrollWheelTracker::update(DockPosition position, bool routesVerticalWheelFallback, OnScroll onScroll) {
    m_position = position;
    m_routesVerticalWheelFallback = routesVerticalWheelFallback;
    m_onScroll = std::move(onScroll);
}

bool ScrollWheelTracker::eventFilter(QObject* watched, QEvent* event) {
    // An application-wide filter also sees the event on its way through the QWindow; only the
    // delivery to a widget is judged.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (!m_view || !m_view->window() || !widget->window()) return false;
    const auto& wheel = static_cast<const QWheelEvent&>(*event);
    // Wheel events are offered to each parent in turn: decide once, at the widget that received it.
    const QPointF inWindow = widget->mapTo(widget->window(), wheel.position());
    const QWheelEvent windowEvent(inWindow, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(),
                                  wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted());
    return handle(ScrollEvent::fromWheelEvent(windowEvent, double(widget->window()->height())),
                  widget->window() == m_view->window());
}

bool ScrollWheelTracker::isAcrossDock(const ScrollEvent& event) const {
    const double dx = std::abs(event.scrollingDeltaX);
    const double dy = std::abs(event.scrollingDeltaY);
    // Equal deltas count as not across, so an exact diagonal is left alone.
    return isVertical(m_position) ? dx > dy : dy > dx;
}

bool ScrollWheelTracker::handle(const ScrollEvent& event, bool sameWindow) {
    if (!sameWindow || !event.windowHeight) return false;
    if (event.momentumPhase != ScrollPhase::none) {
        if (!m_ownedGestureEnded) return false;
        // The closing momentum event is still delivered, but it uses up the claim.
        if (event.momentumPhase == ScrollPhase::ended) m_ownedGestureEnded = false;
        return deliver(event);
    }
    if (event.phase != ScrollPhase::none) {
        if (event.phase == ScrollPhase::began) {
            // The direction is judged only here; later steps keep this answer even if the fingers
            // turn.
            m_gestureOwned = isAcrossDock(event);
            m_ownedGestureEnded = false;
        }
        if (event.phase == ScrollPhase::ended || event.phase == ScrollPhase::cancelled) {
            // Read before the reset. An end without a beginning counts as not owned.
            const bool owned = m_gestureOwned.value_or(false);
            m_ownedGestureEnded = owned;
            m_gestureOwned.reset();
            return owned && deliver(event);
        }
        return m_gestureOwned.value_or(false) && deliver(event);
    }
    if (isVertical(m_position) && m_routesVerticalWheelFallback) {
        if (event.scrollingDeltaX == 0 && event.scrollingDeltaY == 0) return false;
        return deliver(event);
    }
    return isAcrossDock(event) && deliver(event);
}

bool ScrollWheelTracker::deliver(const ScrollEvent& event) {
    if (!m_onScroll) return false;
    // Runs a copy, so the callback may call update() and replace m_onScroll without destroying
    // itself while it runs.
    const OnScroll onScroll = m_onScroll;
    return onScroll(event);
}

} // namespace quayline
