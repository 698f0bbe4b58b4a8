#include "dock/cells/PagedDockControl.h"

#include "core/ScreenIdentity.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/PagedScrollOverlay.h"
#include "dock/icon/PageIndicatorStrip.h"
#include "dock/windows/DockFrameStore.h"
#include "panels/host/PanelCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "settings/store/DockControlKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class PagedDockControlTest : public ::testing::Test {
protected:
    PagedDockControlTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        desktop.displays().setPointerLocation({300, 300});
    }
    PagedDockControl::Inputs inputs(int count, int index) {
        PagedDockControl::Inputs in;
        in.iconId = QStringLiteral("profileButton");
        for (int i = 0; i < count; ++i)
            in.items.push_back({QStringLiteral("p%1").arg(i), nullptr, QStringLiteral("P%1").arg(i), std::nullopt});
        in.activeIndex = index;
        in.screenIdentifier = mainScreen();
        in.liveItemCount = count;
        in.liveCurrentIndex = index;
        in.scrollRouter = &router;
        in.onPreview = [this](int i) { previews.push_back(i); };
        in.onCommit = [this](int i) { commits.push_back(i); };
        in.onPrimaryAction = [this] { ++primary; };
        return in;
    }
    // The main display's identifier, under the pointer.
    QString mainScreen() const {
        const platform::Displays& displays = desktop.platform().displays();
        return ScreenIdentity::stableIdentifier(displays, *displays.mainDisplay());
    }
    // One step of the keyboard's cycle, heard by the control.
    static void cycle(PagedDockControl& control, PagedDockControl::Inputs& in) {
        ++in.cycleGeneration;
        control.setInputs(in);
    }
    static DockPointerEvent pointer(DockPointerEvent::Kind kind, QPointF at = {10, 10}) {
        DockPointerEvent event;
        event.kind = kind;
        event.position = at;
        const bool button = kind == DockPointerEvent::Kind::press || kind == DockPointerEvent::Kind::release;
        event.button = button ? Qt::LeftButton : Qt::NoButton;
        event.buttons = kind == DockPointerEvent::Kind::press ? Qt::LeftButton : Qt::NoButton;
        return event;
    }
    void hover(PagedDockControl& control, bool on) {
        control.pointerEvent(pointer(on ? DockPointerEvent::Kind::enter : DockPointerEvent::Kind::leave));
        desktop.advance(100ms);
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
    PanelCoordinator panels(desktop.platform());
    PagedDockControl::Inputs in = inputs(3, 0);
    in.showsPanel = true;
    in.panels = &panels;
    PagedDockControl control(desktop.platform(), in);
    PanelCoordinator::DismissalContainerRequest picker;
    picker.id = QStringLiteral("profileButton-pagedPicker");
    panels.showInDismissalContainer(picker);
    EXPECT_FALSE(router.hasOverlay()) << "the dock's scrolling is its own until the control is hovered";
    hover(control, true);
    ASSERT_TRUE(control.scrollOverlay()->isRegistered());
    EXPECT_FALSE(control.indicator()->isHidden());

    router.overlayHandler()(wheel(-20)); // 0.57 items forward
    EXPECT_TRUE(control.pager().isActive());
    EXPECT_EQ(previews, std::vector<int>({1}));
    router.overlayHandler()(wheel(-35));
    EXPECT_EQ(previews, std::vector<int>({1, 2}));
    EXPECT_EQ(control.indicator()->inputs().activeIndex, 2);
    EXPECT_TRUE(commits.empty());
    hover(control, false); // the gesture outlives the hover
    EXPECT_TRUE(router.hasOverlay());
    desktop.advance(350ms);
    EXPECT_EQ(commits, std::vector<int>({2}));
    EXPECT_FALSE(control.pager().isActive());
    EXPECT_FALSE(router.hasOverlay());
    EXPECT_EQ(panels.currentlyDisplayedID(), picker.id) << "a plain scroll leaves the picker up";
}

TEST_F(PagedDockControlTest, a_wheel_turned_across_the_paging_axis_is_ignored) {
    PagedDockControl::Inputs in = inputs(3, 1);
    PagedDockControl control(desktop.platform(), in);
    hover(control, true);
    ScrollInput across = wheel(0);
    across.lateralDelta = 12; // the control has no paging-axis fallback
    router.overlayHandler()(across);
    EXPECT_FALSE(control.pager().isActive()) << "no gesture begins";
    desktop.advance(350ms);
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(commits.empty()) << "nor does it step back";
    router.overlayHandler()(wheel(-20));
    EXPECT_EQ(previews, std::vector<int>({2}));
}

TEST_F(PagedDockControlTest, one_item_takes_no_scroll_overlay_and_shows_no_strip) {
    PagedDockControl control(desktop.platform(), inputs(1, 0));
    hover(control, true);
    EXPECT_FALSE(router.hasOverlay());
    EXPECT_TRUE(control.indicator()->isHidden());
}

