/*
 * Exercises WindowManipulation against a simulated desktop, so that window state, workspace
 * requests and Accessibility calls can be read back after an operation. Operations are
 * asynchronous: a test starts one with a completion callback, lets the desktop settle, and then
 * looks at the window server, the request list and the reported touches. The earlier tests cover
 * minimizing, restoring, focusing and failures, including the threads and the order of the steps.
 * The later ones cover placement, where screen frames with a bottom-left origin have to become
 * window-server frames measured from the top left.
 */
#include "paneforge/tracking/WindowManipulation.h"

#include "TrackingWorld.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QThread>

#include <atomic>

using namespace std::chrono_literals;
using paneforge::CapturedWindow;
using paneforge::WindowManipulation;
using paneforge::WindowManipulationError;
using paneforge::WindowOperationError;
using Request = platform::sim::SimWorkspace::Request;

namespace {

// One running app, pid 100, with one window on a 1440 by 900 display. The callbacks set in the
// constructor capture this, so the work a test starts has to end before the fixture goes; run()
// settles the desktop before it returns, which keeps that work inside the test.
class WindowManipulationTest : public ::testing::Test {
protected:
    WindowManipulationTest() {
        desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        desktop.addApp({.pid = 100, .bundleIdentifier = "com.example.notes", .name = "Notes"});
        id = desktop.addWindow(
            {.ownerPid = 100, .title = "Shopping list", .frame = {50, 50, 600, 400}, .isOnScreen = true});
        // The list keeps order and duplicates, so comparing it with a single id also rules out a
        // second report for the same operation.
        manipulation.setTouch([this](std::uint32_t window, std::int32_t) { touched.append(window); });
        // The counter is atomic because Accessibility calls are made off the main thread, while
        // the tests reset and read it on the main thread.
        desktop.accessibility().setCallObserver([this](const platform::AccessibilityElement&) { ++calls; });
    }
    // Members are destroyed in reverse order after this body, calls before desktop. An observer
    // left in place could then count into a destroyed counter while the desktop is still being
    // torn down.
    ~WindowManipulationTest() override { desktop.accessibility().setCallObserver({}); }

    // Takes a snapshot of the window as the simulation has it now, so a new one is needed after a
    // change of state. The lookups are dereferenced without a check: the window must exist and app
    // 100 must be running. Looking up the element here does not add to calls, which the test that
    // restores an unminimized window depends on.
    CapturedWindow record() {
        CapturedWindow window = paneforge::test::makeWindow(id, 100, QDateTime::currentDateTimeUtc());
        window.axElement = *desktop.accessibility().windowElement(id);
        window.isMinimized = desktop.windowServer().window(id)->isMinimized;
        window.isOwnerHidden = desktop.workspace().runningApplication(100)->isHidden;
        return window;
    }
    // Runs one operation to its end and hands back its error.
    template <class Operation> std::optional<WindowOperationError> run(Operation operation) {
        // The outer optional tells whether the callback came, the inner one whether it carried an
        // error. A success therefore leaves an outer value that holds an empty inner one, which
        // differs from no answer at all.
        std::optional<std::optional<WindowOperationError>> result;
        operation([&result](std::optional<WindowOperationError> error) { result = std::move(error); });
        // The callback writes into the local result through a reference, so it has to run before
        // this function returns; settling the desktop gives it the chance.
        EXPECT_TRUE(desktop.settle());
        EXPECT_TRUE(result.has_value());
        // A missing callback also comes out as "no error" here. The expectation above is what
        // tells silence from success.
        return result.value_or(std::nullopt);
    }
    // The minimize button counts its presses and still minimizes.
    std::shared_ptr<std::atomic<int>> countMinimizePresses() {
        // Shared between the handler and the test, so the count stays valid after this helper
        // returns, and atomic because the press may come from another thread.
        auto presses = std::make_shared<std::atomic<int>>(0);
        platform::AccessibilityValue button;
        desktop.platform().accessibility().copyAttribute(*desktop.accessibility().windowElement(id),
                                                         QStringLiteral("AXMinimizeButton"), &button);
        // std::get throws if the attribute read above did not yield an element, so a window
        // without a minimize button ends the test here instead of leaving the count at zero.
        desktop.accessibility().setActionHandler(std::get<platform::AccessibilityElement>(button),
                                                 QStringLiteral("AXPress"), [this, presses] {
                                                     ++*presses;
                                                     desktop.windowServer().setMinimized(id, true);
                                                     return platform::AccessibilityResult::success;
                                                 });
        return presses;
    }
    // Searches the whole request list, so it tells that an activation was asked for at some point,
    // not when or how often.
    bool activated() const { return desktop.workspace().requests().contains({Request::activate, 100}); }

