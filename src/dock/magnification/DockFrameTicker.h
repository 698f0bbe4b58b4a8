#pragma once

#include "platform/Scheduler.h"

#include <functional>
#include <optional>

namespace quayline {

// Calls `frame` about sixty times a second while it answers true, through main-queue work items: nothing
// runs while nothing moves. Cancels its pending item when destroyed.
class DockFrameTicker {
public:
    DockFrameTicker(platform::Scheduler& scheduler, std::function<bool()> frame);
    ~DockFrameTicker();

    DockFrameTicker(const DockFrameTicker&) = delete;
    DockFrameTicker& operator=(const DockFrameTicker&) = delete;

    // Starts ticking unless it already does.
    void start();
    void stop();
    bool isRunning() const { return m_token.has_value(); }

private:
    void scheduleNext();

    platform::Scheduler& m_scheduler;
    std::function<bool()> m_frame;
    std::optional<platform::Scheduler::Token> m_token;
};

} // namespace quayline
