/*
 * Turns the left button's press, moves and release into a tap or a long press, with a deadline
 * that early movement pushes back. pointerEvent() feeds dragChanged() and dragEnded(); the first
 * starts the timer or moves its deadline, and runTimer() waits for that deadline, then sets
 * didLongPress and runs the long-press action. The flags and the running timer live in the
 * caller's bindings. Moves and releases count only after a left press has made the gesture active.
 */
#include "dock/icon/DockLongPressModifier.h"

#include "dock/icon/DockTapGesture.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QLineF>

#include <algorithm>
#include <chrono>
#include <utility>

namespace quayline {

namespace {

// Movement below this many points is jitter, not movement.
constexpr double stillDistance = 2;
// Past the hold time, movement beyond this many points is a drag and takes the tap away.
constexpr double dragDistance = 6;

} // namespace

void DockLongPressTask::cancel() {
    // The flag stays set for good, and a wake that still runs checks it. The token is taken out
    // before the scheduler is called, so a second cancel, such as the destructor's, finds nothing
    // to do.
    m_cancelled = true;
    if (m_pendingWake) m_scheduler.cancel(*std::exchange(m_pendingWake, std::nullopt));
}

DockLongPressModifier::DockLongPressModifier(platform::Scheduler& scheduler, const platform::Clock& clock,
                                             DockPressBindings& bindings, double delay, std::function<void()> onTap,
                                             std::function<void()> onLongPress)
    : m_scheduler(scheduler)
    , m_clock(clock)
    , m_bindings(bindings)
    , m_delay(delay)
    , m_onTap(std::move(onTap))
    , m_onLongPress(std::move(onLongPress)) {}

DockLongPressModifier::~DockLongPressModifier() = default;

std::chrono::nanoseconds DockLongPressModifier::now() const {
    return m_clock.monotonicNow();
}

// A negative delay counts as 0; a delay of 0.5 becomes 500,000,000 ns.
std::chrono::nanoseconds DockLongPressModifier::holdTime() const {
    // Whole nanoseconds, so that the timer wakes exactly at its deadline.
    return std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(std::max(m_delay, 0.0)));
}

void DockLongPressModifier::changed() {
    if (m_onChange) m_onChange();
}

bool DockLongPressModifier::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    switch (event.kind) {
    case Kind::press:
        if (event.button != Qt::LeftButton) return false;
        m_gestureActive = true;
        dragChanged(event.position);
        return true;
    case Kind::move:
        if (!m_gestureActive || !(event.buttons & Qt::LeftButton)) return false;
        dragChanged(event.position);
        return true;
    case Kind::release:
        if (!m_gestureActive || event.button != Qt::LeftButton) return false;
        m_gestureActive = false;
        dragEnded();
        return true;
    default:
        return false;
    }
}

// With a delay of 0.5 s, a 5-point move at 0.3 s makes that place the new reference and puts the
// deadline at 0.8 s. A 3-point move from there at 0.6 s is past the hold time, which counts from
// the press, so it ends the timer; at no more than 6 points it is not a drag, and the release
// still taps.
void DockLongPressModifier::dragChanged(const QPointF& location) {
    if (!m_bindings.isPressed) {
        m_bindings.isPressed = true;
        m_bindings.didLongPress = false;
        m_didDrag = false;
        m_pressStartDate = now();
        m_pressReference->value = location;
        startLongPressTimer();
        changed();
        return;
    }
    const double distance = QLineF(m_pressReference->value, location).length();
    if (distance <= stillDistance) return;
    if (m_pressStartDate && now() - *m_pressStartDate >= holdTime()) {
        // Held long enough: movement now means the user is dragging, not waiting for the long press.
        cancelTask();
        if (distance > dragDistance) m_didDrag = true;
        return;
    }
    if (m_bindings.didLongPress) return;
    m_pressReference->value = location;
    startLongPressTimer();
}

