#include "dock/DockWorkItem.h"

#include <chrono>

namespace quayline {

void DockWorkItem::schedule(double seconds, std::function<void()> work) {
    cancel();
    const auto delay = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 0.0));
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
