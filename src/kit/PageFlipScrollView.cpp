#include "kit/PageFlipScrollView.h"

#include <QChildEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace quayline {

namespace {

// One trackpad gesture at a time for the whole program: a swipe that turned a page in one panel turns none in
// another until it ends.
struct Gesture {
    double accumulated = 0;
    bool turned = false;
};
Gesture gesture;

// Trackpads give pixels; a wheel without them gives eighths of a degree (only the sign counts there).
QPointF deltaOf(const QWheelEvent& event) {
    if (!event.pixelDelta().isNull()) return event.pixelDelta();
    return QPointF(event.angleDelta()) / 8.0;
}

} // namespace

PageFlipScrollView::PageFlipScrollView(QWidget* area)
    : QObject(area)
    , m_area(area) {
    watch(area);
}

void PageFlipScrollView::watch(QObject* object) {
    if (!object->isWidgetType()) return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}

std::optional<int> PageFlipScrollView::flipFor(const QWheelEvent& event) {
    const Qt::ScrollPhase phase = event.phase();
    if (phase == Qt::ScrollMomentum) return std::nullopt;
    const QPointF d = deltaOf(event);
    const double delta = std::abs(d.x()) >= std::abs(d.y()) ? d.x() : d.y();
    if (phase == Qt::NoScrollPhase) {
        if (delta == 0) return std::nullopt;
        return delta < 0 ? 1 : -1;
    }
    if (phase == Qt::ScrollBegin) gesture = {};
    if (phase == Qt::ScrollEnd) {
        gesture = {};
        return std::nullopt;
    }
    if (gesture.turned) return std::nullopt;
    gesture.accumulated += delta;
    if (std::abs(gesture.accumulated) < swipeDistance) return std::nullopt;
    gesture.turned = true;
    return gesture.accumulated < 0 ? 1 : -1;
}

bool PageFlipScrollView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (!m_area || (widget != m_area && !m_area->isAncestorOf(widget))) break; // moved out meanwhile
        // Only over the area itself, not where a child reaches beyond it.
        if (!m_area->rect().contains(widget->mapTo(m_area, wheel->position().toPoint()))) break;
        if (const std::optional<int> direction = flipFor(*wheel); direction && onFlip) onFlip(*direction);
        wheel->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quayline