void DockLongPressModifier::startLongPressTimer() {
    if (!m_onLongPress) return;
    m_longPressDeadline->value = now() + holdTime();
    // A running timer reads the deadline again when it wakes, so moving it needs no new timer.
    if (m_bindings.longPressTask) return;
    auto task = std::make_shared<DockLongPressTask>(m_scheduler);
    // With a delay of 0 runTimer() reaches the long-press action at once, so the bindings have to
    // hold the task by then.
    m_bindings.longPressTask = task;
    runTimer(task);
}

// A deadline that moved during the wait leaves time over at the wake, and the timer waits again
// for just that: a wake at 0.5 s with the deadline now at 0.8 s schedules another 0.3 s.
void DockLongPressModifier::runTimer(const std::shared_ptr<DockLongPressTask>& task) {
    const std::chrono::nanoseconds remaining = m_longPressDeadline->value - now();
    if (remaining <= std::chrono::nanoseconds(0)) {
        if (task->isCancelled()) return;
        m_bindings.didLongPress = true;
        changed();
        if (m_onLongPress) m_onLongPress();
        return;
    }
    // The bindings can keep the task after the modifier is gone, so the wake tests the lifetime
    // token before it uses the modifier. It holds the task weakly, so that dropping the last
    // reference still destroys the task and cancels the wake.
    std::weak_ptr<int> alive = m_lifetime;
    std::weak_ptr<DockLongPressTask> weakTask = task;
    task->m_pendingWake = m_scheduler.scheduleAfter(remaining, [this, alive, weakTask] {
        const std::shared_ptr<DockLongPressTask> woken = weakTask.lock();
        if (!woken) return;
        // This wake is used up, so a later cancel must not pass its token to the scheduler.
        woken->m_pendingWake.reset();
        if (woken->isCancelled() || alive.expired()) return;
        runTimer(woken);
    });
}

void DockLongPressModifier::cancelTask() {
    if (std::shared_ptr<DockLongPressTask> task = std::exchange(m_bindings.longPressTask, nullptr)) task->cancel();
}

void DockLongPressModifier::resetDidLongPressOnNextTurn() {
    std::weak_ptr<int> alive = m_lifetime;
    m_scheduler.scheduleAfter(std::chrono::nanoseconds(0), [this, alive] {
        if (alive.expired()) return;
        m_bindings.didLongPress = false;
        changed();
    });
}

// The release is a tap only when neither a long press nor a drag came before it.
void DockLongPressModifier::dragEnded() {
    m_bindings.isPressed = false;
    m_pressStartDate.reset();
    cancelTask();
    if (m_bindings.didLongPress) {
        m_didDrag = false;
        // Click handlers that read the flag in the same turn as the release still see the long press.
        resetDidLongPressOnNextTurn();
        changed();
        return;
    }
    const bool dragged = std::exchange(m_didDrag, false);
    if (!dragged) {
        if (m_onTap) m_onTap();
        m_bindings.didLongPress = false;
    } else {
        resetDidLongPressOnNextTurn();
    }
    changed();
}

// Ends the press without a tap. didLongPress and m_didDrag keep their values here; the next press
// clears both.
void DockLongPressModifier::cancelGesture() {
    if (!std::exchange(m_gestureActive, false)) return;
    if (!m_bindings.isPressed) return;
    m_bindings.isPressed = false;
    m_pressStartDate.reset();
    cancelTask();
    changed();
}

std::unique_ptr<DockPointerModifier> dockLongPress(platform::Platform& platform, DockPressBindings& bindings,
                                                   double delay, std::function<void()> onTap,
                                                   std::function<void()> onLongPress, bool isDraggable) {
    if (!onLongPress && isDraggable) {
        if (!onTap) return nullptr;
        return std::make_unique<DockTapGesture>(std::move(onTap));
    }
    // A node that is no drag source gets this modifier even without a long-press action:
    // startLongPressTimer() then returns early, while press state and taps work as usual.
    return std::make_unique<DockLongPressModifier>(platform.scheduler(), platform.clock(), bindings, delay,
                                                   std::move(onTap), std::move(onLongPress));
}

} // namespace quayline
