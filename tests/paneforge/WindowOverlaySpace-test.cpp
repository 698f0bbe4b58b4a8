/*
 * Checks when an overlay space sits at its raised level and when it falls back to 0. A hold, a
 * focus request or resting elevated brings it up; a drag, or another process's pop-up menu over a
 * member window, takes a resting space down. The tests feed in these causes through the simulated
 * desktop and a fake pointer, move the simulated clock in exact steps and read the resulting level
 * from the overlay layer.
 */
#include "paneforge/WindowOverlaySpace.h"

#include "paneforge/windowserver/WindowSpaceError.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimWindowServer.h"

#include "LogLines.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <unistd.h>

namespace paneforge {
namespace {

using namespace std::chrono_literals;

constexpr int32_t raised = 100;

// The desktop's mouse buttons and drag pasteboard, driven by the test.
struct FakePointer {
    // Makes installMonitor return false without storing the handler.
    bool refuse = false;
    bool pressed = false;
    int64_t dragCount = 0;
    // Empty as long as no monitor is installed, so a test can also read it to learn whether one
    // is.
    std::function<void(int)> monitor;

    // The callbacks capture this, so the pointer must outlive each space built from them; as a
    // fixture member it outlives the spaces local to a test.
    WindowOverlaySpace::PointerSource source() {
        return {.installMonitor =
                    [this](std::function<void(int)> handler) {
                        if (refuse) return false;
                        monitor = std::move(handler);
                        return true;
                    },
                .removeMonitor = [this] { monitor = nullptr; },
                .isButtonPressed = [this] { return pressed; },
                .dragChangeCount = [this] { return dragCount; }};
    }
    // The state is set before the handler runs, so a handler that asks isButtonPressed gets the
    // new value; release() keeps the same order.
    void press() {
        pressed = true;
        if (monitor) monitor(1);
    }
    void release() {
        pressed = false;
        if (monitor) monitor(2);
    }
};

class WindowOverlaySpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_desktop.addDisplay(
            {.name = QStringLiteral("Main"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        m_desktop.addSpace(QStringLiteral("1"), {.id = 1});
        // The second space gives the focus test a place for a window that is not visible.
        m_desktop.addSpace(QStringLiteral("1"), {.id = 2});
    }
    std::unique_ptr<WindowOverlaySpace> make(int32_t level = raised) {
        return std::make_unique<WindowOverlaySpace>(m_desktop.platform(), level, m_pointer.source());
    }
    // Gives -1 when the layer does not know the space, so a missing space cannot pass for one at
    // level 0.
    int levelOf(const WindowOverlaySpace& space) { return m_desktop.overlayLayer().level(space.id()).value_or(-1); }

    platform::sim::SimDesktop m_desktop;
    FakePointer m_pointer;
};

TEST_F(WindowOverlaySpaceTest, a_released_hold_stays_raised_for_one_second_unless_held_again_or_the_space_changes) {
    auto space = make();
    EXPECT_EQ(levelOf(*space), 0);
    space->setHeld(true);
    EXPECT_EQ(levelOf(*space), raised);
    space->setHeld(false);
    m_desktop.advance(900ms);
    EXPECT_EQ(levelOf(*space), raised);
    space->setHeld(true); // within the second: the drop is cancelled
    // Goes well past the end of the first release's second, so a drop that was not cancelled would
    // show up here.
    m_desktop.advance(2s);
    EXPECT_EQ(levelOf(*space), raised);

    space->setHeld(false);
    // At the space change 900 ms of the second are left, and they are cut to 250 ms: the space is
    // still up after 200 ms and down after 300 ms. Without the cut it would still be raised at the
    // last check.
    m_desktop.advance(100ms);
    space->handleProcessEvent(ProcessEvent::spaceChange()); // the rest of the raise shrinks to 0.25 s
    m_desktop.advance(200ms);
    EXPECT_EQ(levelOf(*space), raised);
    m_desktop.advance(100ms);
    EXPECT_EQ(levelOf(*space), 0);
}

TEST_F(WindowOverlaySpaceTest, a_focus_request_raises_only_for_a_window_off_the_visible_spaces) {
    auto space = make();
    const platform::WindowId here =
        m_desktop.addWindow({.ownerPid = 900, .frame = {0, 0, 10, 10}, .isOnScreen = true, .space = 1});
    const platform::WindowId there = m_desktop.addWindow({.ownerPid = 900, .frame = {0, 0, 10, 10}, .space = 2});
    space->handleFocusRequest(here);
    EXPECT_EQ(levelOf(*space), 0);
    space->handleFocusRequest(there);
    EXPECT_EQ(levelOf(*space), raised);
    // No hold is involved, so the raise made by the request has to end by itself within the
    // second.
    m_desktop.advance(1s);
    EXPECT_EQ(levelOf(*space), 0);
}

TEST_F(WindowOverlaySpaceTest, resting_elevated_drops_to_zero_only_during_a_drag) {
    auto space = make();
    space->setRestsElevated(true);
    EXPECT_EQ(levelOf(*space), raised);
    m_pointer.press(); // a plain click
    // The drag count has not moved since the press, so the held button alone does not lower the
    // space.
    m_desktop.advance(100ms);
    m_pointer.release();
    m_desktop.advance(1s);
    EXPECT_EQ(levelOf(*space), raised);

    m_pointer.press();
    ++m_pointer.dragCount; // something is being dragged
    // A changed count calls no handler, so the space needs some time to notice it while the button
    // is down.
    m_desktop.advance(100ms);
    EXPECT_EQ(levelOf(*space), 0);
    m_pointer.release();
    // The space does not return at the moment of release: it is still at 0 after 200 ms and back
    // at 100 after 300 ms.
    m_desktop.advance(200ms);
    EXPECT_EQ(levelOf(*space), 0);
    m_desktop.advance(100ms);
    EXPECT_EQ(levelOf(*space), raised);

    space->setRestsElevated(false);
    EXPECT_EQ(levelOf(*space), 0);
    // The monitor is needed only while resting elevated and must be removed with it.
    EXPECT_FALSE(m_pointer.monitor);
}

TEST_F(WindowOverlaySpaceTest, without_a_mouse_monitor_it_does_not_rest_elevated) {
    test::LogLines log;
    // The fake then keeps no handler and press() would tell the space nothing; the space has to
    // stay at 0 and log the reason.
    m_pointer.refuse = true;
    auto space = make();
    space->setRestsElevated(true);
    EXPECT_EQ(levelOf(*space), 0);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("ERROR Overlay Space: no global mouse monitor, resting at 0 | ")));
}

TEST_F(WindowOverlaySpaceTest, another_processs_pop_up_menu_over_a_member_drops_a_resting_space_until_it_goes) {
    auto space = make();
    QWindow member;
    member.setGeometry(100, 100, 400, 300);
    member.show();
    space->add(&member);
    // Adding a window puts it into the space's layer, looked up here by its native window number.
    EXPECT_EQ(m_desktop.overlayLayer().layerOf(uint32_t(member.winId())), space->id());
    space->setRestsElevated(true);
    ASSERT_EQ(levelOf(*space), raised);

    // Every menu has the pop-up level and lies on screen in space 1, so the cases differ only in
    // owner and frame.
    const auto menu = [&](pid_t pid, QRectF frame) {
        return m_desktop.addWindow({.ownerPid = pid,
                                    .frame = frame,
                                    .level = platform::WindowLevel::popUpMenu,
                                    .isOnScreen = true,
                                    .space = 1});
    };
    // It lies wholly inside the member, so only its owner, the test process itself, keeps it from
    // counting.
    menu(getpid(), {150, 150, 100, 100}); // ours
    menu(900, {1000, 700, 100, 100});     // elsewhere
    m_desktop.settle();
    EXPECT_EQ(levelOf(*space), raised);

    // The menu starts at (450, 350) and the member ends at (500, 400), so they share just a 50 x
    // 50 corner: a partial overlap is enough.
    const platform::WindowId covering = menu(900, {450, 350, 100, 100});
    m_desktop.settle();
    EXPECT_EQ(levelOf(*space), 0);
    EXPECT_EQ(space->coveringWindows(), QList<uint32_t>{covering});
    m_desktop.windowServer().removeWindow(covering);
    m_desktop.settle();
    EXPECT_EQ(levelOf(*space), raised);
}

TEST_F(WindowOverlaySpaceTest, level_zero_never_rises_and_the_level_line_comes_only_on_a_change) {
    test::LogLines log;
    auto flat = make(0);
    flat->setHeld(true);
    flat->setRestsElevated(true);
    // The last of three causes that would raise another space; with a raised level of 0 there is
    // no change, and so no log line either.
    flat->handleFocusRequest(12345);
    EXPECT_EQ(levelOf(*flat), 0);
    EXPECT_TRUE(log.lines().isEmpty());

    auto space = make();
    space->setHeld(true);
    // The repeated hold leaves the level at 100. Comparing the whole list proves that it adds no
    // second line.
    space->setHeld(true);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("DEBUG Overlay Space level 0 -> 100 | held=true, "
                                                      "awaitingCommit=false, elevatedAtRest=false, drag=false, "
                                                      "covering=[]")});
}

TEST_F(WindowOverlaySpaceTest, creation_fails_without_a_layer) {
    // Must come before make(), since the constructor is what creates the space and throws.
    m_desktop.overlayLayer().setAvailable(false);
    try {
        make();
        FAIL() << "made a space without a layer";
    } catch (const WindowSpaceError& error) {
        EXPECT_EQ(error.name(), QStringLiteral("SLSSpaceCreate"));
    }
}

} // namespace
} // namespace paneforge
