#include "dock/bar/DockRowObserver.h"

namespace quayline {

DockRowObserver::DockRowObserver(platform::Scheduler& scheduler, std::function<void()> onChanged)
    : m_scheduler(scheduler)
    , m_onChanged(std::move(onChanged)) {}

DockRowObserver::~DockRowObserver() {
    if (m_debounceWork) m_scheduler.cancel(*m_debounceWork);
}

void DockRowObserver::changed() {
    if (m_debounceWork) m_scheduler.cancel(*m_debounceWork);
    const std::weak_ptr<bool> alive = m_alive;
    m_debounceWork = m_scheduler.scheduleAfter(debounceDelay, [this, alive] {
        if (!alive.lock()) return;
        m_debounceWork.reset();
        // The refresh may rebuild whatever owns this observer: call a copy.
        const auto onChanged = m_onChanged;
        if (onChanged) onChanged();
    });
}

} // namespace quayline
