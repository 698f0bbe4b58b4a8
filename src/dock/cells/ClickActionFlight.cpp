/*
 * Hands out numbered flights one at a time and ends each by its number, so that a late completion
 * or timeout cannot end a newer one.
 */
#include "dock/cells/ClickActionFlight.h"

#include "core/DebugLogger.h"

#include <utility>

namespace quayline {

ClickActionFlight::ClickActionFlight(platform::Scheduler& scheduler)
    : m_scheduler(scheduler) {}

std::optional<ClickActionFlight::Flight> ClickActionFlight::begin() {
    if (m_current) return std::nullopt;
    const Flight flight = m_next++;
    m_current = flight;
    // The timer holds only a weak reference, so a pending timeout does not keep the object alive.
    // The object must be owned by a shared_ptr, or the reference is empty and the timeout does
    // nothing.
    const std::weak_ptr<ClickActionFlight> weak = weak_from_this();
    m_timeout = m_scheduler.scheduleAfter(timeout, [weak, flight] {
        if (const std::shared_ptr<ClickActionFlight> self = weak.lock()) self->timedOut(flight);
    });
    return flight;
}

void ClickActionFlight::finish(Flight flight) {
    if (m_current != flight) return;
    m_current.reset();
    if (const std::optional<platform::Scheduler::Token> token = std::exchange(m_timeout, std::nullopt))
        m_scheduler.cancel(*token);
}

void ClickActionFlight::timedOut(Flight flight) {
    if (m_current != flight) return;
    m_timeout.reset();
    m_current.reset();
    DebugLogger::log(QStringLiteral("[AppTap] click action timed out"),
                     QStringLiteral("flight=") + QString::number(flight));
}

} // namespace quayline
