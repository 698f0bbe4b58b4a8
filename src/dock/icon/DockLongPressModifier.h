#pragma once

#include "core/MutableBox.h"
#include "kit/DockPointerModifier.h"
#include "platform/Scheduler.h"

#include <QPointF>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Platform;
} // namespace platform

namespace quayline {

// The running long-press timer of one press. The caller may cancel it (an icon does so when it goes away); a
// cancelled timer never fires.
class DockLongPressTask {
public:
    explicit DockLongPressTask(platform::Scheduler& scheduler)
        : m_scheduler(scheduler) {}
    ~DockLongPressTask() { cancel(); }
    DockLongPressTask(const DockLongPressTask&) = delete;
    DockLongPressTask& operator=(const DockLongPressTask&) = delete;

    void cancel();
    bool isCancelled() const { return m_cancelled; }

private:
    friend class DockLongPressModifier;

    platform::Scheduler& m_scheduler;
    std::optional<platform::Scheduler::Token> m_pendingWake;
    bool m_cancelled = false;
};

// The press state that the caller owns and reads (its press effect, its other click handlers).
struct DockPressBindings {
    bool isPressed = false;
    bool didLongPress = false;
    std::shared_ptr<DockLongPressTask> longPressTask;
};

// Tells a plain click from a long press on one node, from the left button's press, moves and release. The
// bindings must outlive the modifier.
class DockLongPressModifier final : public DockPointerModifier {
public:
    DockLongPressModifier(platform::Scheduler& scheduler, const platform::Clock& clock, DockPressBindings& bindings,
                          double delay, std::function<void()> onTap, std::function<void()> onLongPress);
    ~DockLongPressModifier() override;

    // Takes the left press, so that the node keeps the pointer until the release.
    bool pointerEvent(const DockPointerEvent& event) override;
    void cancelGesture() override;

    // Runs after the bindings changed, e.g. to repaint the press effect.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    double delay() const { return m_delay; }
    bool didDrag() const { return m_didDrag; }
    bool isGestureActive() const { return m_gestureActive; }

private:
    std::chrono::nanoseconds now() const;
    std::chrono::nanoseconds holdTime() const;
    void dragChanged(const QPointF& location);
    void dragEnded();
    void startLongPressTimer();
    void runTimer(const std::shared_ptr<DockLongPressTask>& task);
    void cancelTask();
    void resetDidLongPressOnNextTurn();
    void changed();

    platform::Scheduler& m_scheduler;
    const platform::Clock& m_clock;
    DockPressBindings& m_bindings;
    double m_delay;
    std::function<void()> m_onTap;
    std::function<void()> m_onLongPress;
    std::function<void()> m_onChange;

    bool m_didDrag = false;
    std::optional<std::chrono::nanoseconds> m_pressStartDate;
    // Shared with the timer; changing them never repaints.
    std::shared_ptr<MutableBox<QPointF>> m_pressReference = std::make_shared<MutableBox<QPointF>>();
    std::shared_ptr<MutableBox<std::chrono::nanoseconds>> m_longPressDeadline =
        std::make_shared<MutableBox<std::chrono::nanoseconds>>(std::chrono::nanoseconds::min());
    bool m_gestureActive = false;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

// What a node gets for tap and long press: with no long-press action on a drag source only a one-click tap (or
// nothing without a tap action, the null result); otherwise the long-press modifier.
std::unique_ptr<DockPointerModifier> dockLongPress(platform::Platform& platform, DockPressBindings& bindings,
                                                   double delay, std::function<void()> onTap,
                                                   std::function<void()> onLongPress, bool isDraggable);

} // namespace quayline
