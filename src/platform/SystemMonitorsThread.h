#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QSocketNotifier;

namespace platform {

// The one thread that makes the system monitors' blocking reads. Work goes over through an eventfd that the thread
// waits on and comes back through another that the main thread's event loop watches; the jobs are kept by their
// owners and linked in place, so a pass posts and delivers without allocating. Made, fed and destroyed on the main
// thread.
class SystemMonitorsThread final : public QObject {
public:
    class Job {
    public:
        virtual ~Job() = default;
        // On the reading thread.
        virtual void read() = 0;
        // Back on the main thread, once read() returned.
        virtual void deliver() = 0;
        // Instead of deliver(), when the thread ends first (the job may delete itself).
        virtual void dropped() {}

    private:
        friend class SystemMonitorsThread;
        Job* m_next = nullptr;
        bool m_posted = false; // from post() until delivered or cancelled
    };

    SystemMonitorsThread();
    // Lets a read in progress finish; what is still queued or undelivered is dropped.
    ~SystemMonitorsThread() override;
    SystemMonitorsThread(const SystemMonitorsThread&) = delete;
    SystemMonitorsThread& operator=(const SystemMonitorsThread&) = delete;

    // False, and nothing happens, when the job is already posted and not yet delivered or the thread has no
    // eventfds.
    bool post(Job& job);
    // The job is neither read nor delivered; a read already running is waited for. For an owner that goes.
    void cancel(Job& job);
    bool isDelivering() const { return m_delivering; }
    // Runs after each round of deliveries, outside every job's delivery.
    void setAfterDeliveries(std::function<void()> work) { m_afterDeliveries = std::move(work); }

    // Waits until no live thread has a job queued or being read (its answer is then waiting for the event loop);
    // false when `timeout` passed first. `workRan` tells whether a read finished meanwhile. SimDesktop::settle.
    static bool waitAllIdle(std::chrono::milliseconds timeout, bool* workRan = nullptr);

private:
    void run();
    void deliverAnswers();
    bool waitIdle(std::chrono::milliseconds timeout);
    static bool unlink(Job*& head, Job*& tail, Job& job);

    int m_wake = -1;   // main → reader
    int m_answer = -1; // reader → main
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_afterDeliveries;
    bool m_delivering = false;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Job* m_queueHead = nullptr;
    Job* m_queueTail = nullptr;
    Job* m_doneHead = nullptr;
    Job* m_doneTail = nullptr;
    Job* m_reading = nullptr;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace platform
