#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include "TestWidgetModule.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <QWidget>

using namespace std::chrono_literals;

namespace quayline {
namespace {

class WidgetVisibilityX11Test : public test::X11Test {};

// A face on a real X window ticks while the window is mapped and stops when it is unmapped or its dock
// hides; virtual time only counts the runs.
TEST_F(WidgetVisibilityX11Test, unmapping_the_window_or_hiding_the_dock_stops_the_tick) {
    auto time = std::make_shared<platform::sim::VirtualTime>();
    platform::sim::VirtualClock clock(time);
    platform::sim::VirtualScheduler scheduler(time);
    scheduler.takeControl();

    QWidget window;
    window.resize(80, 48);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); },
                                test::helperStartTimeout));

    BlankWidgetFace face;
    int runs = 0;
    widgetTick(face, clock, scheduler, 1, [&] { ++runs; });
    face.visibility().attach(window.windowHandle());
    EXPECT_TRUE(face.visibility().isVisible());
    EXPECT_EQ(runs, 1);
    scheduler.advance(2s);
    EXPECT_EQ(runs, 3);

    window.hide();
    ASSERT_TRUE(test::waitUntil([&] { return !face.visibility().isVisible(); }));
    scheduler.advance(10s);
    EXPECT_EQ(runs, 3) << "no tick while the window is unmapped";

    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return face.visibility().isVisible(); }, test::helperStartTimeout));
    EXPECT_EQ(runs, 4) << "it runs at once when it shows again";

    face.visibility().setDockAutoHidden(true);
    scheduler.advance(10s);
    EXPECT_EQ(runs, 4) << "no tick while the dock is hidden";
    face.visibility().setDockAutoHidden(false);
    EXPECT_EQ(runs, 5);

    // The dock says so on its window while its bar is slid off the screen.
    window.windowHandle()->setProperty(WidgetVisibilityView::dockSlidOffscreenProperty, true);
    ASSERT_TRUE(test::waitUntil([&] { return !face.visibility().isVisible(); }));
    scheduler.advance(10s);
    EXPECT_EQ(runs, 5) << "no tick while the bar is slid off";
    window.windowHandle()->setProperty(WidgetVisibilityView::dockSlidOffscreenProperty, false);
    ASSERT_TRUE(test::waitUntil([&] { return face.visibility().isVisible(); }));
    EXPECT_EQ(runs, 6);
}

} // namespace
} // namespace quayline
