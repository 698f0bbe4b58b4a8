#pragma once

#include "platform/FrameClock.h"

#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

// Calls `frame` on every frame of its display's clock while it answers true: nothing runs while nothing
// moves, and everything that moves on one bar shares that bar's clock. Leaves the clock when destroyed.
class DockFrameTicker {
public:
    // On the main display's clock until setClock names another.
    DockFrameTicker(const platform::Platform& platform, std::function<bool()> frame);
    DockFrameTicker(platform::FrameClock& clock, std::function<bool()> frame);
    ~DockFrameTicker();

    DockFrameTicker(const DockFrameTicker&) = delete;
    DockFrameTicker& operator=(const DockFrameTicker&) = delete;

    // A running ticker moves to the new clock.
    void setClock(platform::FrameClock& clock);
    platform::FrameClock& clock() const { return *m_clock; }

    // Starts ticking unless it already does.
    void start();
    void stop();
    bool isRunning() const { return m_client != 0; }

private:
    platform::FrameClock* m_clock;
    std::function<bool()> m_frame;
    platform::FrameClock::Client m_client = 0;
};

} // namespace quayline
