#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>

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
        // Instead of deliver(), on the main thread when the thread ends first (the job may delete itself). A job still
        // being read when the thread is left behind gets neither.
        virtual void dropped() {}

    private:
        friend class SystemMonitorsThread;
        Job* m_next = nullptr;
        bool m_posted = false; // from post() until delivered or cancelled
    };

    SystemMonitorsThread();
    // Gives a read in progress a moment to finish, then leaves the thread to end by itself (a read can hang on a
    // stalled mount); what is still queued or undelivered is dropped.
    ~SystemMonitorsThread() override;
    SystemMonitorsThread(const SystemMonitorsThread&) = delete;
    SystemMonitorsThread& operator=(const SystemMonitorsThread&) = delete;

    // False, and nothing happens, when the job is already posted and not yet delivered or the thread has no
    // eventfds.
    bool post(Job& job);
    // The job is not delivered; a read already running goes on without being waited for and its answer is dropped,
    // so what that read touches must outlive it (see keepForRead).
    void cancel(Job& job);
    // Held for good when the destructor leaves the thread behind with a read in progress: what that read may touch.
    void keepForRead(std::shared_ptr<void> what) { m_keptForRead = std::move(what); }
    bool isDelivering() const { return m_delivering; }
    // Runs after each round of deliveries, outside every job's delivery.
    void setAfterDeliveries(std::function<void()> work) { m_afterDeliveries = std::move(work); }

    // Waits until no live thread has a job queued or being read (its answer is then waiting for the event loop);
    // false when `timeout` passed first. `workRan` tells whether a read finished meanwhile. SimDesktop::settle.
    static bool waitAllIdle(std::chrono::milliseconds timeout, bool* workRan = nullptr);

    // Tests: threads made from now on start as if their eventfds had failed (they take no work).
    static void refuseStartsForTests(bool refuse);

    // How long the destructor waits for a read in progress.
    static constexpr std::chrono::milliseconds endingWait{100};

private:
    struct Shared;
    static void run(Shared& shared);
    void deliverAnswers();
    bool waitIdle(std::chrono::milliseconds timeout);
    static bool unlink(Job*& head, Job*& tail, Job& job);

    // Shared with the reading thread, which may outlive this object.
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_afterDeliveries;
    bool m_delivering = false;
    std::shared_ptr<void> m_keptForRead;
};

} // namespace platform
