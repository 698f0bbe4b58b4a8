/*
 * Drives a SystemMonitorsThread with jobs whose read can be blocked, and checks where reads run,
 * the order in which answers are delivered, and what becomes of a job on cancel or when the thread
 * object ends. A job's read runs on the worker, while its delivery needs the main thread's event
 * loop, so the tests reach deliveries through waitUntil. The blocking tests share one order of
 * calls: hold the job, post it, wait until the worker is inside the read, act, then release.
 */
#include "platform/SystemMonitorsThread.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

using platform::SystemMonitorsThread;
using namespace std::chrono_literals;

namespace {

// Records where it ran; a read can be held until released.
class RecordingJob final : public SystemMonitorsThread::Job {
public:
    // The log is kept by reference, so the string must outlive the job. Jobs that share one string
    // show the order among their deliveries.
    RecordingJob(std::string name, std::string& log) : m_name(std::move(name)), m_log(log) {}

    void read() override {
        m_readOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        std::unique_lock lock(m_mutex);
        // Set under the mutex before the wait, so waitUntilReading() can't miss it. When the job
        // is not held, the wait returns without giving up the lock and the flag is false again
        // before another thread can look, so waitUntilReading() is only for held jobs.
        m_reading = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_held; });
        m_reading = false;
        // Counted after the hold, so a read still blocked shows as 0.
        ++reads;
    }
    void deliver() override {
        m_log += m_name + ' ';
        ++deliveries;
        // Runs last, when the log and the count are already up to date, so the callback may post
        // the job again.
        if (onDeliver) onDeliver();
    }
    void dropped() override { ++drops; }

    // Takes no lock, so it is called before the job is posted, while no worker can be looking at
    // the flag.
    void hold() { m_held = true; }
    void release() {
        std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    void waitUntilReading() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_reading; });
    }
    bool readOnMain() const { return m_readOnMain; }

    int reads = 0;
    int deliveries = 0;
    int drops = 0;
    std::function<void()> onDeliver;

private:
    std::string m_name;
    std::string& m_log;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_reading = false;
    // Starts as true, so a read that never ran can't pass for one that ran off the main thread.
    bool m_readOnMain = true;
};

TEST(SystemMonitorsThread, reads_off_the_main_thread_and_delivers_in_order_once_per_post) {
    SystemMonitorsThread thread;
    std::string log;
    RecordingJob a("a", log), b("b", log);
    // With a held, b has to wait behind it, which gives the order of the log a meaning.
    a.hold();
    ASSERT_TRUE(thread.post(a));
    ASSERT_TRUE(thread.post(b));
    EXPECT_FALSE(thread.post(a)) << "a job is posted once until it is delivered";
    a.waitUntilReading();
    // Starts as true, so the false expected below must have been written by waitAllIdle.
    bool ran = true;
    EXPECT_FALSE(SystemMonitorsThread::waitAllIdle(50ms, &ran)) << "a read in progress is no idle thread";
    EXPECT_FALSE(ran) << "nothing finished while the first read was held";
    a.release();
    ASSERT_TRUE(SystemMonitorsThread::waitAllIdle(10s));
    // Idle means that the reads are over; the deliveries still need the event loop. Waiting for b
    // is enough, as a comes before it.
    ASSERT_TRUE(quayline::test::waitUntil([&] { return b.deliveries == 1; }));
    EXPECT_EQ(log, "a b ");
    EXPECT_FALSE(a.readOnMain());
    // Delivered, it may go again, also from its own delivery.
    a.onDeliver = [&] {
        // One read is already counted here. The post below makes it 2, the delivery posts again
        // because 2 < 3, and the third delivery stops the chain.
        if (a.reads < 3) thread.post(a);
    };
    ASSERT_TRUE(thread.post(a));
    ASSERT_TRUE(quayline::test::waitUntil([&] { return a.deliveries == 3; }));
    EXPECT_EQ(a.reads, 3);
}

