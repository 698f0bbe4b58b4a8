#pragma once

#include "model/DockAppState.h"
#include "platform/RunningApp.h"
#include "platform/Scheduler.h"
#include "settings/store/DockExternalDropBehavior.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quayline {

// Opens App Exposé for a running app whose icon a file drag rests on, once per icon and drag: the wait starts
// at the first update over an icon and is cancelled by moving to another icon, a gap or an app that does not
// run. Only the icon that fired last is remembered, so coming back to it does not fire again. Main thread.
class DragToAppExposeSpring {
public:
    static constexpr std::chrono::milliseconds delay{600};

    DragToAppExposeSpring(platform::Scheduler& scheduler, std::function<DockExternalDropBehavior()> behavior,
                          std::function<void(const platform::RunningApp&)> showAppExpose);
    ~DragToAppExposeSpring();
    DragToAppExposeSpring(const DragToAppExposeSpring&) = delete;
    DragToAppExposeSpring& operator=(const DragToAppExposeSpring&) = delete;

    void update(const std::optional<DockAppState>& target);
    // Ends a wait; the icon that fired stays remembered.
    void cancelPending();
    // Back to idle, for the next drag.
    void reset();

    const std::optional<QString>& pendingTargetId() const { return m_pendingTargetId; }
    const std::optional<QString>& firedTargetId() const { return m_firedTargetId; }

private:
    platform::Scheduler& m_scheduler;
    std::function<DockExternalDropBehavior()> m_behavior;
    std::function<void(const platform::RunningApp&)> m_showAppExpose;
    std::optional<platform::Scheduler::Token> m_pendingWorkItem;
    std::optional<QString> m_pendingTargetId;
    std::optional<QString> m_firedTargetId;
};

} // namespace quayline
