#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// Delayed, cancellable work on the main thread. `sim` runs it on virtual time.
class Scheduler {
public:
    using Token = std::uint64_t;

    virtual ~Scheduler() = default;
    // Runs `work` on the main thread once `delay` has passed. Safe to call from any thread.
    virtual Token scheduleAfter(std::chrono::nanoseconds delay, std::function<void()> work) = 0;
    // As scheduleAfter, but `delay` is counted on the continuous clock, which goes on while the machine sleeps: work
    // whose moment passed during a sleep runs soon after waking. A scheduler whose machine never sleeps may run it as
    // scheduleAfter does. Cancelled with cancel(). Safe to call from any thread.
    virtual Token scheduleAfterContinuous(std::chrono::nanoseconds delay, std::function<void()> work) {
        return scheduleAfter(delay, std::move(work));
    }
    // Runs `work` on the main thread every `period` (a precise timer) until cancelled; the first run is one
    // period from now. A run that falls behind is not made up. Main thread.
    virtual Token scheduleRepeating(std::chrono::nanoseconds period, std::function<void()> work) = 0;
    // Cancels work that has not started yet (and every later run of repeating work, also from inside it); unknown or
    // finished tokens are ignored.
    virtual void cancel(Token token) = 0;

protected:
    Scheduler() = default;
};

} // namespace platform
