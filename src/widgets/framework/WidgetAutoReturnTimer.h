#pragma once

#include "model/WidgetStackConfig.h"
#include "platform/Scheduler.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace platform {
class Clock;
}

namespace quayline {

// Brings a widget stack tile back to its primary widget a while after the user paged away. One per tile,
// main thread. Pending between start() and the end of the delay or cancel(); only an uncancelled end
// runs `onReturn`.
class WidgetAutoReturnTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(QDateTime startDate READ startDate NOTIFY startDateChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)

public:
    WidgetAutoReturnTimer(platform::Clock& clock, platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~WidgetAutoReturnTimer() override;

    bool isActive() const { return m_isActive; }
    // The distant past until the first start.
    const QDateTime& startDate() const { return m_startDate; }
    double duration() const { return m_duration; }
    // The waiting task, while a return is pending.
    std::optional<platform::Scheduler::Token> task() const { return m_task; }

    // What a return does; every assignment is announced.
    void setOnReturn(std::function<void()> action);
    bool hasOnReturn() const { return bool(m_onReturn); }

    // Replaces a pending return with one `seconds` from now, counted on the clock that runs through sleep.
    void start(double seconds);
    void cancel();

    // The page a stack returns to: the lower of its primary index and its last index; none without a
    // primary index or without widgets.
    static std::optional<int> primaryPage(const WidgetStackConfig& stack);
    // Whether a tile whose page changed should start a return (else it cancels): the stack has a primary
    // index and widgets, more than one of them can show on this dock, and it shows another page.
    static bool shouldReturn(const WidgetStackConfig& stack, bool vertical);

Q_SIGNALS:
    void isActiveChanged(bool isActive);
    void startDateChanged(const QDateTime& startDate);
    void durationChanged(double duration);
    void taskChanged();
    void onReturnChanged();

private:
    void setActive(bool active);
    void setTask(std::optional<platform::Scheduler::Token> task);
    void schedule(std::chrono::nanoseconds delay, std::chrono::nanoseconds deadline);
    void wake(platform::Scheduler::Token token, std::chrono::nanoseconds deadline);

    platform::Clock& m_clock;
    platform::Scheduler& m_scheduler;
    bool m_isActive = false;
    QDateTime m_startDate;
    double m_duration = 0;
    std::optional<platform::Scheduler::Token> m_task;
    std::function<void()> m_onReturn;
};

} // namespace quayline
