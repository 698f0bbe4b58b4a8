/*
 * Compares each new state and window count with the last ones kept and fires the matching
 * callbacks. appear() sets the baseline and starts the wiggle hold, update() reports the
 * differences, and disappear() ends the hold and cleans up, after which the object can appear
 * again. The suppress flag is shared with its owner and only ever cleared here, so the hold takes
 * effect only while the owner has it set.
 */
#include "dock/icon/DockIconLifecycle.h"

#include <chrono>

namespace quayline {

namespace {

using IconState = DockIconState;

bool isOpen(IconState state) {
    return state == IconState::running || state == IconState::focused;
}

} // namespace

DockIconLifecycle::DockIconLifecycle(platform::Scheduler& scheduler, bool& suppressWiggle, Actions actions)
    : m_scheduler(scheduler)
    , m_suppressWiggle(suppressWiggle)
    , m_actions(std::move(actions)) {}

DockIconLifecycle::~DockIconLifecycle() {
    // The scheduled step captures this, so it must not outlive the object.
    if (m_unsuppress) m_scheduler.cancel(*m_unsuppress);
}

void DockIconLifecycle::appear(IconState state, qint64 windowCount, bool enableBounceAnimation) {
    if (m_appeared) return;
    m_appeared = true;
    m_state = state;
    m_windowCount = windowCount;
    if (enableBounceAnimation && state == IconState::launching && m_actions.onStartLaunchBounce)
        m_actions.onStartLaunchBounce();
    m_unsuppress = m_scheduler.scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(wiggleHoldOnAppear)),
        [this] {
            // Forget the token first, so that neither disappear() nor the destructor cancels a
            // step that has already run.
            m_unsuppress.reset();
            m_suppressWiggle = false;
        });
}

void DockIconLifecycle::update(IconState state, qint64 windowCount, bool enableBounceAnimation) {
    if (!m_appeared) return appear(state, windowCount, enableBounceAnimation);
    const IconState oldState = m_state;
    const qint64 oldCount = m_windowCount;
    // Stored even with the animation off, so turning it on later does not replay old changes.
    m_state = state;
    m_windowCount = windowCount;
    if (!enableBounceAnimation) return;
    if (state != oldState) {
        if (state == IconState::launching && m_actions.onStartLaunchBounce) m_actions.onStartLaunchBounce();
        if (oldState == IconState::launching && m_actions.onStopLaunchBounce) m_actions.onStopLaunchBounce();
        // Launching does not count as open, so a launch that falls back to idle stops the bounce
        // without a quit pulse.
        if (isOpen(oldState) && state == IconState::idle && m_actions.onQuitPulse) m_actions.onQuitPulse();
    }
    if (windowCount > oldCount && state != IconState::launching && !m_suppressWiggle && m_actions.onTriggerWiggle)
        m_actions.onTriggerWiggle();
}

void DockIconLifecycle::disappear() {
    if (!m_appeared) return;
    m_appeared = false;
    if (m_unsuppress) {
        // Cancelling the hold ends it, as running it would.
        m_scheduler.cancel(*m_unsuppress);
        m_unsuppress.reset();
        m_suppressWiggle = false;
    }
    if (m_actions.onCleanup) m_actions.onCleanup();
}

} // namespace quayline
