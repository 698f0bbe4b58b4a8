#include "platform/SystemMonitorsThread.h"

#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <set>
#include <mutex>
#include <condition_variable>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<std::uint64_t> finishedReads{0};
bool startsRefused = false;

// The live threads, for settling tests; touched on the main thread only.
std::set<SystemMonitorsThread*>& liveThreads() {
    static auto* threads = new std::set<SystemMonitorsThread*>;
    return *threads;
}

void signalEventFd(int fd) {
    const std::uint64_t one = 1;
    while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// Blocks on a blocking eventfd; on a non-blocking one only resets it.
void takeEventFd(int fd) {
    std::uint64_t count = 0;
    while (::read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

} // namespace

struct SystemMonitorsThread::Shared {
    ~Shared() {
        if (wake >= 0) ::close(wake);
        if (answer >= 0) ::close(answer);
    }
    int wake = -1;   // main → reader
    int answer = -1; // reader → main
    std::mutex mutex;
    std::condition_variable changed;
    Job* queueHead = nullptr;
    Job* queueTail = nullptr;
    Job* doneHead = nullptr;
    Job* doneTail = nullptr;
    Job* reading = nullptr;
    Job* abandoned = nullptr; // the job being read was cancelled: its answer is dropped
    bool stopping = false;
    bool ended = false;
};

namespace {

// What threads left behind with a read in progress may still touch; main thread.
std::vector<std::shared_ptr<void>>& keptForStalledReads() {
    static auto* kept = new std::vector<std::shared_ptr<void>>;
    return *kept;
}

} // namespace

SystemMonitorsThread::SystemMonitorsThread()
    : m_shared(std::make_shared<Shared>()) {
    Shared& s = *m_shared;
    s.wake = ::eventfd(0, EFD_CLOEXEC);
    s.answer = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s.wake < 0 || s.answer < 0 || startsRefused) return;
    m_notifier = new QSocketNotifier(s.answer, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SystemMonitorsThread::deliverAnswers);
    std::thread thread([shared = m_shared] { run(*shared); });
    pthread_setname_np(thread.native_handle(), "system monitors");
    // Never joined: the thread says when it ends, and the destructor waits for that only so long.
    thread.detach();
    m_running = true;
    liveThreads().insert(this);
}

SystemMonitorsThread::~SystemMonitorsThread() {
    liveThreads().erase(this);
    Shared& s = *m_shared;
    bool leftBehind = false;
    if (m_running) {
        std::unique_lock lock(s.mutex);
        s.stopping = true;
        signalEventFd(s.wake);
        leftBehind = !s.changed.wait_for(lock, endingWait, [&] { return s.ended; });
        if (leftBehind) {
            // The read goes on with nobody to answer: its job is neither delivered nor dropped.
            s.abandoned = s.reading;
        }
    }
    Job* lists[] = {nullptr, nullptr};
    {
        std::lock_guard lock(s.mutex);
        lists[0] = std::exchange(s.queueHead, nullptr);
        lists[1] = std::exchange(s.doneHead, nullptr);
        s.queueTail = s.doneTail = nullptr;
    }
    for (Job* list : lists)
        for (Job* job = list; job;) {
            Job* next = std::exchange(job->m_next, nullptr);
            job->m_posted = false;
            job->dropped();
            job = next;
        }
    delete m_notifier;
    if (leftBehind && m_keptForRead) keptForStalledReads().push_back(std::move(m_keptForRead));
}

void SystemMonitorsThread::refuseStartsForTests(bool refuse) {
    startsRefused = refuse;
}

bool SystemMonitorsThread::unlink(Job*& head, Job*& tail, Job& job) {
    Job* previous = nullptr;
    for (Job* at = head; at; previous = at, at = at->m_next) {
        if (at != &job) continue;
        (previous ? previous->m_next : head) = at->m_next;
        if (tail == at) tail = previous;
        at->m_next = nullptr;
        return true;
    }
    return false;
}

bool SystemMonitorsThread::post(Job& job) {
    if (job.m_posted || !m_running) return false;
    job.m_posted = true;
    Shared& s = *m_shared;
    {
        std::lock_guard lock(s.mutex);
        job.m_next = nullptr;
        (s.queueTail ? s.queueTail->m_next : s.queueHead) = &job;
        s.queueTail = &job;
    }
    signalEventFd(s.wake);
    return true;
}

void SystemMonitorsThread::cancel(Job& job) {
    if (!job.m_posted) return;
    Shared& s = *m_shared;
    std::lock_guard lock(s.mutex);
    if (!unlink(s.queueHead, s.queueTail, job)) {
        if (s.reading == &job) s.abandoned = &job;
        else unlink(s.doneHead, s.doneTail, job);
    }
    job.m_posted = false;
}

void SystemMonitorsThread::run(Shared& s) {
    for (;;) {
        takeEventFd(s.wake);
        for (;;) {
            Job* job = nullptr;
            {
                std::lock_guard lock(s.mutex);
                if (s.stopping) {
                    s.ended = true;
                    s.changed.notify_all();
                    return;
                }
                job = s.queueHead;
                if (!job) break;
                s.queueHead = job->m_next;
                if (!s.queueHead) s.queueTail = nullptr;
                job->m_next = nullptr;
                s.reading = job;
                s.abandoned = nullptr;
            }
            job->read();
            {
                std::lock_guard lock(s.mutex);
                // A cancelled job is not touched again: its owner may be gone.
                if (s.abandoned != job) {
                    (s.doneTail ? s.doneTail->m_next : s.doneHead) = job;
                    s.doneTail = job;
                    // Signalled before the thread counts as idle, so a waiter that saw it idle finds the answer
                    // waiting.
                    signalEventFd(s.answer);
                }
                s.abandoned = nullptr;
                finishedReads.fetch_add(1);
                s.reading = nullptr;
            }
            s.changed.notify_all();
        }
    }
}

void SystemMonitorsThread::deliverAnswers() {
    Shared& s = *m_shared;
    takeEventFd(s.answer);
    // A delivery may end this thread's owner (the registry installed anew).
    const QPointer<SystemMonitorsThread> self(this);
    m_delivering = true;
    // One at a time: a delivery may cancel a job that is still waiting.
    for (;;) {
        Job* job = nullptr;
        {
            std::lock_guard lock(s.mutex);
            job = s.doneHead;
            if (!job) break;
            s.doneHead = job->m_next;
            if (!s.doneHead) s.doneTail = nullptr;
            job->m_next = nullptr;
        }
        job->m_posted = false;
        job->deliver();
        if (!self) return;
    }
    m_delivering = false;
    if (m_afterDeliveries) m_afterDeliveries();
}

bool SystemMonitorsThread::waitIdle(std::chrono::milliseconds timeout) {
    Shared& s = *m_shared;
    std::unique_lock lock(s.mutex);
    return s.changed.wait_for(lock, timeout, [&] { return !s.queueHead && !s.reading; });
}

bool SystemMonitorsThread::waitAllIdle(std::chrono::milliseconds timeout, bool* workRan) {
    const std::uint64_t before = finishedReads.load();
    bool idle = true;
    for (SystemMonitorsThread* thread : liveThreads()) idle = thread->waitIdle(timeout) && idle;
    if (workRan) *workRan = finishedReads.load() != before;
    return idle;
}

} // namespace platform
