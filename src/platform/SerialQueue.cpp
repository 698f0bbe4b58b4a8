#include "platform/SerialQueue.h"

#include "platform/Scheduler.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

namespace platform {

namespace {
// Items finished by all queues; counted before a queue reports idle, so a waiter that saw it idle sees the count.
std::atomic<std::uint64_t> finishedItems{0};
} // namespace

// A queue's thread, started again when work comes after it ended for lack of any.
class QueueThread : public QThread {
public:
    explicit QueueThread(SerialQueue::State& state)
        : m_state(state) {}

protected:
    void run() override;

private:
    SerialQueue::State& m_state;
};

struct SerialQueue::State {
    QString label;
    Scheduler* scheduler = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> work;
    bool busy = false;
    bool stopping = false;
    bool started = false;
    std::unique_ptr<QThread> thread;

    // The thread starts with the first work, and ends once it has had none for a while: many queues wait for
    // something that never comes in a session, or comes at start and seldom after (one per running app), and each
    // thread costs its stack and memory arena. Started under the lock, so that a queue ending meanwhile waits for
    // the thread it started.
    static constexpr std::chrono::seconds idleThreadLife{2};

    void push(std::function<void()> item) {
        {
            std::lock_guard lock(mutex);
            work.push_back(std::move(item));
            if (!stopping && !std::exchange(started, true)) {
                // A thread that gave up for lack of work has left the loop under this lock; it only ends now.
                thread->wait();
                thread->start();
            }
        }
        wake.notify_one();
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (!wake.wait_for(lock, idleThreadLife, [&] { return stopping || !work.empty(); })) {
                started = false; // the next work starts the thread again
                return;
            }
            if (work.empty()) return; // stopping and drained
            auto item = std::move(work.front());
            work.pop_front();
            busy = true;
            lock.unlock();
            item();
            item = nullptr; // its captures go before the queue counts as idle
            finishedItems.fetch_add(1);
            lock.lock();
            busy = false;
            if (work.empty()) idle.notify_all();
        }
    }

    bool waitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex);
        return idle.wait_for(lock, timeout, [&] { return work.empty() && !busy; });
    }
};

void QueueThread::run() {
    m_state.run();
}

namespace {
std::mutex registryMutex;
std::set<std::shared_ptr<SerialQueue::State>>& registry();
} // namespace

SerialQueue::SerialQueue(QString label, Scheduler& scheduler) : m_state(std::make_shared<State>()) {
    m_state->label = std::move(label);
    m_state->scheduler = &scheduler;
    State* state = m_state.get();
    m_state->thread = std::make_unique<QueueThread>(*state);
    m_state->thread->setObjectName(m_state->label);
    std::lock_guard lock(registryMutex);
    registry().insert(m_state);
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(registryMutex);
        registry().erase(m_state);
    }
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    m_state->thread->wait();
}

const QString& SerialQueue::label() const { return m_state->label; }

void SerialQueue::async(std::function<void()> work) { m_state->push(std::move(work)); }

void SerialQueue::asyncAfter(std::chrono::nanoseconds delay, std::function<void()> work) {
    std::weak_ptr<State> weak = m_state;
    m_state->scheduler->scheduleAfter(delay, [weak, work = std::move(work)]() mutable {
        if (auto state = weak.lock()) state->push(std::move(work));
    });
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (isCurrent()) {
        work();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    m_state->push([&] {
        work();
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

bool SerialQueue::waitIdle(std::chrono::milliseconds timeout) { return m_state->waitIdle(timeout); }

bool SerialQueue::isCurrent() const { return QThread::currentThread() == m_state->thread.get(); }

bool SerialQueue::waitAllIdle(std::chrono::milliseconds timeout, bool* workRan, QString* busyLabel) {
    const std::uint64_t finishedBefore = finishedItems.load();
    std::vector<std::shared_ptr<State>> queues;
    {
        std::lock_guard lock(registryMutex);
        queues.assign(registry().begin(), registry().end());
    }
    bool allIdle = true;
    for (const auto& queue : queues) {
        if (queue->waitIdle(timeout)) continue;
        if (allIdle && busyLabel) *busyLabel = queue->label;
        allIdle = false;
    }
    if (workRan) *workRan = finishedItems.load() != finishedBefore;
    return allIdle;
}

namespace {
// Never destroyed: a queue that outlives main() (held by a static) still leaves it, and its thread is
// never joined from exit().
std::set<std::shared_ptr<SerialQueue::State>>& registry() {
    static auto* queues = new std::set<std::shared_ptr<SerialQueue::State>>;
    return *queues;
}
} // namespace

} // namespace platform
