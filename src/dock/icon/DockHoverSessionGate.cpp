/*
 * Runs one control's hover as four states: idle, entry pending, active, and active with an exit
 * pending. hoverChanged moves between them and returns a decision, apply carries it out on the two
 * holders, and the scheduled steps come back through commitEntry or commitExit.
 */
#include "dock/icon/DockHoverSessionGate.h"

namespace quayline {

DockHoverDecision DockHoverSessionGate::beginEntry(double delay) {
    if (m_isActive) {
        if (!m_isExitPending) return DockHoverDecision::none();
        // Coming back before the exit ran keeps the session active; the new generation voids the
        // exit step already scheduled.
        ++m_generation;
        m_isExitPending = false;
        return DockHoverDecision::cancelExit();
    }
    // A repeated enter does not restart the delay that is running.
    if (m_isEntryPending) return DockHoverDecision::none();
    if (delay > 0) { // false for not a number
        ++m_generation;
        m_isEntryPending = true;
        return DockHoverDecision::scheduleEntry(delay, m_generation);
    }
    m_isActive = true;
    return DockHoverDecision::activateNow();
}

DockHoverDecision DockHoverSessionGate::hoverChanged(bool hovering, double entryDelay, double exitDelay) {
    if (hovering) return beginEntry(entryDelay);
    if (m_isEntryPending) {
        ++m_generation;
        m_isEntryPending = false;
        return DockHoverDecision::cancelEntry();
    }
    if (m_isActive && !m_isExitPending) {
        ++m_generation;
        m_isExitPending = true;
        return DockHoverDecision::scheduleExit(exitDelay, m_generation);
    }
    return DockHoverDecision::none();
}

bool DockHoverSessionGate::commitEntry(std::int64_t generation) {
    // Both tests are needed: the flag says a step is awaited, the generation that it is this one.
    if (!m_isEntryPending || m_generation != generation) return false;
    m_isEntryPending = false;
    m_isActive = true;
    return true;
}

bool DockHoverSessionGate::commitExit(std::int64_t generation) {
    if (!m_isActive || !m_isExitPending || m_generation != generation) return false;
    m_isActive = false;
    m_isExitPending = false;
    return true;
}

void DockHoverSessionGate::reset() {
    ++m_generation;
    m_isEntryPending = false;
    m_isActive = false;
    m_isExitPending = false;
}

void DockHoverSessionGate::apply(const DockHoverDecision& decision, DockHoverScheduledWork& entryWork,
                                 DockHoverScheduledWork& exitWork, const std::function<void()>& activate,
                                 const std::function<void()>& deactivate) {
    using Kind = DockHoverDecision::Kind;
    // Copied out because the scheduled steps run after the decision's reference may be gone.
    const std::int64_t generation = decision.generation;
    switch (decision.kind) {
    case Kind::scheduleEntry:
        exitWork.cancel();
        entryWork.schedule(decision.delay, [this, generation, activate] {
            if (commitEntry(generation) && activate) activate();
        });
        break;
    case Kind::scheduleExit:
        exitWork.schedule(decision.delay, [this, generation, deactivate] {
            if (commitExit(generation) && deactivate) deactivate();
        });
        break;
    case Kind::activateNow:
        exitWork.cancel();
        if (activate) activate();
        break;
    case Kind::cancelEntry:
        entryWork.cancel();
        break;
    case Kind::cancelExit:
        exitWork.cancel();
        break;
    case Kind::none:
        break;
    }
}

void DockHoverSessionGate::dropAtOnce(DockHoverScheduledWork& entryWork, DockHoverScheduledWork& exitWork) {
    // The reset comes first, so a step that still ran would fail its commit.
    reset();
    entryWork.cancel();
    exitWork.cancel();
}

} // namespace quayline
