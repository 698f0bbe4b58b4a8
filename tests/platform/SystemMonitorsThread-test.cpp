#include "platform/SystemMonitorsThread.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QThread>

#include <condition_variable>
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
    RecordingJob(std::string name, std::string& log) : m_name(std::move(name)), m_log(log) {}

    void read() override {
        m_readOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        std::unique_lock lock(m_mutex);
        m_reading = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_held; });
        m_reading = false;
        ++reads;
    }
    void deliver() override {
        m_log += m_name + ' ';
        ++deliveries;
        if (onDeliver) onDeliver();
    }
    void dropped() override { ++drops; }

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
    bool m_readOnMain = true;
};

TEST(SystemMonitorsThread, reads_off_the_main_thread_and_delivers_in_order_once_per_post) {
    SystemMonitorsThread thread;
    std::string log;
    RecordingJob a("a", log), b("b", log);
    a.hold();
    ASSERT_TRUE(thread.post(a));
    ASSERT_TRUE(thread.post(b));
    EXPECT_FALSE(thread.post(a)) << "a job is posted once until it is delivered";
    a.waitUntilReading();
    bool ran = false;
    EXPECT_FALSE(SystemMonitorsThread::waitAllIdle(50ms, &ran)) << "a read in progress is no idle thread";
    a.release();
    ASSERT_TRUE(SystemMonitorsThread::waitAllIdle(10s, &ran));
    EXPECT_TRUE(ran);
    ASSERT_TRUE(quayline::test::waitUntil([&] { return b.deliveries == 1; }));
    EXPECT_EQ(log, "a b ");
    EXPECT_FALSE(a.readOnMain());
    // Delivered, it may go again, also from its own delivery.
    a.onDeliver = [&] {
        if (a.reads < 3) thread.post(a);
    };
    ASSERT_TRUE(thread.post(a));
    ASSERT_TRUE(quayline::test::waitUntil([&] { return a.deliveries == 3; }));
    EXPECT_EQ(a.reads, 3);
}

TEST(SystemMonitorsThread, a_cancelled_job_is_not_delivered_and_waits_for_its_read) {
    SystemMonitorsThread thread;
    std::string log;
    RecordingJob reading("reading", log), queued("queued", log), after("after", log);
    reading.hold();
    thread.post(reading);
    thread.post(queued);
    reading.waitUntilReading();
    thread.cancel(queued);
    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        reading.release();
    });
    thread.cancel(reading); // returns once the read is over
    releaser.join();
    EXPECT_EQ(reading.reads, 1);
    thread.post(after);
    ASSERT_TRUE(quayline::test::waitUntil([&] { return after.deliveries == 1; }));
    EXPECT_EQ(log, "after ") << "neither cancelled job was delivered";
    EXPECT_EQ(queued.reads, 0);
    EXPECT_TRUE(thread.post(queued)) << "a cancelled job may be posted again";
    ASSERT_TRUE(quayline::test::waitUntil([&] { return queued.deliveries == 1; }));
}

TEST(SystemMonitorsThread, ending_finishes_the_read_in_progress_and_drops_the_rest) {
    std::string log;
    RecordingJob reading("reading", log), queued("queued", log);
    std::thread releaser;
    {
        SystemMonitorsThread thread;
        reading.hold();
        thread.post(reading);
        thread.post(queued);
        reading.waitUntilReading();
        releaser = std::thread([&] {
            std::this_thread::sleep_for(50ms);
            reading.release();
        });
        // Ends while the read is held, before the event loop runs again: nothing is delivered.
    }
    releaser.join();
    EXPECT_EQ(reading.reads, 1);
    EXPECT_EQ(reading.drops, 1);
    EXPECT_EQ(queued.reads, 0);
    EXPECT_EQ(queued.drops, 1);
    EXPECT_EQ(log, "");
}

} // namespace
