#pragma once

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// A rendering density raised while a dock element is magnified and let go half a second after the magnification
// ends, so that a pointer moving between neighbours does not drop and raise it again and again. Main thread.
class MagnifiedDensityHold {
public:
    static constexpr double releaseDelay = 0.5; // seconds

    // `onChange` is told after every change of the target.
    MagnifiedDensityHold(platform::Scheduler& scheduler, const platform::Clock& clock, std::function<void()> onChange);
    ~MagnifiedDensityHold();
    MagnifiedDensityHold(const MagnifiedDensityHold&) = delete;
    MagnifiedDensityHold& operator=(const MagnifiedDensityHold&) = delete;

    // Cancels a pending release and holds `target` (a non-finite one counts as 0).
    void begin(double target);
    // Lets go after the delay; a pending release keeps its deadline, and nothing held lets go of nothing.
    void end();
    // Lets go now.
    void release();

    // 0: the normal density.
    double target() const { return m_target; }
    bool isReleasePending() const { return m_releaseAt.has_value(); }

private:
    void cancelPending();
    void setTarget(double target);
    void schedule(std::chrono::nanoseconds delay);
    void due();

    platform::Scheduler& m_scheduler;
    const platform::Clock& m_clock;
    std::function<void()> m_onChange;
    double m_target = 0;
    // When the held density goes. The work item that checks it stays scheduled across a begin and the next end,
    // so that a pointer sweeping over a row schedules nothing per frame.
    std::optional<std::chrono::nanoseconds> m_releaseAt;
    std::optional<platform::Scheduler::Token> m_pending;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
