#include "dock/cells/PagedDockControl.h"

#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/PagedScrollOverlay.h"
#include "dock/icon/PageIndicatorStrip.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockControlKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class PagedDockControlTest : public ::testing::Test {
protected:
    PagedDockControl::Inputs inputs(int count, int index) {
        PagedDockControl::Inputs in;
        in.iconId = QStringLiteral("profileButton");
        for (int i = 0; i < count; ++i)
            in.items.push_back({QStringLiteral("p%1").arg(i), nullptr, QStringLiteral("P%1").arg(i), std::nullopt});
        in.activeIndex = index;
        in.liveItemCount = count;
        in.liveCurrentIndex = index;
        in.scrollRouter = &router;
        in.onPreview = [this](int i) { previews.push_back(i); };
        in.onCommit = [this](int i) { commits.push_back(i); };
        in.onPrimaryAction = [this] { ++primary; };
        return in;
    }
    static ScrollInput wheel(double delta) {
        ScrollInput input;
        input.device = ScrollInput::Device::wheel;
        input.delta = delta;
        return input;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    DockScrollRouter router{desktop.platform().clock()};
    std::vector<int> previews;
    std::vector<int> commits;
    int primary = 0;
};

TEST_F(PagedDockControlTest, scrolling_previews_each_new_item_and_commits_the_settled_one_after_a_wheel_pause) {
    PagedDockControl control(desktop.platform(), inputs(3, 0));
    ASSERT_TRUE(control.scrollOverlay()->isRegistered());
    EXPECT_FALSE(control.indicator()->isHidden());

    router.overlayHandler()(wheel(-20)); // 0.57 items forward
    EXPECT_TRUE(control.pager().isActive());
    EXPECT_EQ(previews, std::vector<int>({1}));
    router.overlayHandler()(wheel(-35));
    EXPECT_EQ(previews, std::vector<int>({1, 2}));
    EXPECT_TRUE(commits.empty());
    desktop.advance(350ms);
    EXPECT_EQ(commits, std::vector<int>({2}));
    EXPECT_FALSE(control.pager().isActive());
}

TEST_F(PagedDockControlTest, one_item_takes_no_scroll_overlay_and_shows_no_strip) {
    PagedDockControl control(desktop.platform(), inputs(1, 0));
    EXPECT_FALSE(router.hasOverlay());
    EXPECT_TRUE(control.indicator()->isHidden());
}

TEST_F(PagedDockControlTest, a_click_runs_the_primary_action_and_a_cycle_advances_with_wrap) {
    PagedDockControl control(desktop.platform(), inputs(3, 2));
    DockPointerEvent press;
    press.kind = DockPointerEvent::Kind::press;
    press.button = Qt::LeftButton;
    press.position = QPointF(10, 10);
    control.pointerEvent(press);
    DockPointerEvent release = press;
    release.kind = DockPointerEvent::Kind::release;
    control.pointerEvent(release);
    EXPECT_EQ(primary, 1);

    PagedDockControl::Inputs next = inputs(3, 2);
    next.cycleGeneration = 1;
    control.setInputs(next);
    EXPECT_EQ(commits, std::vector<int>({0}));

    // Only the dock on the pointer's screen advances.
    next.cycleGeneration = 2;
    next.isOnPointerScreen = [] { return false; };
    control.setInputs(next);
    EXPECT_EQ(commits, std::vector<int>({0}));
}

} // namespace
} // namespace quayline
