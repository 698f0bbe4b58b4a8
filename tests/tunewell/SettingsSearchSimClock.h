#pragma once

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
        : m_scheduler(std::make_shared<platform::sim::VirtualTime>()) {
        m_scheduler.takeControl();
        SettingsKitServices services;
        services.scheduler = &m_scheduler;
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
    std::chrono::milliseconds now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_scheduler.time().now());
    }
    platform::sim::VirtualScheduler& scheduler() { return m_scheduler; }

private:
    platform::sim::VirtualScheduler m_scheduler;
};

} // namespace tunewell::test
