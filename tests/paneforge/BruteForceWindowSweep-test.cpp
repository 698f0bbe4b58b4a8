/*
 * Checks the search for windows that an app leaves out of its own accessibility list. A sweep
 * reports which wanted window numbers it did not find and, if its time budget ran out, where to
 * resume. recordSweep stores this for each process, and the stored data decides when the next
 * sweep is due and which numbers are no longer looked for. The simulated desktop hides windows,
 * slows down answers and moves the clock.
 */
#include "paneforge/BruteForceWindowSweep.h"

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"

#include <gtest/gtest.h>

namespace paneforge {
namespace {

using namespace std::chrono_literals;

constexpr pid_t appPid = 7100;

class BruteForceWindowSweepTest : public ::testing::Test {
protected:
    BruteForceWindowSweepTest() {
        desktop.addApp({.pid = appPid, .bundleIdentifier = QStringLiteral("com.example.app")});
        listed = desktop.addWindow({.ownerPid = appPid, .title = QStringLiteral("Main"), .frame = {0, 0, 400, 300}});
        desktop.settle();
    }
    // Makes a window that exists and has a number but is missing from the app's accessibility
    // list, so only a sweep can find it.
    platform::WindowId addUnlisted(const char* title) {
        const auto id =
            desktop.addWindow({.ownerPid = appPid, .title = QString::fromLatin1(title), .frame = {0, 0, 400, 300}});
        desktop.accessibility().setWindowListed(id, false);
        desktop.settle();
        return id;
    }
    static QSet<uint32_t> numbers(const QList<AXUIElement>& elements) {
        QSet<uint32_t> ids;
        for (const AXUIElement& element : elements)
            ids.insert(element.windowID().value_or(0));
        return ids;
    }

    platform::sim::SimDesktop desktop;
    platform::WindowId listed = 0;
    // Declared after the desktop because it is built from the desktop's platform and must be
    // destroyed before it.
    BruteForceWindowSweep sweep{desktop.platform()};
};

TEST_F(BruteForceWindowSweepTest, finds_an_unlisted_window_and_sweeps_again_only_after_a_minute) {
    const auto palette = addUnlisted("Palette");
    EXPECT_EQ(numbers(sweep.windowElementsIncludingSweep(appPid, {listed, palette})),
              (QSet<uint32_t>{listed, palette}));

    const auto inspector = addUnlisted("Inspector");
    // The first call has just swept, so this one relies on the app's list alone and misses the new
    // window. After 61 s a sweep is due again and finds it.
    EXPECT_EQ(numbers(sweep.windowElementsIncludingSweep(appPid, {listed, inspector})), QSet<uint32_t>{listed});
    desktop.advance(61s);
    EXPECT_EQ(numbers(sweep.windowElementsIncludingSweep(appPid, {listed, inspector})),
              (QSet<uint32_t>{listed, inspector}));
}

TEST_F(BruteForceWindowSweepTest, numbers_a_complete_sweep_missed_are_remembered_as_unreachable) {
    const uint32_t ghost = 424242;
    const auto result = sweep.sweepWindowElements(appPid, {ghost}, 0x10000); // a stale resume point restarts at 0
    EXPECT_EQ(result.missing, QSet<uint32_t>{ghost});
    EXPECT_FALSE(result.resumeIdentifier.has_value());
    sweep.recordSweep(appPid, result.resumeIdentifier, result.missing);
    EXPECT_EQ(sweep.unreachableWindowIDs(appPid), QSet<uint32_t>{ghost});
    EXPECT_TRUE(sweep.removeKnownUnreachable(appPid, {ghost}).isEmpty());

    QSet<uint32_t> many;
    for (uint32_t n = 1; n <= 200; ++n)
        many.insert(n);
    sweep.recordSweep(appPid + 1, std::nullopt, many);
    // Of the 200 numbers only the 128 highest are kept, 73 to 200, so 72 is the first one dropped.
    const QSet<uint32_t> kept = sweep.unreachableWindowIDs(appPid + 1);
    EXPECT_EQ(kept.size(), 128);
    EXPECT_TRUE(kept.contains(200) && kept.contains(73) && !kept.contains(72));
}

TEST_F(BruteForceWindowSweepTest, a_sweep_of_a_slow_app_pauses_on_its_budget_and_resumes_there) {
    const auto palette = addUnlisted("Palette");
    // Each answer takes 600 ms, and the wanted number belongs to no window, so the sweep cannot
    // finish early by finding it.
    desktop.accessibility().setResponseDelay(appPid, 600ms);
    const auto paused = sweep.sweepWindowElements(appPid, {palette + 1000}, 0);
    ASSERT_TRUE(paused.resumeIdentifier.has_value());
    EXPECT_EQ(*paused.resumeIdentifier, 255u);
    sweep.recordSweep(appPid, paused.resumeIdentifier, paused.missing);
    EXPECT_EQ(sweep.sweepResumeToken(appPid), 255u);
    // An unfinished sweep does not make the next one due at once; the resume point waits in the
    // table.
    EXPECT_FALSE(sweep.isSweepDue(appPid));
}

TEST_F(BruteForceWindowSweepTest, the_tables_are_pruned_of_dead_processes_past_512_entries) {
    // Recording pid 900 finds 512 entries, which is within the limit, and makes 513. Recording pid
    // 901 finds 513, so the dead processes are removed first and 901 remains alone.
    for (int32_t pid = 1; pid <= 512; ++pid)
        sweep.recordSweep(pid, std::nullopt, {});
    sweep.recordSweep(900, std::nullopt, {});
    EXPECT_EQ(sweep.recordedProcessCount(), 513); // 512 entries: nothing pruned
    sweep.recordSweep(901, std::nullopt, {});
    EXPECT_EQ(sweep.recordedProcessCount(), 1); // none of them lives
}

} // namespace
} // namespace paneforge
