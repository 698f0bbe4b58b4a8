/*
 * Feeds command text to a HelperProgram that runs on a recording desktop and a fake clock, and
 * checks which desktop commands come out and in which order. A test sets the desktop's front and
 * top, sends lines through readCommands, moves time with advance and compares the recorded calls.
 * The recording desktop never changes front by itself, so a test that needs the helper in front
 * has to set that. takeCalls empties the record, which keeps the calls of earlier steps out of a
 * later comparison.
 */
#include "helper/HelperProgram.h"
#include "helper/RecordingHoldDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace fendrel {
namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// Must differ from otherApp, since the hold treats its own process in front differently from
// another one. It appears in the records as makeFront(4242,0).
constexpr int32_t ownPID = 4242;
constexpr int32_t otherApp = 77;

class HelperProgramTest : public ::testing::Test {
protected:
    // The program reads the time through this lambda, so assigning now is all it takes to move its
    // clock.
    HelperProgramTest()
        : program(desktop, ownPID, [this] { return now; }) {}

    // Moves the fake clock in timer steps, firing the hold's timer where it falls due.
    void advance(std::chrono::nanoseconds duration) {
        // The next tick is asked for again after each firing, because a firing can move it or, by
        // releasing the hold, clear it. A tick due exactly at the end still fires: from 100 s,
        // advance(3000ms) includes one at 103 s. A firing that left its own tick due would keep
        // the loop from ending.
        const std::chrono::nanoseconds end = now + duration;
        while (auto next = program.hold().nextTick()) {
            if (*next > end) break;
            now = *next;
            program.hold().fireTimerIfDue();
        }
        // Lets the full duration pass also when no timer runs or the last tick fell before the
        // end.
        now = end;
    }

    // The desktop and the clock are declared before the program that uses them: members are built
    // in this order and destroyed in reverse, so both outlive it.
    test::RecordingHoldDesktop desktop;
    std::chrono::nanoseconds now = 100s;
    HelperProgram program;
};

TEST_F(HelperProgramTest, engage_hides_content_and_takes_the_front) {
    desktop.front = otherApp;
    program.readCommands("engage\n");

    EXPECT_TRUE(program.hold().engaged());
    EXPECT_TRUE(program.hold().timerRunning());
    EXPECT_EQ(program.hold().previousFront(), otherApp);
    // The order is part of the check: content is hidden and the helper permitted before it asks
    // for the front.
    EXPECT_EQ(desktop.takeCalls(), (Calls{"uiMode(contentHidden)", "addToPermittedFront", "makeFront(4242,0)"}));
}

TEST_F(HelperProgramTest, a_second_engage_changes_nothing_also_after_yield) {
    program.readCommands("engage\n");
    // Kept to show that a second engage does not restart the timer.
    const auto firstTick = program.hold().nextTick();
    desktop.takeCalls();

    program.readCommands("engage\n");
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(program.hold().nextTick(), firstTick);

    // Yield stops the timer but leaves the hold engaged, so the engage after it finds a hold in
    // place and does not take the front again.
    program.readCommands("yield\nengage\n");
    EXPECT_EQ(desktop.takeCalls(), Calls{"removeFromPermittedFront"});
    EXPECT_TRUE(program.hold().engaged());
    EXPECT_FALSE(program.hold().timerRunning());
}

TEST_F(HelperProgramTest, the_tick_takes_the_front_back_only_from_another_process) {
    program.readCommands("engage\n");
    desktop.takeCalls();

    // makeFront on the recording desktop leaves front at 77, so every further tick would record
    // another call. The single expected call means that one tick falls within these 2 ms.
    desktop.front = otherApp;
    advance(2ms);
    EXPECT_EQ(desktop.takeCalls(), Calls{"makeFront(4242,0)"});

    desktop.front = ownPID;
    advance(20ms);
    EXPECT_TRUE(desktop.calls.empty());
}

