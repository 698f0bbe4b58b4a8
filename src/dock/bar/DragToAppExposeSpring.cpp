#include "dock/bar/DragToAppExposeSpring.h"

namespace quayline {

DragToAppExposeSpring::DragToAppExposeSpring(platform::Scheduler& scheduler,
                                             std::function<DockExternalDropBehavior()> behavior,
                                             std::function<void(const platform::RunningApp&)> showAppExpose)
    : m_scheduler(scheduler)
    , m_behavior(std::move(behavior))
    , m_showAppExpose(std::move(showAppExpose)) {}

DragToAppExposeSpring::~DragToAppExposeSpring() {
    // The pending work points at this spring.
    if (m_pendingWorkItem) m_scheduler.cancel(*m_pendingWorkItem);
}

void DragToAppExposeSpring::update(const std::optional<DockAppState>& target) {
    if (!m_behavior || m_behavior() != DockExternalDropBehavior::dragToAppExpose) return;
    if (!target || !target->runningApp) return cancelPending();
    if (m_pendingTargetId == target->id) return;
    if (m_firedTargetId == target->id) return cancelPending();
    cancelPending();
    m_pendingTargetId = target->id;
    m_pendingWorkItem = m_scheduler.scheduleAfter(delay, [this, id = target->id, app = *target->runningApp] {
        if (m_pendingTargetId != id) return;
        m_pendingTargetId.reset();
        m_pendingWorkItem.reset();
        m_firedTargetId = id;
        if (m_showAppExpose) m_showAppExpose(app);
    });
}

void DragToAppExposeSpring::cancelPending() {
    if (m_pendingWorkItem) m_scheduler.cancel(*m_pendingWorkItem);
    m_pendingWorkItem.reset();
    m_pendingTargetId.reset();
}

void DragToAppExposeSpring::reset() {
    cancelPending();
    m_firedTargetId.reset();
}

} // namespace quayline
