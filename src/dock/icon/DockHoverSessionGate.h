#pragma once

#include "dock/icon/DockHoverDecision.h"
#include "dock/icon/DockHoverScheduledWork.h"

#include <cstdint>
#include <functional>

namespace quayline {

// The hover gate of one control: it turns raw enter and leave events into a delayed, debounced activation
// and deactivation. It only decides; the control carries the decision out (apply() does it the one way every
// control does). Every move into a pending state, every cancellation and every reset advances the
// generation, so a step scheduled before a later change commits nothing even when it runs. Main thread only.
class DockHoverSessionGate {
public:
    std::int64_t generation() const { return m_generation; }
    bool isEntryPending() const { return m_isEntryPending; }
    bool isActive() const { return m_isActive; }
    bool isExitPending() const { return m_isExitPending; }

    // Called on every hover event with the delays wanted for this event (seconds). A leave always gives a
    // scheduled exit, even with a delay of 0.
    DockHoverDecision hoverChanged(bool hovering, double entryDelay, double exitDelay);
    // The entry half of hoverChanged: a delay of 0, negative or not a number activates at once.
    DockHoverDecision beginEntry(double delay);
    // Run by the scheduled steps before they act: true means act now.
    bool commitEntry(std::int64_t generation);
    bool commitExit(std::int64_t generation);
    // Drops the session: idle, and every pending step void.
    void reset();

    // Carries out `decision`: cancels and schedules on the control's two holders, and activates at once or
    // from the entry step (after a successful commit), deactivates from the exit step. The gate must outlive
    // the holders' pending steps (the holders cancel them when they go).
    void apply(const DockHoverDecision& decision, DockHoverScheduledWork& entryWork, DockHoverScheduledWork& exitWork,
               const std::function<void()>& activate, const std::function<void()>& deactivate);
    // Drops the hover at once: reset, cancel both holders; the caller then deactivates when it is hovered.
    void dropAtOnce(DockHoverScheduledWork& entryWork, DockHoverScheduledWork& exitWork);

private:
    std::int64_t m_generation = 0;
    bool m_isEntryPending = false;
    bool m_isActive = false;
    bool m_isExitPending = false;
};

} // namespace quayline
