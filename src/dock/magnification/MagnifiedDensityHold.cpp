#include "dock/magnification/MagnifiedDensityHold.h"

#include <chrono>
#include <cmath>

namespace quayline {

MagnifiedDensityHold::MagnifiedDensityHold(platform::Scheduler& scheduler, std::function<void()> onChange)
    : m_scheduler(scheduler)
    , m_onChange(std::move(onChange)) {}

MagnifiedDensityHold::~MagnifiedDensityHold() {
    cancelPending();
}

void MagnifiedDensityHold::begin(double target) {
    cancelPending();
    setTarget(std::isfinite(target) ? target : 0.0);
}

void MagnifiedDensityHold::end() {
    if (m_target <= 0 || m_pending) return;
    m_pending = m_scheduler.scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(releaseDelay)),
        [this, alive = std::weak_ptr<int>(m_alive)] {
            if (alive.expired()) return;
            m_pending.reset();
            setTarget(0);
        });
}

void MagnifiedDensityHold::release() {
    cancelPending();
    setTarget(0);
}

void MagnifiedDensityHold::cancelPending() {
    if (m_pending) m_scheduler.cancel(*m_pending);
    m_pending.reset();
}

void MagnifiedDensityHold::setTarget(double target) {
    if (target == m_target) return;
    m_target = target;
    if (m_onChange) m_onChange();
}

} // namespace quayline
