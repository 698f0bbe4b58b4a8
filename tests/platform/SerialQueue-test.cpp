/*
 * Exercises a queue that runs its work one item at a time on a thread of its own: order, nested
 * sync, waiting for idle, draining on destruction, and when the thread starts and ends. Tests that
 * need work to stay unfinished block the queue with a gate and open it later. Thread lifetime is
 * observed from outside, by counting the process's threads that carry the queue's label.
 */
#include "platform/SerialQueue.h"

#include "platform/Scheduler.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QThread>

#include <QDir>
#include <QFile>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using platform::SerialQueue;
using namespace std::chrono_literals;

namespace {

// These tests use no delayed work.
class NoScheduler : public platform::Scheduler {
public:
    Token scheduleAfter(std::chrono::nanoseconds, std::function<void()>) override { return 0; }
    Token scheduleRepeating(std::chrono::nanoseconds, std::function<void()>) override { return 0; }
    void cancel(Token) override {}
};

// Holds the queue's thread until opened.
class Gate {
public:
    // The condition is tested before sleeping and after each wake-up, so a gate opened earlier
    // lets the caller straight through and a spurious wake-up does not. Nothing closes the gate
    // again.
    void wait() {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [&] { return m_open; });
    }
    // The flag changes under the mutex, so a waiter cannot miss the change between testing it and
    // going to sleep. The inner block releases the mutex before the notification, so a woken
    // thread need not wait for it.
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

struct SerialQueueTest : ::testing::Test {
    // Declared before the queue, so it is built first and destroyed last; the queue is given a
    // reference to it.
    NoScheduler scheduler;
    SerialQueue queue{QStringLiteral("com.vovudidazov.quayline.test"), scheduler};
};

TEST_F(SerialQueueTest, sync_runs_on_the_queue_after_earlier_work_and_inline_from_the_queue_itself) {
    // Needs no lock: the queue's thread alone appends, and this thread reads after sync has
    // returned. The nested sync puts 3 between 2 and 4, which shows that it ran inline.
    std::vector<int> order;
    queue.async([&] { order.push_back(1); });
    bool onQueue = false;
    QThread* queueThread = nullptr;
    queue.sync([&] {
        order.push_back(2);
        onQueue = queue.isCurrent();
        queueThread = QThread::currentThread();
        // From the queue itself: inline, or it would wait for itself forever.
        queue.sync([&] { order.push_back(3); });
        order.push_back(4);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(onQueue);
    EXPECT_NE(queueThread, QThread::currentThread());
    EXPECT_EQ(queueThread->objectName(), queue.label());
    EXPECT_FALSE(queue.isCurrent());
}

TEST_F(SerialQueueTest, wait_idle_waits_for_running_and_queued_work) {
    Gate gate;
    std::atomic<int> done = 0;
    // Holds the queue busy until the gate opens, so the 20 ms wait has to time out however fast
    // the machine is.
    queue.async([&] {
        gate.wait();
        ++done;
    });
    queue.async([&] { ++done; });
    EXPECT_FALSE(queue.waitIdle(20ms)) << "the first item is still running";
    gate.open();
    EXPECT_TRUE(queue.waitIdle(10s));
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(queue.waitIdle(0ms)) << "an idle queue answers at once";
}

TEST(SerialQueue, destruction_finishes_queued_work_first) {
    NoScheduler scheduler;
    // The counter and the gate stand outside the block because queued work uses them until the
    // queue's destructor has finished.
    std::atomic<int> done = 0;
    Gate gate;
    {
        SerialQueue queue(QStringLiteral("com.vovudidazov.quayline.draining"), scheduler);
        queue.async([&] { gate.wait(); });
        for (int i = 0; i < 1000; ++i)
            queue.async([&] { ++done; });
        // Must come before the end of the block: the destructor waits for queued work, and the
        // first item waits for the gate. Most of the 1000 items may still be queued at this point.
        gate.open();
    }
    EXPECT_EQ(done, 1000);
}

TEST(SerialQueue, wait_all_idle_tells_whether_any_queue_finished_work) {
    NoScheduler scheduler;
    SerialQueue queue(QStringLiteral("com.vovudidazov.quayline.counted"), scheduler);
    // Starts as true so that the false expected below must have been written by the call.
    bool ran = true;
    // The first call absorbs work finished earlier in the process, so its answer is not checked.
    // The second covers just the time since the first, in which no work was given.
    ASSERT_TRUE(SerialQueue::waitAllIdle(10s, &ran));
    ASSERT_TRUE(SerialQueue::waitAllIdle(10s, &ran));
    EXPECT_FALSE(ran);
    queue.async([] {});
    ASSERT_TRUE(SerialQueue::waitAllIdle(10s, &ran));
    EXPECT_TRUE(ran);
}

// The threads of this process named `name` (at most 15 characters, as the system keeps them).
int threadsNamed(const QByteArray& name) {
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // A thread may end between the listing and the open; the open then fails and the thread is
        // not counted. The system ends the name with a line break, which trimmed removes.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) ++count;
    }
    return count;
}

TEST(SerialQueue, a_queue_starts_its_thread_with_its_first_work_whichever_thread_gives_it) {
    // Threads of its own name are counted: the process's other threads (the shared pool's) come and go meanwhile.
    NoScheduler scheduler;
    constexpr int count = 8;
    std::vector<std::unique_ptr<SerialQueue>> queues;
    // At 11 characters the label fits whole into the system's thread name, so an exact comparison
    // finds it.
    for (int i = 0; i < count; ++i)
        queues.push_back(std::make_unique<SerialQueue>(QStringLiteral("qlfirstwork"), scheduler));
    EXPECT_EQ(threadsNamed("qlfirstwork"), 0) << "queues without work hold no threads";

    std::atomic<int> onOwnThread = 0;
    // Work comes from a plain std::thread that did not create the queues, so starting the queue's
    // thread must not depend on the creator. Capturing the loop's queue by reference is fine
    // because sync returns after the work has run.
    std::thread giver([&] {
        for (const auto& queue : queues)
            queue->sync([&] {
                if (queue->isCurrent() && QThread::currentThread()->objectName() == queue->label()) ++onOwnThread;
            });
    });
    giver.join();
    EXPECT_EQ(onOwnThread, count) << "each queue's work ran on a thread of its own, started for it";
}

TEST(SerialQueue, a_queue_without_work_for_a_while_lets_its_thread_go_and_starts_one_again_for_the_next) {
    NoScheduler scheduler;
    constexpr int count = 8;
    std::vector<std::unique_ptr<SerialQueue>> queues;
    for (int i = 0; i < count; ++i)
        queues.push_back(std::make_unique<SerialQueue>(QStringLiteral("qlburst"), scheduler));
    std::atomic<int> ran = 0;
    for (const auto& queue : queues)
        queue->sync([&] { ++ran; });
    EXPECT_EQ(threadsNamed("qlburst"), count);
    // Polls for up to 20 seconds, since the threads leave after an idle time and not at once.
    EXPECT_TRUE(quayline::test::waitUntil([&] { return threadsNamed("qlburst") == 0; }, 20s))
        << "idle queues still hold their threads";

    // Work after that runs in order on the queue's thread again, from any thread, and sync still waits for it.
    std::vector<int> order;
    std::mutex orderLock;
    // Each item copies i, because the loop has moved on by the time the item runs.
    std::thread giver([&] {
        for (int i = 0; i < 3; ++i)
            queues[0]->async([&, i] {
                std::lock_guard lock(orderLock);
                order.push_back(i);
            });
    });
    giver.join();
    bool onItsThread = false;
    // Queued behind the three items, so once it returns all of them have run and the order can be
    // read.
    queues[0]->sync([&] { onItsThread = queues[0]->isCurrent(); });
    EXPECT_TRUE(onItsThread);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Restarting the thread must not repeat the work done before it ended.
    EXPECT_EQ(ran, count);
    // One queue of the eight was given new work; the others stay without a thread.
    EXPECT_EQ(threadsNamed("qlburst"), 1);
}

} // namespace
