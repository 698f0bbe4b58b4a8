#include "platform/sim/SimDayChange.h"

#include "platform/sim/VirtualScheduler.h"
#include "platform/sim/VirtualTime.h"

#include <QMetaMethod>

#include <algorithm>
#include <chrono>

namespace platform::sim {

SimDayChange::SimDayChange(std::shared_ptr<VirtualTime> time, VirtualScheduler& scheduler)
    : DayChange(time->wallNow().toLocalTime().date())
    , m_time(std::move(time))
    , m_scheduler(scheduler) {
    m_time->setWallSetHandler([this] { recheck(); });
    arm();
}

SimDayChange::~SimDayChange() {
    m_time->setWallSetHandler({});
    if (m_token) m_scheduler.cancel(m_token);
}

void SimDayChange::recheck() {
    noteToday(m_time->wallNow().toLocalTime().date());
    arm();
}

bool SimDayChange::isListenedTo() const {
    return isSignalConnected(QMetaMethod::fromSignal(&DayChange::dayChanged));
}

// Both notifications can come with Qt's connection lock held, where asking isSignalConnected deadlocks: a new
// listener arms at once, a departed one is looked at once the event loop runs again.
void SimDayChange::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&DayChange::dayChanged) && !m_token) armFor(true);
}

void SimDayChange::disconnectNotify(const QMetaMethod& signal) {
    if (signal.isValid() && signal != QMetaMethod::fromSignal(&DayChange::dayChanged)) return;
    QMetaObject::invokeMethod(this, [this] { arm(); }, Qt::QueuedConnection);
}

void SimDayChange::arm() {
    armFor(isListenedTo());
}

void SimDayChange::armFor(bool listened) {
    if (m_token) m_scheduler.cancel(m_token);
    m_token = 0;
    if (!listened) {
        m_armedFor = {};
        return;
    }
    const QDateTime now = m_time->wallNow().toLocalTime();
    // Days are stepped in the calendar, never as 86,400 s: a day of a daylight-saving change is 23 or 25 hours.
    m_armedFor = now.date().addDays(1).startOfDay();
    const qint64 waitMs = std::max<qint64>(0, now.msecsTo(m_armedFor));
    m_token = m_scheduler.scheduleAfterContinuous(std::chrono::milliseconds(waitMs), [this] {
        m_token = 0;
        recheck();
    });
}

} // namespace platform::sim