    // Declared before manipulation, which is built from its platform; the order also makes the
    // desktop outlive it.
    platform::sim::SimDesktop desktop;
    WindowManipulation manipulation{desktop.platform()};
    platform::WindowId id = 0;
    QList<std::uint32_t> touched;
    std::atomic<int> calls{0};
};

TEST_F(WindowManipulationTest, minimize_presses_the_button_and_restore_writes_the_attribute_and_focuses) {
    const auto presses = countMinimizePresses();
    EXPECT_FALSE(run([&](auto done) {
        // The toggle answers with a Result, while run() expects an optional error, so the bool is
        // dropped here. The inner lambda copies done because the answer may come after the outer
        // lambda has returned.
        manipulation.toggleMinimized(record(), [done](auto result) {
            done(result ? std::nullopt : std::optional<WindowOperationError>(result.error()));
        });
    }));
    EXPECT_EQ(presses->load(), 1);
    EXPECT_TRUE(desktop.windowServer().window(id)->isMinimized);

    // A fresh record is needed: the one passed to the toggle was taken before the minimizing and
    // still says the window is not minimized.
    const CapturedWindow minimized = record();
    ASSERT_TRUE(minimized.isMinimized);
    EXPECT_FALSE(run([&](auto done) { manipulation.restore(minimized, done); }));
    EXPECT_EQ(presses->load(), 1); // the button would minimize again
    EXPECT_FALSE(desktop.windowServer().window(id)->isMinimized);
    EXPECT_TRUE(activated());
    // The list was not cleared after the minimizing, so a single entry shows that the restore
    // reported a touch and the minimizing did not.
    EXPECT_EQ(touched, QList<std::uint32_t>{id});
}

TEST_F(WindowManipulationTest, restoring_a_window_that_is_not_minimized_touches_nothing) {
    // Drops whatever the setup may have counted, so that zero afterwards speaks for the restore
    // alone.
    calls = 0;
    EXPECT_FALSE(run([&](auto done) { manipulation.restore(record(), done); }));
    EXPECT_EQ(calls.load(), 0);
    EXPECT_FALSE(activated());
    EXPECT_TRUE(touched.isEmpty());
}

TEST_F(WindowManipulationTest, focusing_a_minimized_window_of_a_hidden_app_unhides_restores_raises_and_activates) {
    // Without a second window the first would be front-most anyway, and the check for the raise
    // would prove nothing.
    desktop.addWindow({.ownerPid = 100, .title = "Other", .frame = {80, 80, 300, 300}, .isOnScreen = true});
    desktop.windowServer().setMinimized(id, true);
    desktop.workspace().hide(100);
    // The hide has to take effect before the record is taken, or the record would not carry
    // isOwnerHidden and the unhide would go untested.
    ASSERT_TRUE(desktop.settle());
    const CapturedWindow window = record();
    ASSERT_TRUE(window.isOwnerHidden);
    EXPECT_FALSE(run([&](auto done) { manipulation.focus(window, done); }));
    EXPECT_FALSE(desktop.workspace().runningApplication(100)->isHidden);
    EXPECT_FALSE(desktop.windowServer().window(id)->isMinimized);
    EXPECT_EQ(desktop.windowServer().windows().front().id, id); // the front-most window
    EXPECT_TRUE(activated());
    EXPECT_EQ(touched, QList<std::uint32_t>{id});
}

// Each way into the focus sequence, for a minimized window of a hidden app.
struct FocusEntry {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::function<void(WindowManipulation&, const CapturedWindow&, WindowManipulation::Done)> start;
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class FocusSequenceThreads : public WindowManipulationTest, public ::testing::WithParamInterface<FocusEntry> {};

// Follows the sequence through two logs: the workspace's own request list, and a list of what each
// Accessibility call saw. The number of workspace requests stored with a step links the two and
// places the step before or after the unhide and the activation.
TEST_P(FocusSequenceThreads, asks_the_workspace_on_the_main_thread_around_the_accessibility_steps_in_order) {
    desktop.addWindow({.ownerPid = 100, .title = "Other", .frame = {80, 80, 300, 300}, .isOnScreen = true});
    desktop.windowServer().setMinimized(id, true);
    desktop.workspace().hide(100);
    ASSERT_TRUE(desktop.settle());
    // Taken after the setup, so requests made by hiding the app are left out of the comparisons
    // below.
    const qsizetype before = desktop.workspace().requests().size();
    // What each Accessibility call finds when it starts.
    struct Step {
        QThread* thread;
        qsizetype workspaceRequests;
        bool minimized;
        bool front;
    };
    // The observer appends from the threads that make the Accessibility calls, so the list needs a
    // lock.
    QMutex mutex;
    QList<Step> steps;
    desktop.accessibility().setCallObserver([&](const platform::AccessibilityElement&) {
        const auto window = desktop.windowServer().window(id);
        const bool front = desktop.windowServer().windows().front().id == id;
        const QMutexLocker lock(&mutex);
        // A step holds the state before its own call takes effect. The result of a call therefore
        // shows in the step after it, at the earliest.
        steps.append({QThread::currentThread(), desktop.workspace().requests().size(), window->isMinimized, front});
    });
    EXPECT_FALSE(run([&](auto done) { GetParam().start(manipulation, record(), done); }));
    // Removed before the locals it refers to go out of scope; after this, steps can be read
    // without the lock.
    desktop.accessibility().setCallObserver({});

    const QList<platform::sim::SimWorkspace::RecordedRequest> expected{{Request::unhide, 100},
                                                                       {Request::activate, 100}};
    // The list comparison fixes both the order and the number: one unhide, then one activation,
    // and no other request.
    EXPECT_EQ(desktop.workspace().requests().mid(before), expected);
    for (QThread* thread : desktop.workspace().requestThreads().mid(before))
        EXPECT_EQ(thread, QThread::currentThread());
    // front() and back() need an element, and the loops below would pass without checking anything
    // if the list were empty.
    ASSERT_FALSE(steps.isEmpty());
    // Every Accessibility step runs off the main thread and before the activation, the raise after
    // the unhide: the un-minimizing, then the raise, then the window is made main; none undoes an
    // earlier one.
    for (const Step& step : steps) {
        EXPECT_NE(step.thread, QThread::currentThread());
        // With before at 1, the unhide brings the count to 2 and the activation to 3, so a step
        // that saw 3 would have run after the activation.
        EXPECT_LE(step.workspaceRequests, before + 1);
    }
    // The last step must have seen the unhide. Together with the growing counts checked below,
    // this allows early steps before the unhide but no return to that state.
    EXPECT_EQ(steps.back().workspaceRequests, before + 1);
    EXPECT_TRUE(steps.front().minimized);
    EXPECT_FALSE(steps.front().front);
    EXPECT_FALSE(steps.back().minimized);
    // The last call already finds the window in front, so the raise was an earlier call and not
    // the last one.
    EXPECT_TRUE(steps.back().front);
    // Starts at 1 because each step is compared with the one before it.
    for (qsizetype i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i].workspaceRequests, steps[i - 1].workspaceRequests);
        EXPECT_FALSE(steps[i].minimized && !steps[i - 1].minimized) << "minimized again at step " << i;
        EXPECT_FALSE(!steps[i].front && steps[i - 1].front) << "lowered again at step " << i;
    }
    EXPECT_EQ(touched, QList<std::uint32_t>{id});
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FocusSequenceThreads,
    ::testing::Values(FocusEntry{"focus", [](auto& m, const auto& w, auto done) { m.focus(w, done); }},
                      FocusEntry{"restore", [](auto& m, const auto& w, auto done) { m.restore(w, done); }},
                      FocusEntry{"toggleMinimized",
                                 [](auto& m, const auto& w, auto done) {
                                     // On a minimized window the toggle takes the restoring path,
                                     // which is why it belongs among these entries.
                                     m.toggleMinimized(w, [done](platform::Result<bool, WindowOperationError> r) {
                                         done(r ? std::nullopt : std::optional<WindowOperationError>(r.error()));
                                     });
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks that operations on the same manipulation object run one after the other, in the order
// they were asked for.
TEST_F(WindowManipulationTest, an_operation_asked_for_during_a_focus_starts_once_the_focus_has_finished) {
    // Both asked for at once: the minimizing may not land between the focus's steps, where the
    // raise would undo it.
    std::optional<std::optional<WindowOperationError>> focused;
    std::optional<platform::Result<bool, WindowOperationError>> minimized;
    manipulation.focus(record(), [&](std::optional<WindowOperationError> error) { focused = std::move(error); });
    // Neither operation has been waited for, and the window is not minimized in either record, so
    // this toggle asks for minimizing.
    manipulation.toggleMinimized(record(), [&](platform::Result<bool, WindowOperationError> result) {
        // Checked inside the callback because both results are present once the desktop has
        // settled, and their order could no longer be told.
        EXPECT_TRUE(focused.has_value()) << "the minimizing finished before the focus";
        minimized = std::move(result);
    });
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(focused && minimized);
    EXPECT_FALSE(*focused);
    ASSERT_TRUE(*minimized);
    // The toggle answers with the new state: true means the window is now minimized.
    EXPECT_TRUE(minimized->value());
    EXPECT_TRUE(activated());
    // Had the raise come after the minimizing, the window would be back on the screen here.
    EXPECT_TRUE(desktop.windowServer().window(id)->isMinimized);
}

TEST_F(WindowManipulationTest, focusing_a_window_whose_app_has_ended_fails_before_any_call) {
    // Must come before the app ends, since record() looks up the running application and
    // dereferences it.
    const CapturedWindow window = record();
    desktop.workspace().terminateApp(100);
    ASSERT_TRUE(desktop.settle());
    calls = 0;
    const auto error = run([&](auto done) { manipulation.focus(window, done); });
    ASSERT_TRUE(error);
    // std::get also checks the kind of error: it throws if the variant holds an AccessibilityError
    // instead.
    EXPECT_EQ(std::get<WindowManipulationError>(*error).code(), WindowManipulationError::Code::applicationNotFound);
    EXPECT_EQ(paneforge::describe(*error), QStringLiteral("The owning application could not be found"));
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(touched.isEmpty());
}

TEST_F(WindowManipulationTest, only_an_app_that_does_not_answer_fails_an_operation) {
    // The app still answers, but with no value for the button. That gives a
    // WindowManipulationError, unlike the silent app further down, which gives an
    // AccessibilityError.
    desktop.accessibility().overrideWindowAttribute(id, QStringLiteral("AXCloseButton"), std::monostate{});
    const auto noButton = run([&](auto done) { manipulation.close(record(), done); });
    ASSERT_TRUE(noButton);
    EXPECT_EQ(std::get<WindowManipulationError>(*noButton).code(), WindowManipulationError::Code::closeButtonNotFound);
    EXPECT_TRUE(desktop.windowServer().window(id));

    // A size the window cannot take is refused by the app, which is no failure of ours.
    EXPECT_FALSE(run([&](auto done) { manipulation.setSize(record(), {-5, 10}, done); }));
    EXPECT_FALSE(run([&](auto done) { manipulation.setAccessibilityFrame(record(), {100, 120, 500, 300}, done); }));
    // The frame arrives exactly as passed: setAccessibilityFrame takes window-server coordinates
    // and does no flipping, unlike setFrame.
    EXPECT_EQ(desktop.windowServer().window(id)->frame, QRectF(100, 120, 500, 300));

    // From here on calls to the app fail, so this has to stay behind the checks that need an
    // answer.
    desktop.accessibility().setResponding(100, false);
    const auto silent = run([&](auto done) { manipulation.setPosition(record(), {0, 0}, done); });
    ASSERT_TRUE(silent);
    EXPECT_TRUE(std::holds_alternative<paneforge::AccessibilityError>(*silent));
}

// Both the frame passed in and the expected one have a bottom-left origin, so nothing is flipped
// in these cases.
struct FillCase {
    paneforge::WindowFillArea area;
    QRectF expected;
};
class WindowFillFrame : public ::testing::TestWithParam<FillCase> {};

// With y growing upwards, the top half is the one with the larger y: half of 875 is 437.5, so it
// starts at 25 + 437.5 = 462.5 and ends at 900, while the bottom half starts at 25.
TEST_P(WindowFillFrame, names_its_part_of_a_bottom_left_origin_visible_frame) {
    EXPECT_EQ(paneforge::fillFrame(GetParam().area, {0, 25, 1440, 875}), GetParam().expected);
}

using Area = paneforge::WindowFillArea;
INSTANTIATE_TEST_SUITE_P(Areas, WindowFillFrame,
                         ::testing::Values(FillCase{Area::full, {0, 25, 1440, 875}},
                                           FillCase{Area::leftHalf, {0, 25, 720, 875}},
                                           FillCase{Area::rightHalf, {720, 25, 720, 875}},
                                           FillCase{Area::topHalf, {0, 462.5, 1440, 437.5}},
                                           FillCase{Area::bottomHalf, {0, 25, 1440, 437.5}},
                                           FillCase{Area::topLeftQuarter, {0, 462.5, 720, 437.5}},
                                           FillCase{Area::topRightQuarter, {720, 462.5, 720, 437.5}},
                                           FillCase{Area::bottomLeftQuarter, {0, 25, 720, 437.5}},
                                           FillCase{Area::bottomRightQuarter, {720, 25, 720, 437.5}}));

TEST_F(WindowManipulationTest, fill_and_set_frame_place_the_window_in_window_server_coordinates) {
    // The sim's display: visible frame below a 25-point bar at the top (bottom-left origin).
    const platform::DisplayInfo screen{.name = "Built-in",
                                       .frame = {0, 0, 1440, 900},
                                       .visibleFrame = {0, 0, 1440, 875},
                                       .isMain = true,
                                       .displayID = 1};
    EXPECT_FALSE(
        run([&](auto done) { manipulation.fill(record(), paneforge::WindowFillArea::leftHalf, screen, done); }));
    // In screen coordinates the left half is (0, 0, 720, 875). Its upper edge lies at 875, so the
    // flip gives 900 - 875 = 25 as the window's y.
    EXPECT_EQ(desktop.windowServer().window(id)->frame, QRectF(0, 25, 720, 875));
    EXPECT_FALSE(
        run([&](auto done) { manipulation.fill(record(), paneforge::WindowFillArea::topRightQuarter, {}, done); }));
    // No screen was passed, so the window's own one is used, here the main display.
    // QRectF::bottom() is y plus height, which is the upper edge in a bottom-left-origin frame.
    // For a visible frame of (0, 0, 1440, 875) the quarter becomes (720, 25, 720, 437.5).
    const QRectF visible = desktop.platform().displays().mainDisplay()->visibleFrame;
    EXPECT_EQ(desktop.windowServer().window(id)->frame,
              QRectF(visible.center().x(), 900 - visible.bottom(), visible.width() / 2, visible.height() / 2));

    // A frame on no screen is placed through the window's own screen, as given.
    EXPECT_FALSE(run([&](auto done) { manipulation.setFrame(record(), {5000, 100, 400, 300}, done); }));
    // The y is flipped by the display height: 900 - (100 + 300) = 500. The x and the size stay,
    // with no clamping to the screen.
    EXPECT_EQ(desktop.windowServer().window(id)->frame, QRectF(5000, 500, 400, 300));
}

// Two displays of different heights: the 900-high primary and a 1080-high second one, each with a
// 25-point bar at its top. Frames are bottom-left-origin; the expected window frames are worked out
// from the second display's top-left rectangle in window-server coordinates.
struct DisplayLayout {
    const char* name;
    QRectF secondFrame;          // bottom-left origin
    QRectF secondTopLeftVisible; // window-server coordinates
    bool secondIsGiven;          // passed to fill, else found from the window's own frame
};
// Here y runs downwards, so the top half has y 0 and the bottom half 0.5, the reverse of the
// FillCase values.
struct AreaFractions {
    paneforge::WindowFillArea area;
    double x, y, width, height; // of the visible rectangle, measured from its top-left corner
};

class WindowFillOnSecondDisplay : public ::testing::TestWithParam<std::tuple<DisplayLayout, AreaFractions>> {
protected:
    WindowFillOnSecondDisplay() {
        const DisplayLayout& layout = std::get<0>(GetParam());
        desktop.addDisplay({.name = "Built-in",
                            .frame = {0, 0, 1440, 900},
                            .visibleFrame = {0, 0, 1440, 875},
                            .isMain = true,
                            .displayID = 1});
        const QRectF& f = layout.secondFrame;
        // Only the height shrinks by the bar's 25 points; y stays, because with a bottom-left
        // origin the bar at the top does not move the lower edge.
        desktop.addDisplay({.name = "External",
                            .frame = f,
                            .visibleFrame = {f.x(), f.y(), f.width(), f.height() - 25},
                            .displayID = 2});
        desktop.addApp({.pid = 100, .bundleIdentifier = "com.example.notes", .name = "Notes"});
        const QRectF& t = layout.secondTopLeftVisible;
        // Placed 100 points inside the second display, for example at (1540, 125) when that
        // display starts at x 1440. The cases without a given screen need this, since the display
        // is then found from the window's frame.
        id = desktop.addWindow({.ownerPid = 100,
                                .title = "Shopping list",
                                .frame = {t.x() + 100, t.y() + 100, 600, 400},
                                .isOnScreen = true});
    }

    platform::sim::SimDesktop desktop;
    WindowManipulation manipulation{desktop.platform()};
    platform::WindowId id = 0;
};

TEST_P(WindowFillOnSecondDisplay, places_the_window_on_that_display_in_window_server_coordinates) {
    const auto& [layout, fractions] = GetParam();
    CapturedWindow window = paneforge::test::makeWindow(id, 100, QDateTime::currentDateTimeUtc());
    window.axElement = *desktop.accessibility().windowElement(id);
    // Left empty unless the layout passes the screen, which sends fill looking for the window's
    // own display.
    std::optional<platform::DisplayInfo> screen;
    if (layout.secondIsGiven)
        for (const platform::DisplayInfo& display : desktop.platform().displays().displays())
            if (display.name == QLatin1String("External")) screen = display;
    std::optional<std::optional<WindowOperationError>> result;
    manipulation.fill(window, fractions.area, screen, [&result](auto error) { result = std::move(error); });
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    const QRectF& t = layout.secondTopLeftVisible;
    // For the bottom right quarter of (1440, 25, 1920, 1055) this gives x 1440 + 960 = 2400, y 25
    // + 527.5 = 552.5, and a size of 960 by 527.5.
    EXPECT_EQ(desktop.windowServer().window(id)->frame,
              QRectF(t.x() + fractions.x * t.width(), t.y() + fractions.y * t.height(), fractions.width * t.width(),
                     fractions.height * t.height()));
}

// Combines five layouts with nine areas into 45 cases.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowFillOnSecondDisplay,
    ::testing::Combine(::testing::Values(
                           // Right of the primary, tops aligned: its bottom lies 180 below the primary's.
                           DisplayLayout{"beside_given", {1440, -180, 1920, 1080}, {1440, 25, 1920, 1055}, true},
                           DisplayLayout{"beside_own", {1440, -180, 1920, 1080}, {1440, 25, 1920, 1055}, false},
                           // Right of the primary, bottoms aligned.
                           DisplayLayout{"beside_bottoms_given", {1440, 0, 1920, 1080}, {1440, -155, 1920, 1055}, true},
                           // Above the primary.
                           DisplayLayout{"above_given", {0, 900, 1920, 1080}, {0, -1055, 1920, 1055}, true},
                           DisplayLayout{"above_own", {0, 900, 1920, 1080}, {0, -1055, 1920, 1055}, false}),
                       ::testing::Values(AreaFractions{Area::full, 0, 0, 1, 1},
                                         AreaFractions{Area::leftHalf, 0, 0, 0.5, 1},
                                         AreaFractions{Area::rightHalf, 0.5, 0, 0.5, 1},
                                         AreaFractions{Area::topHalf, 0, 0, 1, 0.5},
                                         AreaFractions{Area::bottomHalf, 0, 0.5, 1, 0.5},
                                         AreaFractions{Area::topLeftQuarter, 0, 0, 0.5, 0.5},
                                         AreaFractions{Area::topRightQuarter, 0.5, 0, 0.5, 0.5},
                                         AreaFractions{Area::bottomLeftQuarter, 0, 0.5, 0.5, 0.5},
                                         AreaFractions{Area::bottomRightQuarter, 0.5, 0.5, 0.5, 0.5})),
    [](const auto& info) {
        // The layout name alone repeats for nine areas; the area's number makes the test name
        // unique.
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(int(std::get<1>(info.param).area));
    });

} // namespace
