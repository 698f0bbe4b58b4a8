#pragma once

#include "platform/Scheduler.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace platform {
class Clock;
}

namespace quayline {

class BuiltInWidgetFace;
class WidgetVisibilityView;

// Runs an action at once whenever its widget becomes visible, then again `interval` seconds after each run
// finishes, until the widget is hidden: the period is the interval plus the action's own time. The wait
// is measured on the continuous clock, which keeps counting while the machine sleeps.
class WidgetTickModifier : public QObject {
    Q_OBJECT
    // No signal: follows the visibility it was given.
    Q_PROPERTY(bool isVisible READ isVisible)

public:
    // The action calls `done` when it has finished, on the main thread.
    using Action = std::function<void(std::function<void()> done)>;

    WidgetTickModifier(double interval, Action action, WidgetVisibilityView& visibility, const platform::Clock& clock,
                       platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~WidgetTickModifier() override;

    bool isVisible() const { return m_isVisible; }

    // Intervals below this are raised to it, so no caller can make a busy loop.
    static constexpr double minimumInterval = 0.1;

private:
    void setVisible(bool visible);
    void run(quint64 generation);
    void waitUntil(quint64 generation, std::chrono::nanoseconds deadline);

    std::chrono::nanoseconds m_interval;
    Action m_action;
    const platform::Clock& m_clock;
    platform::Scheduler& m_scheduler;
    bool m_isVisible = false;
    // Each visibility change cancels the running loop and, when visible, starts a new one.
    quint64 m_generation = 0;
    platform::Scheduler::Token m_pending = 0;
};

// A tick on a face: runs `action` (which finishes before it returns) while the face can be seen. The face
// owns the tick.
WidgetTickModifier* widgetTick(BuiltInWidgetFace& face, const platform::Clock& clock, platform::Scheduler& scheduler,
                               double interval, std::function<void()> action);

} // namespace quayline
