#pragma once

#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"
#include "platform/sim/VirtualTime.h"
#include "tunewell/SettingsKit.h"

#include <QCoreApplication>

#include <chrono>
#include <memory>

namespace tunewell::test {

// The kit's delayed steps on a virtual clock that only the test moves, installed for the test's life.
class SettingsSearchSimClock {
public:
    SettingsSearchSimClock()
        : m_time(std::make_shared<platform::sim::VirtualTime>())
        , m_scheduler(m_time)
        , m_clock(m_time) {
        m_scheduler.takeControl();
        SettingsKitServices services;
        services.scheduler = &m_scheduler;
        services.clock = &m_clock;
        SettingsKit::install(std::move(services));
    }
    ~SettingsSearchSimClock() { SettingsKit::uninstall(); }

    // Moves the clock, running what falls due, with the event-loop turns in between that queued work needs.
    void advance(std::chrono::milliseconds duration) {
        const auto end = m_scheduler.time().now() + duration;
        for (;;) {
            QCoreApplication::processEvents();
            const auto next = m_scheduler.nextDueTime();
            if (!next || *next > end) break;
            m_scheduler.advanceTo(*next);
        }
        m_scheduler.advanceTo(end);
        QCoreApplication::processEvents();
    }
    // Moves the clock a frame at a time until `condition` holds, at most `limit`; whether it came to hold.
    template <typename Condition>
    bool advanceUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
        const auto end = m_scheduler.time().now() + limit;
        QCoreApplication::processEvents();
        while (!condition()) {
            if (m_scheduler.time().now() >= end) return false;
            advance(std::chrono::milliseconds(16));
        }
        return true;
    }
    std::chrono::milliseconds now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_scheduler.time().now());
    }
    platform::sim::VirtualScheduler& scheduler() { return m_scheduler; }

private:
    std::shared_ptr<platform::sim::VirtualTime> m_time;
    platform::sim::VirtualScheduler m_scheduler;
    platform::sim::VirtualClock m_clock;
};

} // namespace tunewell::test
