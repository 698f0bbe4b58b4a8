#pragma once

#include "platform/Scheduler.h"

#include <functional>
#include <optional>

namespace quayline {

// One pending piece of delayed main-thread work of a dock: a new one cancels its predecessor, and the item
// cancels what is pending when it goes away, so a late timer never reaches a dead owner.
class DockWorkItem {
public:
    explicit DockWorkItem(platform::Scheduler& scheduler)
        : m_scheduler(scheduler) {}
    ~DockWorkItem() { cancel(); }
    DockWorkItem(const DockWorkItem&) = delete;
    DockWorkItem& operator=(const DockWorkItem&) = delete;

    // Runs `work` `seconds` from now (0 or less, or NaN: on the next turn; at most a day); the item is clear again
    // when it runs.
    void schedule(double seconds, std::function<void()> work);
    void cancel();
    bool isPending() const { return m_token.has_value(); }

private:
    platform::Scheduler& m_scheduler;
    std::optional<platform::Scheduler::Token> m_token;
};

} // namespace quayline
