#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace paneforge {

// Cancellation of one piece of asynchronous work, shared between the work and whoever may stop it.
// A token is also cancelled once its parent is, or once the clock passes its deadline, so work
// queued behind a time limit that has run out ends without calling anybody.
class TaskCancellation {
public:
    using Token = std::shared_ptr<TaskCancellation>;

    static Token make() { return std::make_shared<TaskCancellation>(); }
    static Token child(const Token& parent) {
        auto token = make();
        token->m_parent = parent;
        return token;
    }
    static Token withDeadline(const Token& parent, const platform::Clock& clock, std::chrono::nanoseconds limit) {
        auto token = child(parent);
        token->m_clock = &clock;
        token->m_deadline = clock.monotonicNow() + limit;
        return token;
    }

    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const {
        if (m_cancelled.load()) return true;
        if (m_deadline && m_clock->monotonicNow() >= *m_deadline) return true;
        return m_parent && m_parent->isCancelled();
    }
    bool deadlinePassed() const { return m_deadline && m_clock->monotonicNow() >= *m_deadline; }

private:
    std::atomic<bool> m_cancelled{false};
    Token m_parent;
    const platform::Clock* m_clock = nullptr;
    std::optional<std::chrono::nanoseconds> m_deadline;
};

using CancelToken = TaskCancellation::Token;

} // namespace paneforge
