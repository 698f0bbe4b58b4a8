#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class Scheduler;

// A serial queue of work on a thread of its own, named by its label. Delayed work goes through
// the Scheduler, so it runs on virtual time in `sim`.
class SerialQueue {
public:
    SerialQueue(QString label, Scheduler& scheduler);
    ~SerialQueue(); // finishes queued work, then stops the thread
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const;
    void async(std::function<void()> work);
    void asyncAfter(std::chrono::nanoseconds delay, std::function<void()> work);
    // Runs `work` on the queue and waits for it; runs it inline when called from the queue itself.
    void sync(const std::function<void()>& work);
    // Waits until nothing is queued or running; false when `timeout` passed first.
    bool waitIdle(std::chrono::milliseconds timeout);
    bool isCurrent() const;

    // Waits for every live queue in turn until it is idle; used by SimDesktop::settle(). A queue
    // found idle may get work again from one checked after it: `workRan` tells whether any queue
    // finished work meanwhile, and the caller checks again until a round ran none.
    static bool waitAllIdle(std::chrono::milliseconds timeout, bool* workRan = nullptr, QString* busyLabel = nullptr);

    struct State; // opaque; shared with delayed work so that it may outlive the queue

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform
