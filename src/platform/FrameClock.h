#pragma once

#include "platform/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// The frames of one display: one repeating precise timer at the display's refresh rate (never below 30 a
// second) that calls every client on the main thread, running only while some client wants frames. Clients
// added during a frame get the next one; a client removed during a frame is not called again. Main thread.
class FrameClock {
public:
    using Client = std::uint64_t;

    static constexpr double minimumRate = 30;
    static constexpr double defaultRate = 60;

    FrameClock(Scheduler& scheduler, double framesPerSecond);
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // What a display reports, made usable: not finite or not positive gives the default, and the minimum holds.
    static double usableRate(double framesPerSecond);

    double framesPerSecond() const { return m_rate; }
    std::chrono::nanoseconds period() const;
    // A running timer picks the new period up at once.
    void setFramesPerSecond(double framesPerSecond);

    Client addClient(std::function<void()> frame);
    void removeClient(Client client);
    // Runs `work` once after the clients of this frame (of the next one when asked outside a frame or from such
    // work), e.g. to hand a window everything that a frame changed in one repaint.
    void afterFrame(std::function<void()> work);
    bool isRunning() const { return m_token != 0; }
    int clientCount() const;

private:
    struct Entry {
        Client id = 0;
        std::function<void()> frame;
        bool removed = false;
    };

    void tick();
    void startTimer();
    void stopTimer();

    Scheduler& m_scheduler;
    double m_rate;
    Scheduler::Token m_token = 0;
    Client m_nextClient = 1;
    std::vector<Entry> m_clients;
    std::vector<Entry> m_added; // during a frame
    std::vector<std::function<void()>> m_afterFrame;
    std::vector<std::function<void()>> m_runningAfterFrame; // empty outside a frame's after-work
    bool m_inFrame = false;
    bool m_removedInFrame = false;
};

} // namespace platform
