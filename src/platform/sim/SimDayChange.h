#pragma once

#include "platform/DayChange.h"
#include "platform/Scheduler.h"

#include <QDateTime>

#include <memory>

namespace platform::sim {

class VirtualScheduler;
class VirtualTime;

// The day change on virtual time: while something listens to `dayChanged`, work on the continuous clock waits for
// the next local midnight of the virtual wall clock, so a sleep across midnight reports the new day when the machine
// wakes; a clock set (VirtualTime::setWallNow) and a wake look again and re-arm. Nothing waits while nothing
// listens, so a simulated desktop without day-bound widgets has no work pending. Main thread.
class SimDayChange : public DayChange {
    Q_OBJECT
public:
    SimDayChange(std::shared_ptr<VirtualTime> time, VirtualScheduler& scheduler);
    ~SimDayChange() override;

    // Looks at the date (reporting a change) and waits for the next midnight again.
    void recheck();
    // The local midnight the work waits for.
    QDateTime armedFor() const { return m_armedFor; }

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    bool isListenedTo() const;
    void arm();
    void armFor(bool listened);

    std::shared_ptr<VirtualTime> m_time;
    VirtualScheduler& m_scheduler;
    Scheduler::Token m_token = 0;
    QDateTime m_armedFor;
};

} // namespace platform::sim
