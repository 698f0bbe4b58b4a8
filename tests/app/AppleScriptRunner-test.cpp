/*
 * Checks how an AppleScript run turns exit status, output and error text into an
 * AppleScriptResult, and what happens at its time-out. Each test registers an Answer with
 * SimScriptRunner under a source text, starts that source, then waits on the future or polls
 * waitingRuns(). Runs block on a thread pool of their own, so leftovers have to be ended before
 * the fixture goes. The last tests cover a platform without a script host and the splitting of
 * output into records.
 */
#include "app/AppleScriptRunner.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPlatform.h"
#include "platform/sim/SimScriptRunner.h"
#include "platform/x11/X11ScriptRunner.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThreadPool>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using Answer = platform::sim::SimScriptRunner::Answer;

Answer exited(int status, QByteArray standardOutput, QByteArray standardError = {}) {
    Answer answer;
    answer.exitStatus = status;
    answer.standardOutput = std::move(standardOutput);
    answer.standardError = std::move(standardError);
    return answer;
}

// Runs until it is ended, then reports `standardError`.
Answer endless(QByteArray standardError, bool ignoresTermination = false) {
    // The status given here is 0, yet the time-out tests expect a failure that carries the error
    // text, trimmed: "interrupted\n" becomes "interrupted".
    Answer answer = exited(0, {}, std::move(standardError));
    answer.runsUntilEnded = true;
    answer.ignoresTermination = ignoresTermination;
    return answer;
}

Answer unstartable(const QString& reason) {
    Answer answer;
    answer.startError = reason;
    return answer;
}

class AppleScriptRunnerTest : public ::testing::Test {
protected:
    // A run waits for its script, which may end only at its time-out: settling must not wait for the runs.
    AppleScriptRunnerTest() { m_desktop.setSettlesThreadPool(false); }
    ~AppleScriptRunnerTest() override {
        // Has to come before waitForDone(), which has no limit here: a detached run that never
        // ends would hold its thread, and the wait, for good.
        scripts().finishRunningScripts();
        appleScriptPool().waitForDone();
    }

    platform::sim::SimScriptRunner& scripts() {
        // The cast is unchecked and holds for the desktop's own platform only, not for one built
        // with another script runner.
        return static_cast<platform::sim::SimScriptRunner&>(m_desktop.platform().scriptRunner());
    }
    platform::Platform& platform() { return m_desktop.platform(); }

    // Starts the run and waits until it blocks on the script, its time-out set.
    QFuture<AppleScriptResult> startWaitingRun(const QString& source, std::chrono::milliseconds timeout) {
        // Counted before the start, so that runs already waiting do not satisfy the check: with
        // two waiting, it takes a third. No earlier run may end meanwhile, as that would lower the
        // count again.
        const int waiting = scripts().waitingRuns();
        QFuture<AppleScriptResult> run = runAppleScriptAsync(platform(), source, timeout);
        EXPECT_TRUE(test::waitUntil([&] { return scripts().waitingRuns() > waiting; }));
        return run;
    }

    platform::sim::SimDesktop m_desktop;
};

struct OutcomeCase {
    // Becomes the test's name suffix, so it has to be unique in the suite and free of spaces and
    // punctuation.
    const char* name;
    Answer answer;
    AppleScriptResult expected;
};

// WithParamInterface rather than TestWithParam: the latter would bring in ::testing::Test a second
// time beside the fixture's.
class AppleScriptOutcome : public AppleScriptRunnerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AppleScriptOutcome, maps_the_scripts_ending_to_a_result) {
    scripts().setAnswer("script", GetParam().answer);
    EXPECT_EQ(runAppleScriptAsync(platform(), "script", 20s).result(), GetParam().expected);
    // One start for each run, and an attempt that fails to start counts too, as the CannotStart
    // case shows.
    EXPECT_EQ(scripts().startedSources(), QStringList{"script"});
}

