/*
 * Keeps a target number up for a while after its holder lets go, using a deadline and a scheduled
 * check. Beginning clears the deadline but leaves the check in place; when it fires, it drops the
 * target, waits out a later deadline, or does nothing if the hold was renewed.
 */
#include "dock/magnification/MagnifiedDensityHold.h"

#include <chrono>
#include <cmath>

namespace quayline {

MagnifiedDensityHold::MagnifiedDensityHold(platform::Scheduler& scheduler, const platform::Clock& clock,
                                           std::function<void()> onChange)
    : m_scheduler(scheduler)
    , m_clock(clock)
    , m_onChange(std::move(onChange)) {}

MagnifiedDensityHold::~MagnifiedDensityHold() {
    cancelPending();
}

void MagnifiedDensityHold::begin(double target) {
    m_releaseAt.reset();
    setTarget(std::isfinite(target) ? target : 0.0);
}

void MagnifiedDensityHold::end() {
    if (m_target <= 0 || m_releaseAt) return;
    const auto delay =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(releaseDelay));
    m_releaseAt = m_clock.monotonicNow() + delay;
    // End at 0 s, begin at 0.2 s, end at 0.3 s: the check set for 0.5 s finds 0.3 s left and is
    // set again for 0.8 s.
    if (!m_pending) schedule(delay);
}

void MagnifiedDensityHold::release() {
    cancelPending();
    m_releaseAt.reset();
    setTarget(0);
}

void MagnifiedDensityHold::schedule(std::chrono::nanoseconds delay) {
    m_pending = m_scheduler.scheduleAfter(delay, [this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.expired()) return;
        // Cleared before due() runs, because due() may store a new token here.
        m_pending.reset();
        due();
    });
}

void MagnifiedDensityHold::due() {
    if (!m_releaseAt) return; // held again since
    const std::chrono::nanoseconds left = *m_releaseAt - m_clock.monotonicNow();
    if (left > std::chrono::nanoseconds(0)) {
        schedule(left); // ended again later than the check was set for
        return;
    }
    m_releaseAt.reset();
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
