#include "dock/DockWorkItem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

void DockWorkItem::schedule(double seconds, std::function<void()> work) {
    cancel();
    // A day is beyond any delay a dock waits for; an infinite or huge one waits that long, a NaN not at all, and the
    // conversion to nanoseconds never overflows.
    constexpr double longestSeconds = 24.0 * 60 * 60;
    const double bounded = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, longestSeconds);
    const auto delay = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(bounded));
    // The token is known only after scheduleAfter returns; work never runs before that on the main thread.
    m_token = m_scheduler.scheduleAfter(delay, [this, work = std::move(work)] {
        m_token.reset();
        work();
    });
}

void DockWorkItem::cancel() {
    if (!m_token) return;
    m_scheduler.cancel(*m_token);
    m_token.reset();
}

} // namespace quayline