TEST_F(HelperProgramTest, keeps_holding_just_under_three_seconds_without_keep_alive) {
    desktop.front = ownPID;
    program.readCommands("engage\n");
    // Stops 2 ms short of the limit that the next test reaches.
    advance(2998ms);
    EXPECT_TRUE(program.hold().engaged());
    EXPECT_FALSE(program.hold().reportedSilence());
}

TEST_F(HelperProgramTest, three_seconds_without_keep_alive_release_once_and_the_helper_stays) {
    desktop.front = ownPID;
    program.readCommands("engage\n");
    desktop.takeCalls();

    // The silence limit is inclusive: the hold is already gone at exactly 3000 ms after engage.
    advance(3000ms);
    EXPECT_FALSE(program.hold().engaged());
    EXPECT_TRUE(program.hold().reportedSilence());
    // The helper is front with no top window and no previous front process: only the mode goes back.
    EXPECT_EQ(desktop.takeCalls(), (Calls{"removeFromPermittedFront", "uiMode(normal)"}));
    // Nothing keeps waking up once the silent hold is released.
    EXPECT_FALSE(program.hold().timerRunning());

    advance(10s);
    EXPECT_TRUE(desktop.calls.empty());

    // A release through silence is not final: a new engage takes hold again and clears the report.
    program.readCommands("engage\n");
    EXPECT_TRUE(program.hold().engaged());
    EXPECT_FALSE(program.hold().reportedSilence());
}

TEST_F(HelperProgramTest, keep_alive_moves_the_silence_limit) {
    desktop.front = ownPID;
    program.readCommands("engage\n");
    advance(2500ms);
    program.readCommands("keepAlive\n");
    // Now 5400 ms after engage but 2900 ms after keepAlive, so the hold stays. The next 100 ms
    // complete 3000 ms since keepAlive and end it.
    advance(2900ms);
    EXPECT_TRUE(program.hold().engaged());
    advance(100ms);
    EXPECT_FALSE(program.hold().engaged());
}

TEST_F(HelperProgramTest, yield_without_hold_or_twice_changes_nothing) {
    program.readCommands("yield\n");
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_FALSE(program.hold().engaged());

    program.readCommands("engage\nyield\n");
    desktop.takeCalls();
    program.readCommands("yield\n");
    EXPECT_TRUE(desktop.calls.empty());
    // Yielded: no longer watches for silence either.
    advance(10s);
    EXPECT_TRUE(program.hold().engaged());
    EXPECT_TRUE(desktop.calls.empty());
}

TEST_F(HelperProgramTest, release_without_hold_leaves_the_mode_alone) {
    program.readCommands("release\n");
    EXPECT_TRUE(desktop.calls.empty());
}

TEST_F(HelperProgramTest, yield_then_release_while_another_process_is_front_brings_nobody_forward) {
    desktop.front = otherApp;
    desktop.top = platform::HoldTarget{otherApp, 0x400001};
    program.readCommands("engage\nyield\n");
    desktop.takeCalls();

    // This new top window would get the front if the helper were in front at release, as in
    // new_top_window_wins below. Here process 77 is in front, so no makeFront is recorded.
    desktop.top = platform::HoldTarget{88, 0x600001};
    program.readCommands("release\n");
    EXPECT_FALSE(program.hold().engaged());
    // The permission was already taken back by yield, so release does not remove it a second time.
    EXPECT_EQ(desktop.takeCalls(), Calls{"uiMode(normal)"});
}

TEST_F(HelperProgramTest, without_a_desktop_engage_still_hides_content_and_release_restores_it) {
    desktop.makeFrontSucceeds = false; // nothing can be made front, nothing is ever front
    program.readCommands("engage\n");
    EXPECT_TRUE(program.hold().timerRunning());
    desktop.takeCalls();

    // The front is still unset, so the helper does not count as being in front. Release therefore
    // tries no hand back and does not call hideSelf, although makeFront would fail.
    program.readCommands("release\n");
    EXPECT_EQ(desktop.takeCalls(), (Calls{"removeFromPermittedFront", "uiMode(normal)"}));
}

