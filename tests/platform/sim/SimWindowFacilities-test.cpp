/*
 * Tests the window side of the simulated desktop: front process, menu notices, window capture and
 * the step from device to logical pixels. The facilities work on the windows of one desktop, so a
 * window added or changed there shows up in the others. Notices are read after settle.
 */
#include "platform/sim/SimConnectionNotifier.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFrontProcess.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace platform::sim {
namespace {

class SimWindowFacilitiesTest : public ::testing::Test {
protected:
    // Adds a visible 120 x 80 window; the newest one is in front, which the front process test
    // depends on.
    WindowId addWindow(pid_t pid, int32_t level = WindowLevel::normal) {
        return m_desktop.addWindow({.ownerPid = pid, .frame = {0, 0, 120, 80}, .level = level, .isOnScreen = true});
    }
    SimDesktop m_desktop;
};

TEST_F(SimWindowFacilitiesTest, the_front_process_owns_the_frontmost_window_and_can_be_handed_over) {
    const WindowId first = addWindow(100);
    addWindow(200);
    SimFrontProcess& front = m_desktop.frontProcess();
    EXPECT_EQ(front.frontProcessID(), 200);
    // Handing over moves the process's window to the front of the window server's order, so both
    // views must agree.
    EXPECT_TRUE(front.makeFront(100));
    EXPECT_EQ(m_desktop.windowServer().windowIds().first(), first);
    EXPECT_EQ(front.frontProcessID(), 100);
    EXPECT_FALSE(front.makeFront(300));
    // A request for a process without a window is refused, yet still recorded.
    EXPECT_EQ(front.requests(), (QList<int32_t>{100, 300}));
}

TEST_F(SimWindowFacilitiesTest, pop_up_menus_are_announced_as_added_to_and_removed_from_their_space) {
    SimConnectionNotifier& notifier = m_desktop.connectionNotifier();
    ASSERT_TRUE(notifier.registerNotification(ConnectionNotifier::windowAddedToSpace, 1));
    ASSERT_TRUE(notifier.registerNotification(ConnectionNotifier::windowRemovedFromSpace, 1));
    QSignalSpy spy(&notifier, &ConnectionNotifier::notified);
    addWindow(100); // an ordinary window: nothing
    const WindowId menu = addWindow(100, WindowLevel::popUpMenu);
    // The notice may arrive later than addWindow returns, so pending work is run before counting.
    m_desktop.settle();
    ASSERT_EQ(spy.count(), 1);
    // Both sides drop their first eight bytes, so the match rests on the bytes after them.
    EXPECT_EQ(spy.at(0).at(1).toByteArray().mid(8), SimConnectionNotifier::windowSpaceData(menu, 0).mid(8));
    m_desktop.windowServer().removeWindow(menu);
    m_desktop.settle();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<uint32_t>(), uint32_t(ConnectionNotifier::windowRemovedFromSpace));
}

TEST_F(SimWindowFacilitiesTest, captured_windows_are_their_frame_size_and_minimized_ones_have_no_pixels) {
    const WindowId window = addWindow(100);
    const std::optional<QImage> image =
        m_desktop.windowCapture().captureWindow(window, WindowCapture::Resolution::nominal);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(120, 80));
    m_desktop.windowServer().setMinimized(window, true);
    EXPECT_FALSE(m_desktop.windowCapture().captureWindow(window, WindowCapture::Resolution::nominal).has_value());
}

} // namespace
} // namespace platform::sim

namespace platform::sim {
namespace {

// Like a real window server the simulated one keeps device pixels; what the product reads of it is logical.
TEST(SimDevicePixels, at_a_ratio_of_two_windows_and_the_pointer_are_told_in_logical_pixels) {
    SimDesktop desktop;
    // At a ratio of 2 device values are halved on the way out: the window at (200, 100) sized 800
    // x 600 is told as (100, 50) sized 400 x 300.
    desktop.addDisplay({.name = QStringLiteral("Dense"), .frame = {0, 0, 1440, 900}, .devicePixelRatio = 2});
    Platform& platform = desktop.platform();
    // Listens on the platform's window server, whose notices carry logical frames, not on the
    // simulated one that takes device frames.
    QSignalSpy changed(&platform.windowServer(), &WindowServer::windowChanged);
    const WindowId id = desktop.addWindow({.ownerPid = 1000, .frame = {200, 100, 800, 600}});
    EXPECT_EQ(platform.windowServer().window(id)->frame, QRectF(100, 50, 400, 300));
    EXPECT_EQ(platform.windowServer().windows().value(0).frame, QRectF(100, 50, 400, 300));
    desktop.windowServer().setFrame(id, {400, 100, 800, 600});
    // The spy was there before the window was added, so a count of 1 also shows that adding is not
    // told as a change.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<WindowInfo>().frame, QRectF(200, 50, 400, 300));

    desktop.input().setPointerPosition({2000, 1000});
    EXPECT_EQ(platform.input().pointerPosition(), QPointF(1000, 500));
    // The other direction doubles: a warp to the logical point (10, 20) puts the device pointer at
    // (20, 40).
    ASSERT_TRUE(platform.input().warpPointer({10, 20}));
    EXPECT_EQ(desktop.input().devicePointerPosition(), QPointF(20, 40));
}

} // namespace
} // namespace platform::sim
