#include "platform/SystemMonitorsThread.h"

#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <set>
#include <utility>

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<std::uint64_t> finishedReads{0};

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

SystemMonitorsThread::SystemMonitorsThread() {
    m_wake = ::eventfd(0, EFD_CLOEXEC);
    m_answer = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0 || m_answer < 0) return;
    m_notifier = new QSocketNotifier(m_answer, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SystemMonitorsThread::deliverAnswers);
    m_thread = std::thread([this] { run(); });
    pthread_setname_np(m_thread.native_handle(), "system monitors");
    liveThreads().insert(this);
}

SystemMonitorsThread::~SystemMonitorsThread() {
    liveThreads().erase(this);
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        signalEventFd(m_wake);
        m_thread.join();
    }
    for (Job* list : {m_queueHead, m_doneHead})
        for (Job* job = list; job;) {
            Job* next = std::exchange(job->m_next, nullptr);
            job->m_posted = false;
            job->dropped();
            job = next;
        }
    delete m_notifier;
    if (m_wake >= 0) ::close(m_wake);
    if (m_answer >= 0) ::close(m_answer);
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
    if (job.m_posted || !m_thread.joinable()) return false;
    job.m_posted = true;
    {
        std::lock_guard lock(m_mutex);
        job.m_next = nullptr;
        (m_queueTail ? m_queueTail->m_next : m_queueHead) = &job;
        m_queueTail = &job;
    }
    signalEventFd(m_wake);
    return true;
}

void SystemMonitorsThread::cancel(Job& job) {
    if (!job.m_posted) return;
    std::unique_lock lock(m_mutex);
    if (!unlink(m_queueHead, m_queueTail, job)) {
        m_changed.wait(lock, [&] { return m_reading != &job; });
        unlink(m_doneHead, m_doneTail, job);
    }
    job.m_posted = false;
}

void SystemMonitorsThread::run() {
    for (;;) {
        takeEventFd(m_wake);
        for (;;) {
            Job* job = nullptr;
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping) return;
                job = m_queueHead;
                if (!job) break;
                m_queueHead = job->m_next;
                if (!m_queueHead) m_queueTail = nullptr;
                job->m_next = nullptr;
                m_reading = job;
            }
            job->read();
            {
                std::lock_guard lock(m_mutex);
                (m_doneTail ? m_doneTail->m_next : m_doneHead) = job;
                m_doneTail = job;
                // Signalled before the thread counts as idle, so a waiter that saw it idle finds the answer waiting.
                signalEventFd(m_answer);
                finishedReads.fetch_add(1);
                m_reading = nullptr;
            }
            m_changed.notify_all();
        }
    }
}

void SystemMonitorsThread::deliverAnswers() {
    takeEventFd(m_answer);
    // A delivery may end this thread's owner (the registry installed anew).
    const QPointer<SystemMonitorsThread> self(this);
    m_delivering = true;
    // One at a time: a delivery may cancel a job that is still waiting.
    for (;;) {
        Job* job = nullptr;
        {
            std::lock_guard lock(m_mutex);
            job = m_doneHead;
            if (!job) break;
            m_doneHead = job->m_next;
            if (!m_doneHead) m_doneTail = nullptr;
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
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return !m_queueHead && !m_reading; });
}

bool SystemMonitorsThread::waitAllIdle(std::chrono::milliseconds timeout, bool* workRan) {
    const std::uint64_t before = finishedReads.load();
    bool idle = true;
    for (SystemMonitorsThread* thread : liveThreads()) idle = thread->waitIdle(timeout) && idle;
    if (workRan) *workRan = finishedReads.load() != before;
    return idle;
}

} // namespace platform