TEST_F(PagedDockControlTest, a_press_released_anywhere_runs_the_primary_action_and_a_cycle_advances_with_wrap) {
    PagedDockControl control(desktop.platform(), inputs(3, 2));
    control.setFrame({0, 0, 26, 48});
    EXPECT_TRUE(control.pointerEvent(pointer(DockPointerEvent::Kind::press)));
    control.pointerEvent(pointer(DockPointerEvent::Kind::release, {300, -80}));
    EXPECT_EQ(primary, 1);

    PagedDockControl::Inputs next = inputs(3, 2);
    next.screenIdentifier.clear();
    cycle(control, next);
    EXPECT_TRUE(commits.empty()) << "a control that knows no display does not step";
    EXPECT_FALSE(control.pager().isActive());
    next.screenIdentifier = mainScreen();
    cycle(control, next);
    EXPECT_EQ(commits, std::vector<int>({0}));
    EXPECT_EQ(control.pager().lastSnappedIndex(), 0);
    control.setInputs(next); // the same generation again
    EXPECT_EQ(commits, std::vector<int>({0}));
}

// Each step closes this control's picker where one is up; the step's end closes it again. Another control's panel
// stays.
TEST_F(PagedDockControlTest, quick_cycle_steps_keep_paging_on_until_a_moment_after_the_last_and_close_the_picker) {
    PanelCoordinator panels(desktop.platform());
    PagedDockControl::Inputs in = inputs(3, 0);
    in.showsPanel = true;
    in.panels = &panels;
    PagedDockControl control(desktop.platform(), in);
    const auto step = [&] {
        cycle(control, in);
        in.liveCurrentIndex = commits.back();
    };
    PanelCoordinator::DismissalContainerRequest picker;
    picker.id = QStringLiteral("profileButton-pagedPicker");
    panels.showInDismissalContainer(picker);
    step();
    EXPECT_FALSE(panels.currentlyDisplayedID());
    EXPECT_TRUE(control.pager().isActive());
    EXPECT_EQ(control.pager().currentIndex(), 1);
    desktop.advance(1000ms);
    step();
    EXPECT_EQ(control.pager().currentIndex(), 2);

    desktop.advance(1400ms); // 2.4 s after the first step
    EXPECT_TRUE(control.pager().isActive());
    desktop.advance(150ms);
    EXPECT_FALSE(control.pager().isActive());
    EXPECT_EQ(commits, std::vector<int>({1, 2}));

    PanelCoordinator::DismissalContainerRequest other;
    other.id = QStringLiteral("profileButton");
    panels.showInDismissalContainer(other);
    step();
    desktop.advance(2s);
    EXPECT_EQ(panels.currentlyDisplayedID(), other.id);
}

TEST_F(PagedDockControlTest, a_scroll_gesture_begun_after_a_cycle_step_pages_on_past_the_steps_end) {
    PagedDockControl::Inputs in = inputs(3, 0);
    PagedDockControl control(desktop.platform(), in);
    cycle(control, in);
    in.liveCurrentIndex = 1;
    control.setInputs(in);
    hover(control, true);
    desktop.advance(1300ms);
    router.overlayHandler()(wheel(-20)); // from the second item towards the third
    desktop.advance(200ms);              // the step's end has passed
    EXPECT_TRUE(control.pager().isActive());
    desktop.advance(300ms);
    EXPECT_EQ(commits, std::vector<int>({1, 2}));
}

// A step that lands while the wheel turns moves the running gesture on, and the strip shows the step's item at
// once; the gesture, still going when the step's time is up, ends with its own commit and closes the picker as the
// step's end would have.
TEST_F(PagedDockControlTest, a_cycle_step_inside_a_running_gesture_leaves_the_gesture_to_end_it) {
    PanelCoordinator panels(desktop.platform());
    PagedDockControl::Inputs in = inputs(4, 0);
    in.showsPanel = true;
    in.panels = &panels;
    PagedDockControl control(desktop.platform(), in);
    hover(control, true);
    router.overlayHandler()(wheel(-75)); // the gesture begins on the first item and previews the third
    ASSERT_EQ(previews, std::vector<int>({2}));
    cycle(control, in); // the owner has not moved: the step goes from the first item to the second
    EXPECT_EQ(commits, std::vector<int>({1}));
    EXPECT_EQ(control.indicator()->inputs().activeIndex, 1) << "the strip shows the step's item, not the preview";
    in.liveCurrentIndex = 1;
    control.setInputs(in);
    EXPECT_FALSE(control.isCycleDismissPending());
    PanelCoordinator::DismissalContainerRequest picker;
    picker.id = QStringLiteral("profileButton-pagedPicker");
    panels.showInDismissalContainer(picker);
    for (int i = 0; i < 9; ++i) { // 1.8 s of small turns either way
        desktop.advance(200ms);
        router.overlayHandler()(wheel(i % 2 ? -5 : 5));
        ASSERT_TRUE(control.pager().isActive());
        ASSERT_EQ(control.indicator()->inputs().activeIndex, 1);
    }
    EXPECT_EQ(previews, std::vector<int>({2})) << "turning about the step's item previews nothing new";
    desktop.advance(400ms);
    EXPECT_EQ(commits, std::vector<int>({1, 1})) << "the gesture ends where the step put it, not on the first item";
    EXPECT_FALSE(control.pager().isActive());
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

// The strip reads the bar's frame store; a store that has gone is seen as none.
TEST_F(PagedDockControlTest, a_strip_whose_frame_store_went_first_draws_without_it) {
    auto store = std::make_unique<DockFrameStore>();
    store->update(QRectF(0, 0, 600, 60));
    PagedDockControl::Inputs in = inputs(3, 0);
    in.dockFrameStore = store.get();
    PagedDockControl control(desktop.platform(), in);
    control.setFrame({0, 0, 48, 48});
    store.reset();
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    control.paintTree(painter);
    EXPECT_FALSE(control.indicator()->inputs().dockFrameStore);
}

} // namespace
} // namespace quayline
