/*
 * Runs a callback once after a delay measured on the continuous clock. start() fixes a deadline
 * and schedules a task; wake() either schedules the remainder or ends the wait and calls back. The
 * token in m_task tells the pending wake from outdated ones, so it has to change with every
 * scheduling and be cleared on cancelling. The static functions work apart from the timer and tell
 * from a stack's configuration whether a return is due.
 */
#include "widgets/framework/WidgetAutoReturnTimer.h"

#include "platform/Clock.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quayline {

WidgetAutoReturnTimer::WidgetAutoReturnTimer(platform::Clock& clock, platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_startDate(QDate(1, 1, 1), QTime(0, 0), Qt::UTC) {}

WidgetAutoReturnTimer::~WidgetAutoReturnTimer() {
    // Cancelled directly instead of through cancel(), so no change signals are sent during
    // destruction.
    if (m_task) m_scheduler.cancel(*m_task);
}

void WidgetAutoReturnTimer::setOnReturn(std::function<void()> action) {
    m_onReturn = std::move(action);
    Q_EMIT onReturnChanged();
}

void WidgetAutoReturnTimer::start(double seconds) {
    // Restarting a pending return therefore announces inactive and then active again.
    cancel();
    if (!(seconds >= 0)) seconds = 0; // NaN and negative delays return at once
    if (m_duration != seconds) {
        m_duration = seconds;
        Q_EMIT durationChanged(m_duration);
    }
    const QDateTime now = m_clock.wallNow();
    if (m_startDate != now) {
        m_startDate = now;
        Q_EMIT startDateChanged(m_startDate);
    }
    setActive(true);
    // The cap keeps the nanoseconds within 64 bits: 1e9 seconds become 1e18, while an infinite
    // delay could not be converted. The duration property still reports the uncapped value.
    const auto delay = std::chrono::nanoseconds(std::llround(std::min(seconds, 1e9) * 1e9));
    schedule(delay, m_clock.continuousNow() + delay);
}

void WidgetAutoReturnTimer::schedule(std::chrono::nanoseconds delay, std::chrono::nanoseconds deadline) {
    // The token is known only once scheduled; the task checks it against the pending one when it wakes.
    auto token = std::make_shared<platform::Scheduler::Token>(0);
    *token = m_scheduler.scheduleAfter(delay, [self = QPointer(this), token, deadline] {
        // The scheduler may outlive this object, so the task holds a guarded pointer and does
        // nothing once the timer is gone.
        if (self) self->wake(*token, deadline);
    });
    setTask(*token);
}

void WidgetAutoReturnTimer::wake(platform::Scheduler::Token token, std::chrono::nanoseconds deadline) {
    // A wake whose task was replaced or cancelled no longer matches and must not end the newer
    // wait.
    if (m_task != token || !m_isActive) return;
    // A timer that stood still while the machine slept wakes late, never early; a wake before the
    // deadline waits for the rest.
    const std::chrono::nanoseconds now = m_clock.continuousNow();
    // Waking at 97 with a deadline of 100 schedules 3 more seconds; the deadline itself stays, so
    // repeated early wakes do not add up to a longer delay.
    if (now < deadline) {
        schedule(deadline - now, deadline);
        return;
    }
    // The state is cleared before the callback runs, so a callback that calls start() keeps its
    // new pending return.
    setTask(std::nullopt);
    setActive(false);
    if (m_onReturn) m_onReturn();
}

void WidgetAutoReturnTimer::cancel() {
    if (m_task) m_scheduler.cancel(*m_task);
    setTask(std::nullopt);
    setActive(false);
}

void WidgetAutoReturnTimer::setActive(bool active) {
    if (m_isActive == active) return;
    m_isActive = active;
    Q_EMIT isActiveChanged(active);
}

void WidgetAutoReturnTimer::setTask(std::optional<platform::Scheduler::Token> task) {
    if (m_task == task) return;
    m_task = task;
    Q_EMIT taskChanged();
}

std::optional<int> WidgetAutoReturnTimer::primaryPage(const WidgetStackConfig& stack) {
    if (!stack.primaryIndex || stack.widgetInstances.empty()) return std::nullopt;
    // A primary index of 4 in a stack of 3 widgets gives page 2, the last one.
    return std::min(*stack.primaryIndex, int(stack.widgetInstances.size()) - 1);
}

bool WidgetAutoReturnTimer::shouldReturn(const WidgetStackConfig& stack, bool vertical) {
    const std::optional<int> primary = primaryPage(stack);
    if (!primary) return false;
    // Counts the widgets that can show in this orientation, since with one or none there is no
    // other page to return from.
    if (WidgetStackConfig::visibleInstances(vertical, stack).size() <= 1) return false;
    return stack.activeIndex != *primary;
}

} // namespace quayline