// With status 0 the output counts, less one final line feed and otherwise untouched. With another
// status the output is ignored: -1743 or -10004 in the error text means not authorized, and other
// text is trimmed into the failure, so "partial" is lost and "  script error -2741\n" gives
// "script error -2741".
INSTANTIATE_TEST_SUITE_P(
    Endings, AppleScriptOutcome,
    ::testing::Values(
        OutcomeCase{"OneOfTwoLineFeedsRemoved", exited(0, "a\n\n"), AppleScriptResult::output("a\n")},
        OutcomeCase{"NoFinalLineFeed", exited(0, " a b"), AppleScriptResult::output(" a b")},
        OutcomeCase{"InvalidUtf8Replaced", exited(0, "caf\xff\n"),
                    AppleScriptResult::output(QStringLiteral("caf\uFFFD"))},
        OutcomeCase{"AutomationRefused", exited(1, {}, "execution error: Not authorized (-1743)\n"),
                    AppleScriptResult::notAuthorized()},
        OutcomeCase{"PrivilegeViolation", exited(1, {}, "error -10004 here"), AppleScriptResult::notAuthorized()},
        OutcomeCase{"OtherError", exited(1, "partial", "  script error -2741\n"),
                    AppleScriptResult::failed("script error -2741")},
        OutcomeCase{"SilentFailure", exited(2, {}), AppleScriptResult::failed("")},
        OutcomeCase{"CannotStart", unstartable("no such program"), AppleScriptResult::failed("no such program")}),
    [](const auto& info) { return std::string(info.param.name); });

// The time-outs are real time, kept off the main thread: the test's main thread waits for each result meanwhile.
TEST_F(AppleScriptRunnerTest, a_script_that_never_ends_is_ended_at_its_time_out_and_fails) {
    scripts().setAnswer("loop", endless("interrupted\n"));
    QElapsedTimer elapsed;
    elapsed.start();
    QFuture<AppleScriptResult> run = startWaitingRun("loop", 300ms);
    EXPECT_EQ(run.result(), AppleScriptResult::failed("interrupted"));
    // Only a lower bound: a loaded machine may take longer, but an earlier end would mean the
    // time-out was not kept.
    EXPECT_GE(elapsed.elapsed(), 300);
    EXPECT_EQ(scripts().terminationRequests(), 1);
    EXPECT_EQ(scripts().kills(), 0);
}

TEST_F(AppleScriptRunnerTest, a_script_refused_at_its_time_out_is_not_authorized) {
    // The error text is still examined after a time-out, so -1743 wins over a plain failure.
    scripts().setAnswer("wait", endless("Not authorized to send Apple events (-1743)"));
    QFuture<AppleScriptResult> run = startWaitingRun("wait", 100ms);
    EXPECT_EQ(run.result(), AppleScriptResult::notAuthorized());
}

TEST_F(AppleScriptRunnerTest, a_script_that_ignores_the_request_to_end_is_killed_after_a_grace_period) {
    scripts().setAnswer("stubborn", endless({}, true));
    QElapsedTimer elapsed;
    elapsed.start();
    QFuture<AppleScriptResult> run = startWaitingRun("stubborn", 100ms);
    EXPECT_EQ(run.result().kind, AppleScriptResult::Kind::failed);
    // The request to end comes after 100 ms and the kill 2000 ms later, so the result cannot
    // arrive before 2100 ms.
    EXPECT_GE(elapsed.elapsed(), 100 + 2000) << "the grace period";
    EXPECT_EQ(scripts().terminationRequests(), 1);
    EXPECT_EQ(scripts().kills(), 1);
}

TEST_F(AppleScriptRunnerTest, a_time_out_after_the_run_ended_does_nothing) {
    scripts().setAnswer("quick", exited(0, "done\n"));
    EXPECT_EQ(runAppleScriptAsync(platform(), "quick", 50ms).result(), AppleScriptResult::output("done"));
    // The run let go of its time-out as it ended: none can come later.
    EXPECT_EQ(scripts().terminationRequests(), 0);
    EXPECT_EQ(scripts().kills(), 0);
}

