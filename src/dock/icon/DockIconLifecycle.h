#pragma once

#include "dock/icon/DockIconState.h"
#include "platform/Scheduler.h"

#include <functional>
#include <optional>

namespace quayline {

// Turns an icon's state and window count, as they change, into the calls of its launch bounce, wiggle, quit
// pulse and clean-up. Wiggles stay held back for the first half second on screen.
class DockIconLifecycle {
public:
    static constexpr double wiggleHoldOnAppear = 0.5; // seconds

    struct Actions {
        std::function<void()> onStartLaunchBounce;
        std::function<void()> onStopLaunchBounce;
        std::function<void()> onTriggerWiggle;
        std::function<void()> onQuitPulse;
        std::function<void()> onCleanup;
    };

    // `suppressWiggle` is the icon's flag, which must outlive this object.
    DockIconLifecycle(platform::Scheduler& scheduler, bool& suppressWiggle, Actions actions);
    ~DockIconLifecycle();
    DockIconLifecycle(const DockIconLifecycle&) = delete;
    DockIconLifecycle& operator=(const DockIconLifecycle&) = delete;

    void appear(DockIconState state, qint64 windowCount, bool enableBounceAnimation);
    void update(DockIconState state, qint64 windowCount, bool enableBounceAnimation);
    void disappear();
    bool hasAppeared() const { return m_appeared; }

private:
    platform::Scheduler& m_scheduler;
    bool& m_suppressWiggle;
    Actions m_actions;
    std::optional<platform::Scheduler::Token> m_unsuppress;
    DockIconState m_state = DockIconState::idle;
    qint64 m_windowCount = 0;
    bool m_appeared = false;
};

} // namespace quayline
