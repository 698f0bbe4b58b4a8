#include "dock/windows/WindowMouseTracker.h"

#include "dock/windows/FloatingNSWindow.h"

#include <QResizeEvent>

namespace quayline {

WindowMouseTracker::WindowMouseTracker(QWidget* parent)
    : QWidget(parent) {
    setMouseTracking(true);
}

WindowMouseTracker::~WindowMouseTracker() = default;

void WindowMouseTracker::setEdgeGuardRect(const QRectF& rect) {
    if (rect == m_edgeGuardRect) return;
    m_edgeGuardRect = rect;
    Q_EMIT edgeGuardRectChanged();
}

void WindowMouseTracker::setBaseHitRect(const QRectF& rect) {
    if (rect == m_baseHitRect) return;
    m_baseHitRect = rect;
    if (rect.isEmpty()) setHovered(false);
    recomputeHitRect();
}

void WindowMouseTracker::setMagnificationOverflow(double overflow) {
    if (overflow == m_magnificationOverflow) return;
    m_magnificationOverflow = overflow;
    recomputeHitRect();
}

void WindowMouseTracker::setDockPosition(DockPosition position) {
    if (position == m_dockPosition) return;
    m_dockPosition = position;
    recomputeHitRect();
}

void WindowMouseTracker::setRestrictsHitTestToRect(bool on) {
    if (on == m_restrictsHitTestToRect) return;
    m_restrictsHitTestToRect = on;
    Q_EMIT restrictsHitTestToRectChanged();
}

void WindowMouseTracker::recomputeHitRect() {
    QRectF hit = m_baseHitRect;
    if (!hit.isEmpty() && m_magnificationOverflow > 0) {
        // Magnified icons grow away from the dock edge.
        const double o = m_magnificationOverflow;
        switch (m_dockPosition) {
        case DockPosition::bottom:
        case DockPosition::top:
            hit.setTop(hit.top() - o);
            break;
        case DockPosition::left:
            hit.setRight(hit.right() + o);
            break;
        case DockPosition::right:
            hit.setLeft(hit.left() - o);
            break;
        }
        hit = hit.intersected(QRectF(rect()));
    }
    if (hit == m_hitRect) return;
    m_hitRect = hit;
    resetWindowHitCache();
    Q_EMIT hitRectChanged();
}

std::optional<QPointF> WindowMouseTracker::restingPoint(QPointF point) const {
    if (!magnificationActive() || m_dockContentRect.isEmpty() || !restingPointProvider) return std::nullopt;
    return restingPointProvider(point);
}

void WindowMouseTracker::pointerMoved(QPointF point) {
    setHovered(!m_hitRect.isEmpty() && m_hitRect.contains(point));
    if (onPointerMoved) onPointerMoved(point);
}

void WindowMouseTracker::pointerExited() {
    setHovered(false);
    if (onPointerExited) onPointerExited();
}

void WindowMouseTracker::setHovered(bool hovered) {
    if (hovered == m_hoverLatched) return;
    m_hoverLatched = hovered;
    if (onHoverChange) onHoverChange(hovered);
}

void WindowMouseTracker::resetWindowHitCache() {
    if (auto* floating = qobject_cast<FloatingNSWindow*>(window())) floating->resetHitCache();
}

void WindowMouseTracker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    recomputeHitRect();
    resetWindowHitCache();
}

void WindowMouseTracker::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    resetWindowHitCache();
    pointerExited();
}

} // namespace quayline
