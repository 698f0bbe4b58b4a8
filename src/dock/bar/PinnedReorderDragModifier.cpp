#include "dock/bar/PinnedReorderDragModifier.h"

#include "core/HapticFeedback.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DockNode.h"
#include "platform/Scheduler.h"

#include <chrono>
#include <cmath>

namespace quayline {

PinnedReorderDragModifier::PinnedReorderDragModifier(platform::Scheduler& scheduler, Inputs inputs, DockNode& cell,
                                                     DockNode* feeder)
    : m_scheduler(scheduler)
    , m_inputs(std::move(inputs))
    , m_cell(cell)
    , m_feeder(feeder) {
    connectCoordinator();
}

PinnedReorderDragModifier::~PinnedReorderDragModifier() {
    *m_alive = false;
    cancelHold();
    QObject::disconnect(m_draggingConnection);
    // A cell that goes away in the middle of its drag never sees the release: the drag goes with it, once the
    // removal is over (the cancel is announced and the bar may rebuild).
    if (m_isArmed && dragsThisCell()) {
        const QPointer<DockKeyboardNavCoordinator> coordinator = m_coordinator;
        const QString id = m_inputs.id;
        m_scheduler.scheduleAfter(std::chrono::nanoseconds(0), [coordinator, id] {
            if (coordinator && coordinator->draggingID() == id) coordinator->cancelDrag();
        });
    }
}

void PinnedReorderDragModifier::setInputs(Inputs inputs) {
    const bool coordinatorChanged = inputs.coordinator != m_coordinator.data();
    m_inputs = std::move(inputs);
    if (coordinatorChanged)
        connectCoordinator();
    else
        applyDimming();
}

void PinnedReorderDragModifier::connectCoordinator() {
    QObject::disconnect(m_draggingConnection);
    m_coordinator = m_inputs.coordinator;
    if (m_coordinator)
        m_draggingConnection = QObject::connect(m_coordinator.data(), &DockKeyboardNavCoordinator::draggingIDChanged,
                                                [this] { applyDimming(); });
    applyDimming();
}

bool PinnedReorderDragModifier::dragsThisCell() const {
    return m_coordinator && m_coordinator->draggingID() == m_inputs.id;
}

void PinnedReorderDragModifier::applyDimming() {
    // Switches at once: the picked-up cell has no fade.
    const bool othersDrag = m_inputs.dimsWhileOthersDrag && m_coordinator && m_coordinator->draggingID();
    m_cell.setOpacity(dragsThisCell() || othersDrag ? 0.3 : 1.0);
}

bool PinnedReorderDragModifier::pointerEvent(const DockPointerEvent& event) {
    if (!m_inputs.sourceEnabled) return false;
    const QPointF location = (m_feeder ? m_feeder : &m_cell)->mapToRoot(event.position);
    switch (event.kind) {
    case DockPointerEvent::Kind::press:
        if (m_gestureStart) return true; // another button during the press
        if (event.button != Qt::LeftButton) return false;
        m_gestureStart = location;
        gestureChanged(location); // a drag without a minimum distance changes at the touch already
        return true;
    case DockPointerEvent::Kind::move:
        if (!m_gestureStart) return false;
        gestureChanged(location);
        return true;
    case DockPointerEvent::Kind::release:
        if (!m_gestureStart) return false;
        if (event.button != Qt::LeftButton) return true;
        m_gestureStart.reset();
        gestureEnded();
        return true;
    default:
        return false;
    }
}

void PinnedReorderDragModifier::cancelGesture() {
    if (!m_gestureStart) return;
    m_gestureStart.reset();
    cancelHold();
    m_canArm->value = false;
    const bool wasArmed = m_isArmed;
    m_isArmed = false;
    if (!wasArmed && !dragsThisCell()) return;
    const auto cancelled = m_inputs.onDragCancelled;
    const std::weak_ptr<bool> alive = m_alive;
    if (m_coordinator) m_coordinator->cancelDrag();
    if (alive.expired()) return;
    if (cancelled) cancelled();
}

void PinnedReorderDragModifier::gestureChanged(const QPointF& location) {
    const QPointF delta = location - *m_gestureStart;
    m_latestTranslation.value = QSizeF(delta.x(), delta.y());
    if (dragsThisCell()) {
        report(m_latestTranslation.value);
        return;
    }
    if (!m_holdRunning) {
        m_canArm->value = false;
        startHold();
    }
    // Until the hold runs out every movement only moves the place the tolerance is measured from.
    if (!m_canArm->value) m_holdOrigin.value = location;
    if (m_isArmed || !m_canArm->value) return;
    const QPointF moved = location - m_holdOrigin.value;
    if (std::hypot(moved.x(), moved.y()) <= armingDistance) return;
    m_isArmed = true;
    m_cell.update();
    HapticFeedback::performGenericFull();
    if (m_coordinator) m_coordinator->beginDrag(m_inputs.id);
    report(m_latestTranslation.value);
}

void PinnedReorderDragModifier::gestureEnded() {
    cancelHold();
    m_canArm->value = false;
    const std::weak_ptr<bool> alive = m_alive;
    if (m_isArmed && dragsThisCell()) {
        // The actions and the completion may rebuild the bar and take this cell away: work on copies.
        const QPointer<DockKeyboardNavCoordinator> coordinator = m_coordinator;
        const QSizeF last = m_latestTranslation.value;
        const auto ended = m_inputs.onDragEnded;
        m_isArmed = false;
        m_cell.update();
        if (ended) ended(last);
        if (coordinator) coordinator->completeDrag();
        return;
    }
    m_isArmed = false;
    const auto cancelled = m_inputs.onDragCancelled;
    // A plain click also lets go of any drag state the coordinator still holds.
    if (m_coordinator) m_coordinator->cancelDrag();
    if (alive.expired()) return;
    if (cancelled) cancelled();
}

void PinnedReorderDragModifier::report(QSizeF translation) {
    const std::weak_ptr<bool> alive = m_alive;
    const auto changed = m_inputs.onDragChanged;
    if (m_inputs.updateDrag) {
        const auto update = m_inputs.updateDrag;
        update(translation);
    } else if (m_coordinator) {
        m_coordinator->dragMoved(m_inputs.dockPosition, translation, m_inputs.iconSize, m_inputs.spacing);
    }
    if (alive.expired()) return;
    if (changed) changed(translation);
}

void PinnedReorderDragModifier::startHold() {
    m_holdRunning = true;
    double delay = m_inputs.longPressDelay;
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    const auto nanoseconds = std::chrono::nanoseconds(std::llround(delay * 1e9));
    // The box outlives the piece; the piece cancels the token when it goes.
    const std::shared_ptr<MutableBox<bool>> canArm = m_canArm;
    m_holdToken = m_scheduler.scheduleAfter(nanoseconds, [canArm] { canArm->value = true; });
}

void PinnedReorderDragModifier::cancelHold() {
    if (m_holdToken) m_scheduler.cancel(*m_holdToken);
    m_holdToken.reset();
    m_holdRunning = false;
}

} // namespace quayline
