/*
 * Covers the process helpers in two ways. Lookups of arguments, parents, desktop entries and
 * names, as well as delayed work, run against a simulated world whose processes and clock the
 * tests set. Running tools is tested with real child processes, so those tests depend on /bin/sh
 * and use wide time limits to tolerate a slow machine.
 */
#include "core/ProcessUtilities.h"

#include "core/AppIdentityWorld.h"
#include "platform/DesktopEntries.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThreadPool>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// AppIdentityWorld takes a function as its template argument; these tests have nothing to do at
// that point, so they pass an empty one.
void noCaches() {}
using World = test::AppIdentityWorld<&noCaches>;

struct TrimCase {
    const char* name;
    QString text;
    QString expected;
};

class TrimmingCases : public ::testing::TestWithParam<TrimCase> {};

// Blanks and format characters may alternate at an end, as in a mark followed by a space, so
// trimming has to go on until neither is left. A joiner between A and B stays, because it is part
// of the text.
TEST_P(TrimmingCases, only_the_ends_lose_blanks_and_format_characters) {
    EXPECT_EQ(trimmingWhitespaceAndFormatScalars(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TrimmingCases,
    ::testing::Values(TrimCase{"direction_mark_and_blank", QStringLiteral("\u200E Notes "), QStringLiteral("Notes")},
                      TrimCase{"joiner_inside_stays", QStringLiteral("\u00A0A\u200DB\n"), QStringLiteral("A\u200DB")},
                      // U+E0001, a format character outside the basic plane.
                      TrimCase{"tag_beyond_the_basic_plane", QStringLiteral("Mail\U000E0001"), QStringLiteral("Mail")},
                      TrimCase{"nothing_but_marks", QStringLiteral("\u200F\u2060 \t"), QString()}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

TEST(ProcessUtilities, arguments_skip_empty_ones_and_unknown_processes_give_nothing) {
    World world;
    // The empty strings stand in the middle of the list, so dropping them must also close the
    // gaps: five arguments become three.
    world.addProcess(900, 0, QStringLiteral("/usr/bin/tool"),
                     {QStringLiteral("tool"), QString(), QStringLiteral("--flag"), QString(), QStringLiteral("x")});
    const auto& processes = world.platform().processTable();
    EXPECT_EQ(processArguments(processes, 900), (QStringList{"tool", "--flag", "x"}));
    EXPECT_EQ(parentProcessID(processes, 900), std::nullopt);
    EXPECT_EQ(processArguments(processes, 901), QStringList());
    EXPECT_EQ(processStartTime(processes, 901), std::nullopt);
    EXPECT_EQ(executablePath(processes, -1), std::nullopt);
    EXPECT_EQ(allProcessIDs(processes), QList<pid_t>{900});
}

TEST(ProcessUtilities, decoding_stops_at_the_first_zero_byte_and_replaces_bad_bytes) {
    // The length 15 is 10 bytes of path, the zero byte and 4 bytes of "junk"; it is given
    // explicitly so that the view reaches past the zero.
    EXPECT_EQ(decodeCString(QByteArrayView("/usr/bin/a\0junk", 15)), QStringLiteral("/usr/bin/a"));
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \xff escape.
    EXPECT_EQ(decodeCString(QByteArrayView("\xff"
                                           "b")),
              QStringLiteral("\uFFFDb"));
}

TEST(ProcessUtilities, an_executable_belongs_to_the_one_entry_that_starts_it) {
    World world;
    const auto& entries = world.platform().desktopEntries();
    EXPECT_EQ(appBundleURL(entries, QStringLiteral("/opt/example launcher/bin/launcher")),
              world.entryPath(QStringLiteral("com.example.Launcher")));
    // Two entries start the viewer; an interpreter starts anybody's script.
    EXPECT_EQ(appBundleURL(entries, QStringLiteral("/opt/example/viewer")), std::nullopt);
    // No entry is returned when the executable alone cannot tell which application is running; a
    // guess would put a script under the wrong one.
    EXPECT_EQ(appBundleURL(entries, QStringLiteral("/usr/bin/python3")), std::nullopt);
    EXPECT_EQ(appBundleURL(entries, QStringLiteral("/usr/bin/true")), std::nullopt);
}

// An empty name and no name are different answers: "Blank" yields an empty string, while an entry
// that does not exist yields nullopt. Callers that treat both alike lose that distinction.
TEST(ProcessUtilities, the_display_name_comes_from_the_entry_even_when_empty) {
    World world;
    const auto& entries = world.platform().desktopEntries();
    EXPECT_EQ(applicationDisplayName(entries, world.entryPath(QStringLiteral("org.example.Browser"))),
              QStringLiteral("Example Browser"));
    EXPECT_EQ(applicationDisplayName(entries, world.entryPath(QStringLiteral("org.example.Blank"))), QString());
    // No Name: the file's own name.
    EXPECT_EQ(applicationDisplayName(entries, world.entryPath(QStringLiteral("com.example.Mail.personal-box"))),
              QStringLiteral("com.example.Mail.personal-box"));
    EXPECT_EQ(applicationDisplayName(entries, world.entryPath(QStringLiteral("org.example.Missing"))), std::nullopt);
}

TEST(ProcessUtilities, scheduled_main_thread_work_runs_after_its_delay_unless_cancelled) {
    World world;
    int ran = 0;
    scheduleOnMainAfter(
        world.platform().scheduler(), [&] { ++ran; }, 2.0);
    const auto cancelled = scheduleOnMainAfter(
        world.platform().scheduler(), [&] { ran += 10; }, 1.0);
    world.platform().scheduler().cancel(cancelled);
    world.desktop.advance(1900ms);
    EXPECT_EQ(ran, 0);
    world.desktop.advance(200ms);
    EXPECT_EQ(ran, 1);
}

// --- Running tools --------------------------------------------------------------------------------

const QString shell = QStringLiteral("/bin/sh");

TEST(ProcessUtilities, a_tool_that_ignores_sigterm_is_killed_after_the_grace_period) {
    // The trap says that the polite request came first; the loop outlives it.
    const QString script = QStringLiteral("trap 'echo term' TERM; echo ready; while :; do sleep 0.05; done");
    QElapsedTimer clock;
    clock.start();
    // The limits are the time allowed before SIGTERM and then the grace period before the kill, so
    // this call takes about 2.5 s. "term" in the output proves that output written after the
    // timeout is still collected.
    const ProcessRunResult result = runProcessAndReadOutput(shell, {QStringLiteral("-c"), script}, {2000ms, 500ms});
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    // A tool ended by a signal has no exit code of its own, so the field stays empty.
    EXPECT_EQ(result.exitCode, std::nullopt);
    EXPECT_EQ(result.standardOutput, "ready\nterm\n");
    EXPECT_LT(clock.elapsed(), 20000);

    // Without output to read, and ignoring SIGTERM outright: the call still returns.
    clock.restart();
    // An ignored signal stays ignored across exec, so sleep itself disregards SIGTERM. It would
    // run for 60 s, which means that returning within 20 s proves the kill.
    runProcessAndWait(shell, {QStringLiteral("-c"), QStringLiteral("trap '' TERM; exec sleep 60")}, {200ms, 200ms});
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST(ProcessUtilities, large_output_on_both_pipes_is_read_together) {
    // Standard error first: a reader that waited for standard output to end would stall here.
    const QString script = QStringLiteral("head -c 3000000 /dev/zero | tr '\\0' e >&2; "
                                          "head -c 3000000 /dev/zero | tr '\\0' o; exit 3");
    // Run where callers run it: on a worker thread.
    ProcessRunResult result;
    // Declared after result, so the pool is destroyed first and its destructor waits for the
    // worker; the worker therefore never writes to a result that is gone.
    QThreadPool pool;
    pool.start([&] { result = runProcessAndReadOutput(shell, {QStringLiteral("-c"), script}, {60s, 2s}); });
    // The wait is longer than the tool's own 60 s limit plus its 2 s grace period, so a stalled
    // tool shows up as timedOut and not as a hanging test.
    ASSERT_TRUE(pool.waitForDone(120000));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.standardError, QByteArray(3000000, 'e'));
    EXPECT_EQ(result.standardOutput, QByteArray(3000000, 'o'));
}

TEST(ProcessUtilities, arguments_reach_the_tool_unchanged_and_a_missing_tool_is_no_error) {
    // printf repeats its format for each remaining argument, so the bars mark where every argument
    // ended. A shell in between would have split "a b" or run $(id).
    const ProcessRunResult result = runProcessAndReadOutput(
        QStringLiteral("/usr/bin/printf"),
        {QStringLiteral("%s|"), QStringLiteral("a b"), QStringLiteral("$(id)"), QStringLiteral("'; rm -rf x")});
    EXPECT_EQ(result.standardOutput, "a b|$(id)|'; rm -rf x|");
    EXPECT_EQ(result.exitCode, 0);

    const ProcessRunResult missing = runProcessAndReadOutput(QStringLiteral("/nonexistent/tool"), {});
    EXPECT_FALSE(missing.started);
    // There is no result to inspect; the point is that the call returns when the tool cannot be
    // started.
    runProcessAndWait(QStringLiteral("/nonexistent/tool"), {});
}

} // namespace
