#pragma once

#include "platform/Scheduler.h"

#include <QtGlobal>

#include <chrono>
#include <memory>
#include <optional>

namespace quayline {

// The one window click action of an app cell that may run at a time: a click while one is under way is dropped.
// An action whose completion never comes would block the cell's clicks for good, so a flight also ends by itself
// after `timeout` on the platform's scheduler; a completion that comes after that changes nothing, even while a
// later flight runs. Shared with the actions, which may outlive the cell. Main thread.
class ClickActionFlight : public std::enable_shared_from_this<ClickActionFlight> {
public:
    using Flight = quint64;
    static constexpr std::chrono::seconds timeout{3};

    explicit ClickActionFlight(platform::Scheduler& scheduler);

    bool isInFlight() const { return m_current.has_value(); }
    // Starts a flight, or gives nothing while one is in flight.
    std::optional<Flight> begin();
    // Ends the flight when it is still the current one.
    void finish(Flight flight);

private:
    void timedOut(Flight flight);

    platform::Scheduler& m_scheduler;
    Flight m_next = 1;
    std::optional<Flight> m_current;
    std::optional<platform::Scheduler::Token> m_timeout;
};

} // namespace quayline