// Releases a held read if the main thread is still waiting after a long while, so a wait that should not happen
// fails the test instead of hanging it.
class Watchdog {
public:
    explicit Watchdog(RecordingJob& job) : m_thread([this, &job] {
        std::unique_lock lock(m_mutex);
        // Gives false only when 20 seconds pass without the destructor setting the flag.
        if (!m_changed.wait_for(lock, 20s, [&] { return m_disarmed; })) {
            fired = true;
            job.release();
        }
    }) {}
    ~Watchdog() {
        {
            // Set under the mutex, so the change can't fall between the thread's check of the flag
            // and its sleep. The join then ends the thread before the members it uses are
            // destroyed.
            std::lock_guard lock(m_mutex);
            m_disarmed = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    std::atomic<bool> fired{false};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_disarmed = false;
    // Declared last, so the mutex, the condition and the flag exist before the thread starts to
    // use them.
    std::thread m_thread;
};

TEST(SystemMonitorsThread, cancel_returns_while_the_read_hangs_and_its_answer_is_dropped) {
    SystemMonitorsThread thread;
    std::string log;
    RecordingJob reading("reading", log), queued("queued", log), after("after", log);
    reading.hold();
    thread.post(reading);
    thread.post(queued);
    reading.waitUntilReading();
    thread.cancel(queued);
    {
        Watchdog watchdog(reading);
        thread.cancel(reading);
        // Checked while the watchdog is still armed. Had cancel waited for the held read, it could
        // have come back only after the watchdog released it.
        EXPECT_FALSE(watchdog.fired) << "cancel waited for the read in progress";
    }
    reading.release();
    // Read behind the cancelled job on the same thread, so once it is delivered, an answer of the
    // earlier read would already be in the log.
    thread.post(after);
    ASSERT_TRUE(quayline::test::waitUntil([&] { return after.deliveries == 1; }));
    EXPECT_EQ(reading.reads, 1);
    EXPECT_EQ(log, "after ") << "neither cancelled job was delivered";
    EXPECT_EQ(queued.reads, 0);
    EXPECT_TRUE(thread.post(queued)) << "a cancelled job may be posted again";
    EXPECT_TRUE(thread.post(reading));
    ASSERT_TRUE(quayline::test::waitUntil([&] { return queued.deliveries == 1 && reading.deliveries == 1; }));
}

TEST(SystemMonitorsThread, ending_leaves_a_hanging_read_behind_and_drops_the_rest) {
    // Kept for the process's life: the left thread may still be inside the read when the test ends.
    static auto* log = new std::string;
    static auto* readingJob = new RecordingJob("reading", *log);
    RecordingJob& reading = *readingJob;
    RecordingJob queued("queued", *log);
    auto kept = std::make_shared<int>(1);
    // Watches the object without owning it, so expired() tells whether the last owner has let go.
    std::weak_ptr<int> keptWatch = kept;
    {
        auto thread = std::make_unique<SystemMonitorsThread>();
        reading.hold();
        thread->post(reading);
        thread->post(queued);
        thread->keepForRead(std::move(kept));
        reading.waitUntilReading();
        Watchdog watchdog(reading);
        thread.reset();
        EXPECT_FALSE(watchdog.fired) << "the destructor waited for the hanging read";
    }
    EXPECT_FALSE(keptWatch.expired()) << "what the read may touch is kept";
    EXPECT_EQ(queued.reads, 0);
    // A job whose read never began is told through dropped(), while the one inside its read gets
    // no call.
    EXPECT_EQ(queued.drops, 1);
    reading.release();
    // The read ends by itself and its job is left alone.
    ASSERT_TRUE(quayline::test::waitUntil([&] { return reading.reads == 1; }));
    EXPECT_EQ(reading.drops, 0);
    EXPECT_EQ(*log, "");
}

TEST(SystemMonitorsThread, ending_an_idle_thread_drops_the_undelivered_answers) {
    std::string log;
    RecordingJob answered("answered", log);
    {
        SystemMonitorsThread thread;
        thread.post(answered);
        // The read is over but its answer still waits for the event loop, so the destructor has to
        // drop it: one read, one drop, an empty log.
        ASSERT_TRUE(SystemMonitorsThread::waitAllIdle(10s));
        // Ends before the event loop delivers.
    }
    EXPECT_EQ(answered.reads, 1);
    EXPECT_EQ(answered.drops, 1);
    EXPECT_EQ(log, "");
}

} // namespace
