#pragma once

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
    MagnifiedDensityHold(platform::Scheduler& scheduler, std::function<void()> onChange);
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
    bool isReleasePending() const { return m_pending.has_value(); }

private:
    void cancelPending();
    void setTarget(double target);

    platform::Scheduler& m_scheduler;
    std::function<void()> m_onChange;
    double m_target = 0;
    std::optional<platform::Scheduler::Token> m_pending;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