TEST_F(AppleScriptRunnerTest, a_detached_run_has_no_time_out) {
    scripts().setAnswer("background", endless({}));
    runAppleScriptDetached(platform(), "background");
    // A detached run hands back no future, so its progress is followed through the count of
    // waiting runs.
    ASSERT_TRUE(test::waitUntil([&] { return scripts().waitingRuns() == 1; }));

    m_desktop.advance(1h);
    EXPECT_EQ(scripts().terminationRequests(), 0);
    EXPECT_EQ(scripts().waitingRuns(), 1);

    scripts().finishRunningScripts();
    EXPECT_TRUE(test::waitUntil([&] { return scripts().waitingRuns() == 0; }));
}

// Scripts that never end, more of them than Qt's pool has threads (the program caps it): the pool stays free for
// Qt's own painting, and each run ends at its time-out while the main thread waits for it.
TEST_F(AppleScriptRunnerTest,
       runs_that_never_end_leave_qts_pool_free_and_end_at_their_time_out_while_the_main_thread_waits) {
    QThreadPool& shared = *QThreadPool::globalInstance();
    // The global pool belongs to the whole process: its limit is kept here and put back at the end
    // for later tests.
    const int sharedThreads = shared.maxThreadCount();
    // Two threads against three runs: scripts run on this pool would take both, and the task below
    // would have to queue.
    shared.setMaxThreadCount(2);
    scripts().setAnswer("loop", endless("interrupted\n"));
    QElapsedTimer elapsed;
    elapsed.start();
    QList<QFuture<AppleScriptResult>> runs;
    for (int i = 0; i < 3; ++i)
        runs.append(startWaitingRun("loop", 1500ms));

    QSemaphore painted;
    shared.start([&painted] { painted.release(); });
    // The limit of 1000 ms lies under the runs' 1500 ms, so that a thread freed by the first
    // time-out does not pass for a free pool.
    EXPECT_TRUE(painted.tryAcquire(1, 1000)) << "a task of Qt's pool waited for the scripts";
    for (QFuture<AppleScriptResult>& run : runs)
        EXPECT_EQ(run.result(), AppleScriptResult::failed("interrupted"));
    EXPECT_GE(elapsed.elapsed(), 1500);
    EXPECT_EQ(scripts().terminationRequests(), 3);
    shared.setMaxThreadCount(sharedThreads);
}

TEST_F(AppleScriptRunnerTest, without_a_script_host_every_run_fails_with_the_reason) {
    auto facilities = platform::sim::createFacilities(m_desktop.fileLocations());
    // Only the script runner is swapped, and before the facilities are moved into the platform;
    // the rest stays simulated.
    facilities.scriptRunner = std::make_unique<platform::x11::X11ScriptRunner>();
    platform::Platform withoutHost(platform::Backend::x11, m_desktop.fileLocations(), std::move(facilities));

    const AppleScriptResult result =
        runAppleScriptAsync(withoutHost, "tell application \"Files\" to quit", 20s).result();
    EXPECT_EQ(result.kind, AppleScriptResult::Kind::failed);
    // The wording of the reason is left open; it just may not be empty.
    EXPECT_FALSE(result.text.isEmpty());
}

struct RecordsCase {
    const char* name;
    QString output;
    QList<QStringList> records;
};

// The parser needs nothing but its string, so these cases do without the desktop fixture.
class AppleScriptRecords : public ::testing::TestWithParam<RecordsCase> {};

TEST_P(AppleScriptRecords, split_at_record_and_unit_separators) {
    EXPECT_EQ(parseAppleScriptRecords(GetParam().output), GetParam().records);
}

// \x1e ends a record and \x1f parts its fields. Leading, doubled and final \x1e make empty
// records, which are dropped, while "a\x1f" keeps its empty second field. The literals are split
// because a hex escape takes in every hex digit after it: "\x1ea" would be one character.
INSTANTIATE_TEST_SUITE_P(Outputs, AppleScriptRecords,
                         ::testing::Values(RecordsCase{"EmptyRecordsDropped",
                                                       QStringLiteral("\x1e"
                                                                      "a\x1f"
                                                                      "b\x1e\x1e"
                                                                      "c\x1e"),
                                                       {{"a", "b"}, {"c"}}},
                                           RecordsCase{"EmptyFieldsKept", QStringLiteral("a\x1f"), {{"a", ""}}},
                                           RecordsCase{"Nothing", QString(), {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
