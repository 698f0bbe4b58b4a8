/*
 * Checks that detached threads stay accounted for: a wait with a limit reports one still running,
 * and deleting the application object waits for it.
 */
#include "core/DetachedThread.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace quayline;

TEST(DetachedThread, is_waited_for_until_it_ends) {
    std::atomic<bool> release = false;
    startDetachedThread([&release] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // The thread spins on a reference to the local flag, so it has to end before this test
    // returns.
    EXPECT_FALSE(waitForDetachedThreads(20));
    release = true;
    EXPECT_TRUE(waitForDetachedThreads(10000));
}

// A thread still at work as the application goes would use Qt's globals while the process destroys them.
TEST(DetachedThreadDeathTest, the_applications_teardown_waits_for_one_still_running) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            startDetachedThread([] {
                // Long enough to be asleep when the application is deleted, so the order of the
                // two lines shows the wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                std::fputs("the thread ended\n", stderr);
            });
            delete QCoreApplication::instance();
            std::fputs("the application is gone\n", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "the thread ended\nthe application is gone");
}