// Where the front goes when the hold ends with the helper in front.
struct ReleaseCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::optional<int32_t> frontAtEngage;
    // Compared with topAtRelease by window number to find out whether a new window came up during
    // the hold.
    std::optional<platform::HoldTarget> topAtEngage;
    std::optional<platform::HoldTarget> topAtRelease;
    bool handBackSucceeds;
    Calls expected; // after removeFromPermittedFront
};

class ReleaseTargetTest : public HelperProgramTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTargetTest, gives_the_front_to_the_right_process) {
    const ReleaseCase& row = GetParam();
    desktop.front = row.frontAtEngage;
    desktop.top = row.topAtEngage;
    program.readCommands("engage\n");
    desktop.takeCalls();

    // Set by hand because the makeFront of engage was merely recorded. Without it the release
    // would see another process in front and hand nothing back.
    desktop.front = ownPID;
    desktop.top = row.topAtRelease;
    // Set after engage, so a failure concerns the hand back alone.
    desktop.makeFrontSucceeds = row.handBackSucceeds;
    program.readCommands("release\n");

    Calls expected{"removeFromPermittedFront"};
    expected.insert(expected.end(), row.expected.begin(), row.expected.end());
    EXPECT_EQ(desktop.takeCalls(), expected);
    EXPECT_FALSE(program.hold().engaged());
}

// The records show window numbers in decimal: 0x200001 is 2097153, 0x200002 is 2097154 and
// 0x300001 is 3145729. Editor and editorSecondWindow share process 55 and differ in the window
// alone.
const platform::HoldTarget editor{55, 0x200001};
const platform::HoldTarget terminal{66, 0x300001};
const platform::HoldTarget editorSecondWindow{55, 0x200002};

// The rows fix the order of choice. A top window whose number differs from the one at engage comes
// first, then the previous front process with window 0, then the unchanged top window, and with
// none of these only the mode goes back. If the hand back fails, hideSelf follows before the mode
// is restored, and no second target is tried.
INSTANTIATE_TEST_SUITE_P(
    Targets, ReleaseTargetTest,
    ::testing::Values(
        ReleaseCase{"same_top_window_goes_to_previous_front",
                    otherApp,
                    editor,
                    editor,
                    true,
                    {"makeFront(77,0)", "uiMode(normal)"}},
        ReleaseCase{
            "new_top_window_wins", otherApp, editor, terminal, true, {"makeFront(66,3145729)", "uiMode(normal)"}},
        ReleaseCase{"only_window_numbers_are_compared",
                    otherApp,
                    editor,
                    editorSecondWindow,
                    true,
                    {"makeFront(55,2097154)", "uiMode(normal)"}},
        ReleaseCase{"top_window_where_there_was_none",
                    otherApp,
                    std::nullopt,
                    terminal,
                    true,
                    {"makeFront(66,3145729)", "uiMode(normal)"}},
        ReleaseCase{"no_top_window_goes_to_previous_front",
                    otherApp,
                    editor,
                    std::nullopt,
                    true,
                    {"makeFront(77,0)", "uiMode(normal)"}},
        ReleaseCase{"same_top_window_and_no_previous_front",
                    std::nullopt,
                    editor,
                    editor,
                    true,
                    {"makeFront(55,2097153)", "uiMode(normal)"}},
        ReleaseCase{"helper_was_front_at_engage_counts_as_none",
                    ownPID,
                    editor,
                    editor,
                    true,
                    {"makeFront(55,2097153)", "uiMode(normal)"}},
        ReleaseCase{"nothing_to_give_back_to", std::nullopt, std::nullopt, std::nullopt, true, {"uiMode(normal)"}},
        ReleaseCase{"failed_hand_back_hides_the_helper",
                    otherApp,
                    editor,
                    editor,
                    false,
                    {"makeFront(77,0)", "hideSelf", "uiMode(normal)"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendrel
