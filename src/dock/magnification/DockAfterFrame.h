#pragma once

#include <functional>
#include <memory>

namespace platform {
class FrameClock;
}

namespace quayline {

// Runs its work once after the frame it is asked for in, however often that frame asks (asked between frames:
// after the next one), e.g. to hand a window everything that moved on a bar's frame in one repaint. Nothing runs
// once it is gone. Main thread only.
class DockAfterFrame {
public:
    explicit DockAfterFrame(std::function<void()> work);
    ~DockAfterFrame();

    DockAfterFrame(const DockAfterFrame&) = delete;
    DockAfterFrame& operator=(const DockAfterFrame&) = delete;

    // After the frame of `clock`; nothing more while the work is pending.
    void request(platform::FrameClock& clock);
    bool isPending() const { return m_pending; }

private:
    void run();

    std::function<void()> m_work;
    bool m_pending = false;
    // What the pending work finds: this, or nothing once it has gone.
    std::shared_ptr<DockAfterFrame*> m_self;
};

} // namespace quayline
