/*
 * Drives paging through the dock's scroll router on simulated time, first with the overlay on its
 * own and then with the whole control. Events go in through the handler of the registered overlay
 * and come back out as previews, commits and stretches, which the fixtures record in vectors. A
 * commit also writes `current`, which the code under test reads back as the committed item, so
 * consecutive pagings build on one another. Delays pass when a test advances the simulated
 * desktop, so an assertion before an advance checks what happens at once and one after it checks
 * what was scheduled.
 */
#include "dock/cells/PagedDockControl.h"

#include "core/ScreenIdentity.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/PagedPickerPanelSource.h"
#include "dock/cells/PagedScrollOverlay.h"
#include "dock/icon/PageIndicatorStrip.h"
#include "dock/windows/DockFrameStore.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Device = ScrollInput::Device;

// `lateral` is the movement along the dock and `cross` the movement across it. Wheel ticks keep
// the default phase of none; trackpad events need a phase, as their end or cancellation is what
// commits.
ScrollInput input(Device device, double lateral, double cross = 0, ScrollPhase phase = ScrollPhase::none) {
    ScrollInput in;
    in.device = device;
    in.lateralDelta = lateral;
    in.delta = cross;
    in.phase = phase;
    return in;
}

// ---- The overlay on its own: events in, previews and commits out, on sim time.

struct OverlayStep {
    int afterMs = 0; // sim time passed before the event
    ScrollInput event;
};

// One row of the paging table. `previews` and `commits` are compared as whole sequences, so an
// extra, missing or reordered callback fails the case.
struct OverlayCase {
    // Also used as the test's name suffix, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    bool wraps = true;
    bool fallback = false;
    int start = 0;
    std::vector<OverlayStep> steps;
    std::vector<int> previews;
    std::vector<int> commits; // after everything has settled
};

// GoogleTest finds this by argument-dependent lookup and prints the name when a case fails, in
// place of a dump of the struct's bytes.
void PrintTo(const OverlayCase& c, std::ostream* os) {
    *os << c.name;
}

// Not derived from ::testing::Test, so that it can be combined with either Test or TestWithParam
// without bringing in a second Test base. Overlays are made as locals in the test bodies and so
// are destroyed before the router and state they work with.
class OverlayFixture {
protected:
    // Declared first so that it is in place before the other members are built and goes after
    // them.
    test::TemporarySettingsStore settings;
    // Must come before the router and the state, which are constructed from its platform.
    platform::sim::SimDesktop desktop;
    DockScrollRouter router{desktop.platform().clock()};
    PagedScrollState state{desktop.platform()};
    std::vector<int> previews, commits, activations;
    std::vector<double> stretches;
    // The committed item and the item count are read through callbacks at the time of use, so a
    // test may change them after making the overlay.
    int current = 0;
    int count = 3;

    // Every callback captures the fixture, so the overlay must not outlive it. Registration is
    // left to the test, as several tests check what happens around it.
    std::unique_ptr<PagedScrollOverlay> make(QString owner, bool fallback, double pixels = 35) {
        auto overlay =
            std::make_unique<PagedScrollOverlay>(desktop.platform().scheduler(), state, owner, pixels, fallback);
        overlay->itemCount = [this] { return count; };
        overlay->currentIndex = [this] { return current; };
        overlay->onActivate = [this] { activations.push_back(current); };
        overlay->onStretch = [this](double s) { stretches.push_back(s); };
        overlay->onPreviewIndex = [this](int i) { previews.push_back(i); };
        // Storing the index closes the loop: the next paging asks currentIndex and starts from the
        // item just committed.
        overlay->onCommit = [this](int i) {
            commits.push_back(i);
            current = i;
        };
        return overlay;
    }
    // Goes through the router and not straight to the overlay, so the registration is exercised
    // too. An overlay must be registered before this is called.
    void route(const ScrollInput& event) { router.overlayHandler()(event); }
};

class PagedScrollOverlayCases : public OverlayFixture, public ::testing::TestWithParam<OverlayCase> {};

// Runs one row: set wrapping and the starting item, register, replay the steps, then let
// everything settle. Whatever the input was, the paging must have ended and the stretch must be
// back at 1.
TEST_P(PagedScrollOverlayCases, pages_previews_and_commits) {
    const OverlayCase& c = GetParam();
    state.setWrapsAround(c.wraps);
    current = c.start;
    auto overlay = make(QStringLiteral("test"), c.fallback);
    overlay->registerWith(router, true, true);
    // An assertion that stops the test, since the steps below need a registered handler to call.
    ASSERT_TRUE(router.hasOverlay());
    for (const OverlayStep& step : c.steps) {
        // The time passes before the event, so a step's delay is the gap since the previous one.
        desktop.advance(std::chrono::milliseconds(step.afterMs));
        route(step.event);
    }
    // Longer than the default idle delay, so a wheel paging has committed by now; the control
    // tests below see that commit within 350 ms.
    desktop.advance(1s);
    EXPECT_EQ(previews, c.previews);
    EXPECT_EQ(commits, c.commits);
    EXPECT_FALSE(state.isActive());
    // Ignored input may never report a stretch, so an empty record counts as being at rest.
    EXPECT_EQ(stretches.empty() ? 1.0 : stretches.back(), 1.0) << "back at rest";
}

// The events shared by the table and the tests below. A wheel tick stands alone, while a swipe is
// a run of changed events closed by an end that carries no movement of its own.
const ScrollInput wheelForward = input(Device::wheel, 1);
const ScrollInput wheelBack = input(Device::wheel, -1);
const ScrollInput swipe = input(Device::fluidGesture, 40, 0, ScrollPhase::changed);
const ScrollInput swipeEnd = input(Device::fluidGesture, 0, 0, ScrollPhase::ended);

// With three items, a step back from 0 gives 2 when wrapping. Without wrapping there is no
// preview, yet the paging did begin and commits 0. The fallback reverses the across-dock value:
// from item 1, a cross delta of 1 becomes a step back to 0, and -40 counts as 40 forward. In the
// last case a lateral delta of exactly 1 is still used; had the cross delta of 40 been taken, the
// result would be 2. The four swipes fall within 30 ms, so they move one item despite adding up to
// 160.
INSTANTIATE_TEST_SUITE_P(
    Input, PagedScrollOverlayCases,
    ::testing::Values(
        OverlayCase{"wheel_step_forward", true, false, 0, {{0, wheelForward}}, {1}, {1}},
        // The state ignores input for 0.3 s after a snap: three quick ticks move one item, committed once.
        OverlayCase{"quick_wheel_ticks_move_one",
                    true,
                    false,
                    0,
                    {{0, wheelForward}, {100, wheelForward}, {100, wheelForward}},
                    {1},
                    {1}},
        // Ticks 0.5 s apart are each their own paging, each starting from the committed item.
        OverlayCase{
            "slow_wheel_ticks_each_commit", true, false, 0, {{0, wheelForward}, {500, wheelForward}}, {1, 2}, {1, 2}},
        OverlayCase{"wheel_wraps_back_past_the_first", true, false, 0, {{0, wheelBack}}, {2}, {2}},
        OverlayCase{"wheel_stops_at_the_first_without_wrap", false, false, 0, {{0, wheelBack}}, {}, {0}},
        OverlayCase{"wheel_forward_wraps_past_the_last", true, false, 2, {{0, wheelForward}}, {0}, {0}},
        // Nothing along the dock and no fallback: no step either way, nothing begins.
        OverlayCase{
            "vertical_wheel_without_fallback_is_ignored", true, false, 1, {{0, input(Device::wheel, 0, 1)}}, {}, {}},
        // With the fallback the across-dock component pages, reversed.
        OverlayCase{"vertical_wheel_with_fallback_pages", true, true, 1, {{0, input(Device::wheel, 0, 1)}}, {0}, {0}},
        OverlayCase{"trackpad_previews_and_commits_on_its_end",
                    true,
                    false,
                    0,
                    {{0, swipe}, {10, swipe}, {10, swipe}, {10, swipe}, {10, swipeEnd}},
                    {1},
                    {1}},
        OverlayCase{"trackpad_cancelled_commits_too",
                    true,
                    false,
                    0,
                    {{0, swipe},
                     {10, swipe},
                     {10, swipe},
                     {10, swipe},
                     {10, input(Device::fluidGesture, 0, 0, ScrollPhase::cancelled)}},
                    {1},
                    {1}},
        // Below a point along the dock the fallback takes the reversed across-dock component.
        OverlayCase{"small_lateral_falls_back_to_the_cross_delta",
                    true,
                    true,
                    0,
                    {{0, input(Device::fluidGesture, 0.5, -40, ScrollPhase::changed)},
                     {10, input(Device::fluidGesture, 0.5, -40, ScrollPhase::changed)},
                     {10, input(Device::fluidGesture, 0.5, -40, ScrollPhase::changed)},
                     {10, input(Device::fluidGesture, 0.5, -40, ScrollPhase::changed)},
                     {10, swipeEnd}},
                    {1},
                    {1}},
        OverlayCase{
            "a_point_along_the_dock_is_used_as_it_is", true, true, 0, {{0, input(Device::wheel, 1, 40)}}, {1}, {1}}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

class PagedScrollOverlayTest : public OverlayFixture, public ::testing::Test {};

// Registration depends on the count at the moment of the call, and unregistering on who owns the
// router at that moment.
TEST_F(PagedScrollOverlayTest, one_item_leaves_the_router_alone_and_another_owner_is_not_cleared) {
    count = 1;
    auto overlay = make(QStringLiteral("first"), false);
    overlay->registerWith(router, true, true);
    EXPECT_FALSE(overlay->isRegistered());
    EXPECT_FALSE(router.hasOverlay());

    // The same overlay can register now without being rebuilt, because the count is read live.
    count = 3;
    overlay->registerWith(router, true, true);
    EXPECT_TRUE(router.overlayBlocksScroll());
    EXPECT_TRUE(router.overlayAcceptsWheelFallback());
    auto other = make(QStringLiteral("second"), false);
    other->registerWith(router, true, false);
    // The second overlay has taken the router over, so the first one's unregister must leave it
    // alone. Otherwise a control losing its hover late would cut off the one hovered after it.
    overlay->unregister();
    EXPECT_EQ(router.overlayOwner(), QStringLiteral("second"));
    EXPECT_TRUE(router.hasOverlay());
    other.reset();
    EXPECT_FALSE(router.hasOverlay()) << "an overlay that goes gives the router back";
}

// Trackpad and wheel pagings end differently: the first waits for the gesture's end however long
// that takes, the second for a pause or for the overlay to leave.
TEST_F(PagedScrollOverlayTest, a_trackpad_gesture_is_committed_only_by_its_end_and_leaving_commits_once) {
    auto overlay = make(QStringLiteral("test"), false);
    overlay->registerWith(router, true, true);
    for (int i = 0; i < 4; ++i)
        route(input(Device::fluidGesture, 40, 0, ScrollPhase::changed));
    // Far beyond the idle delay, to show that a resting finger commits nothing. It also outlasts
    // the 0.3 s in which input is ignored after a snap, so the wheel tick further down is
    // accepted.
    desktop.advance(2s);
    EXPECT_TRUE(commits.empty());
    EXPECT_TRUE(state.isActive());
    route(input(Device::fluidGesture, 0, 0, ScrollPhase::ended));
    // The first end has already closed the paging, so this one finds nothing to commit.
    route(input(Device::fluidGesture, 0, 0, ScrollPhase::ended));
    EXPECT_EQ(commits, std::vector<int>({1})) << "an end without paging commits nothing";

    // Leaving in the middle of a wheel paging commits at once; the idle commit does not follow.
    route(wheelForward);
    // The tick went from the committed item 1 to item 2 and is waiting for the pause.
    EXPECT_TRUE(overlay->isIdleCommitPending());
    // Commits before any time passes; the advance below then shows that the pending idle commit
    // was dropped and not run a second time.
    overlay->unregister();
    EXPECT_EQ(commits, std::vector<int>({1, 2}));
    desktop.advance(1s);
    EXPECT_EQ(commits, std::vector<int>({1, 2}));
    EXPECT_FALSE(router.hasOverlay());
}

// Ticks come at 0 and 400 ms. At 900 ms only 500 ms have passed since the last tick, so nothing is
// committed; at 1050 ms it is 650 ms, past the 600 ms delay. Had the first tick's wait been kept,
// the commit would have come at 600 ms.
TEST_F(PagedScrollOverlayTest, the_idle_commit_waits_the_panel_dismiss_delay_after_the_last_tick) {
    // In seconds, and written before the overlay is made.
    SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.6);
    auto overlay = make(QStringLiteral("test"), false);
    overlay->registerWith(router, true, true);
    route(wheelForward);
    desktop.advance(400ms);
    route(wheelForward);
    desktop.advance(500ms);
    EXPECT_TRUE(commits.empty());
    desktop.advance(150ms);
    // The ticks are more than 0.3 s apart, so both count, going from 0 to 1 to 2. They belong to
    // one paging, hence a single commit of the last item and a single activation.
    EXPECT_EQ(commits, std::vector<int>({2}));
    EXPECT_EQ(activations.size(), 1u);
}

struct StretchCase {
    Device device;
    double cross;
    double factor;
};

class PagedScrollStretch : public ::testing::TestWithParam<StretchCase> {};

// The lateral delta is 0 throughout, so the factor can come from the across-dock value alone.
TEST_P(PagedScrollStretch, follows_the_across_dock_component) {
    const StretchCase& c = GetParam();
    EXPECT_DOUBLE_EQ(PagedScrollOverlay::stretchFactor(input(c.device, 0, c.cross)), c.factor);
}

// A wheel gives just two results: 1.03 for a positive delta, however small, and 0.97 for zero or a
// negative one. A trackpad is proportional, 1 + 0.03 × the delta held within -1 and 1: 0.5 gives
// 1.015, and 4 is cut to 1 and gives 1.03.
INSTANTIATE_TEST_SUITE_P(Factors, PagedScrollStretch,
                         ::testing::Values(StretchCase{Device::wheel, 0.2, 1.03}, StretchCase{Device::wheel, 0, 0.97},
                                           StretchCase{Device::wheel, -3, 0.97},
                                           StretchCase{Device::fluidGesture, 0.5, 1.015},
                                           StretchCase{Device::fluidGesture, 4, 1.03},
                                           StretchCase{Device::fluidGesture, -1, 0.97},
                                           StretchCase{Device::fluidGesture, -0.5, 0.985}));

// The second event restarts the wait. At 200 ms, 100 ms after it, the stretch still holds; at 260
// ms it has returned. A wait counted from the first event would have run out before the check at
// 200 ms.
TEST_F(PagedScrollOverlayTest, the_stretch_returns_to_rest_a_moment_after_the_last_event) {
    auto overlay = make(QStringLiteral("test"), false);
    overlay->registerWith(router, true, true);
    route(input(Device::fluidGesture, 40, 0.5, ScrollPhase::changed));
    desktop.advance(100ms);
    route(input(Device::fluidGesture, 40, 0.5, ScrollPhase::changed));
    desktop.advance(100ms);
    EXPECT_DOUBLE_EQ(stretches.back(), 1.015) << "each event pushes the return further out";
    desktop.advance(60ms);
    EXPECT_DOUBLE_EQ(stretches.back(), 1.0);
}

// ---- The control.

class PagedDockControlTest : public ::testing::Test {
protected:
    // Prepares what the control needs for a picker and for cycling: a main display with the
    // pointer on it, a window in the frame registry and a content factory for the picker.
    PagedDockControlTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        // Inside the main display, because a cycle step is taken by the dock whose display holds
        // the pointer.
        desktop.displays().setPointerLocation({300, 300});
        window.setGeometry(0, 0, 400, 100);
        registry.setWindow(&window);
        panels.registerContentFor<PagedPickerPanelSource>(QString::fromLatin1(PagedPickerPanelSource::panelKind),
                                                          [this](const PagedPickerPanelSource& source) {
                                                              // Keeps a copy of the source so that tests can look
                                                              // at what the control passed; the widget itself is
                                                              // an empty placeholder.
                                                              picked = source;
                                                              return new QWidget;
                                                          });
    }
    // A complete set of inputs for a control with `count` items, paging without a panel unless the
    // test turns `showsPanel` on. The callbacks capture the fixture, so the control must be
    // destroyed before it, as a local in the test body is.
    PagedDockControl::Inputs inputs(int count, DockPosition position = DockPosition::bottom) {
        PagedDockControl::Inputs in;
        in.iconId = QStringLiteral("control");
        for (int i = 0; i < count; ++i)
            in.items.push_back({QStringLiteral("p%1").arg(i), nullptr, QStringLiteral("P%1").arg(i), std::nullopt});
        in.dockPosition = position;
        in.screenIdentifier = mainScreen();
        // Captures the count by value, since the callback is used long after this function has
        // returned.
        in.liveItemCount = [count] { return count; };
        in.liveCurrentIndex = [this] { return current; };
        in.scrollRouter = &router;
        in.frameRegistry = &registry;
        in.panelScreen = desktop.platform().displays().mainDisplay();
        in.panels = &panels;
        in.onPreview = [this](int i) { previews.push_back(i); };
        // As in the overlay fixture, the committed index becomes the current one, so the next step
        // starts from it.
        in.onCommit = [this](int i) {
            commits.push_back(i);
            current = i;
        };
        in.onPrimaryAction = [this] { ++primary; };
        in.pagerWrapsAround = true;
        return in;
    }
    // Dereferences the main display, so a display must have been added first; the constructor does
    // that.
    QString mainScreen() const {
        const platform::Displays& displays = desktop.platform().displays();
        return ScreenIdentity::stableIdentifier(displays, *displays.mainDisplay());
    }
    // A changed generation is what asks the control for a step. The inputs are taken by reference
    // so that the count carries on; with a copy, a second call would pass the same number again.
    static void cycle(PagedDockControl& control, PagedDockControl::Inputs& in) {
        ++in.cycleGeneration;
        control.setInputs(in);
    }
    // `button` is set for press and release, while `buttons`, the ones still held, is set for
    // press alone because a release has already let go. Moves carry neither, even between a press
    // and its release.
    static DockPointerEvent pointer(DockPointerEvent::Kind kind, QPointF at = {10, 10}) {
        DockPointerEvent event;
        event.kind = kind;
        event.position = at;
        const bool button = kind == DockPointerEvent::Kind::press || kind == DockPointerEvent::Kind::release;
        event.button = button ? Qt::LeftButton : Qt::NoButton;
        event.buttons = kind == DockPointerEvent::Kind::press ? Qt::LeftButton : Qt::NoButton;
        return event;
    }
    // The advance lets work scheduled by the enter or leave run before the test goes on.
    void hover(PagedDockControl& control, bool on) {
        control.pointerEvent(pointer(on ? DockPointerEvent::Kind::enter : DockPointerEvent::Kind::leave));
        desktop.advance(100ms);
    }
    // The id is derived from the icon id, so this works for controls built from inputs(), which
    // use "control".
    bool pickerShows() const {
        return panels.currentlyDisplayedID() == PagedDockControl::pickerId(QStringLiteral("control"));
    }

    // Order matters: the desktop comes before the members built from its platform, and the window
    // before the registry that is pointed at it.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    DockScrollRouter router{desktop.platform().clock()};
    QWidget window;
    DockFrameRegistry registry{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    // Keeps its value after the picker closes, so it shows what was last passed and not that a
    // picker is up; pickerShows() tells that.
    std::optional<PagedPickerPanelSource> picked;
    std::vector<int> previews;
    std::vector<int> commits;
    int current = 0;
    int primary = 0;
};

// Without a panel the control itself is the preview: it and its strip switch at the tick, 350 ms
// before the commit is checked.
TEST_F(PagedDockControlTest, without_a_panel_paging_previews_live_and_shows_the_page_under_the_position) {
    PagedDockControl control(desktop.platform(), inputs(3));
    control.setFrame({0, 0, 48, 48});
    EXPECT_FALSE(router.hasOverlay()) << "the dock's scrolling is its own until the control is hovered";
    hover(control, true);
    ASSERT_EQ(router.overlayOwner(), QStringLiteral("control"));
    router.overlayHandler()(input(Device::wheel, 1));
    EXPECT_EQ(previews, std::vector<int>({1}));
    EXPECT_EQ(control.displayedIndex(), 1);
    EXPECT_EQ(control.indicator()->inputs().activeIndex, 1);
    EXPECT_TRUE(commits.empty());
    EXPECT_FALSE(panels.currentlyDisplayedID());
    desktop.advance(350ms);
    EXPECT_EQ(commits, std::vector<int>({1}));
    EXPECT_EQ(control.displayedIndex(), 1);
    hover(control, false);
    EXPECT_FALSE(router.hasOverlay());
}

// With a panel there are two indices during a paging: the pager's moves with the selection in the
// picker, while the displayed one stays at the committed item until the commit.
TEST_F(PagedDockControlTest, with_a_panel_paging_shows_the_picker_previews_nothing_and_the_commit_closes_it) {
    PagedDockControl::Inputs in = inputs(3);
    in.showsPanel = true;
    PagedDockControl control(desktop.platform(), in);
    control.setFrame({10, 10, 48, 48});
    hover(control, true);
    router.overlayHandler()(input(Device::wheel, 1));
    EXPECT_TRUE(pickerShows());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->items.size(), 3u);
    // The picker works on the control's own paging state and not on a copy, so its highlight
    // follows the scrolling.
    EXPECT_EQ(picked->state.data(), &control.pager());
    EXPECT_TRUE(registry.screenFrame(QStringLiteral("control"))) << "the picker anchors at the control's frame";
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(control.displayedIndex(), 0) << "the control keeps the committed item while the picker selects";
    EXPECT_EQ(control.pager().currentIndex(), 1);
    desktop.advance(350ms);
    EXPECT_EQ(commits, std::vector<int>({1}));
    EXPECT_FALSE(pickerShows());

    // Another panel that replaced the picker stays; the dismissed picker ended the paging, which then commits
    // nothing rather than the first item its cleared state names.
    router.overlayHandler()(input(Device::wheel, 1));
    EXPECT_TRUE(pickerShows());
    PanelCoordinator::DismissalContainerRequest other;
    other.id = QStringLiteral("other");
    other.content = new QWidget;
    panels.showInDismissalContainer(other);
    desktop.advance(350ms);
    EXPECT_EQ(commits, std::vector<int>({1}));
    EXPECT_EQ(panels.currentlyDisplayedID(), other.id);
    EXPECT_FALSE(control.pager().isActive());
}

TEST_F(PagedDockControlTest, a_control_not_yet_laid_out_in_a_window_pages_without_a_picker) {
    PagedDockControl::Inputs in = inputs(3);
    in.showsPanel = true;
    // Without a registry there is no frame to anchor a picker at. Paging must still work and
    // commit, even though a panel was asked for.
    in.frameRegistry = nullptr;
    PagedDockControl control(desktop.platform(), in);
    hover(control, true);
    router.overlayHandler()(input(Device::wheel, 1));
    EXPECT_FALSE(panels.currentlyDisplayedID());
    desktop.advance(350ms);
    EXPECT_EQ(commits, std::vector<int>({1}));
}

// With a single item there is nowhere to page to, so hovering leaves the router to the dock and a
// raised generation commits nothing.
TEST_F(PagedDockControlTest, one_item_takes_no_scroll_overlay_shows_no_strip_and_does_not_cycle) {
    PagedDockControl::Inputs in = inputs(1);
    PagedDockControl control(desktop.platform(), in);
    hover(control, true);
    EXPECT_FALSE(router.hasOverlay());
    EXPECT_TRUE(control.indicator()->isHidden());
    cycle(control, in);
    EXPECT_TRUE(commits.empty());
}

TEST_F(PagedDockControlTest, a_press_scales_the_control_and_its_release_anywhere_runs_the_primary_action) {
    // At this speed the scale changes at once, so the assertions below need no simulated time to
    // pass.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    PagedDockControl control(desktop.platform(), inputs(3));
    control.setFrame({0, 0, 48, 48});
    EXPECT_TRUE(control.pointerEvent(pointer(DockPointerEvent::Kind::press)));
    control.pointerEvent(pointer(DockPointerEvent::Kind::move, {12, 12}));
    EXPECT_TRUE(control.isPressed());
    EXPECT_DOUBLE_EQ(control.transform().m11(), PagedDockControl::pressedScale);
    EXPECT_EQ(control.transform().map(QPointF(24, 24)), QPointF(24, 24)) << "about the centre";
    // Well outside the 48 point frame: the press decides who gets the release, not the position of
    // the release.
    control.pointerEvent(pointer(DockPointerEvent::Kind::release, {300, -80}));
    EXPECT_EQ(primary, 1);
    EXPECT_TRUE(control.transform().isIdentity());
    // The frame ends at y = 48, so 66 lies 18 points beyond it, within the 20 point margin. The
    // opposite side has no margin, which is why -5 is outside.
    EXPECT_TRUE(control.contains({24, 66})) << "20 points beyond the edge towards the screen edge";
    EXPECT_FALSE(control.contains({24, -5}));
}

// The press springs in and out (slightly underdamped), at the animation speed; the clock stops once it rests.
TEST_F(PagedDockControlTest, the_press_scale_springs_at_the_animation_speed_and_rests_at_its_ends) {
    for (const double speed : {1.0, 2.0, 4.0}) {
        SCOPED_TRACE(speed);
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), speed);
        PagedDockControl control(desktop.platform(), inputs(3));
        control.setFrame({0, 0, 48, 48});
        control.pointerEvent(pointer(DockPointerEvent::Kind::press));
        control.pointerEvent(pointer(DockPointerEvent::Kind::move, {12, 12}));
        // The fastest speed has no travel to observe, so the checks in between are limited to the
        // slower two.
        if (speed < 3.99) {
            EXPECT_DOUBLE_EQ(control.pressScale(), 1) << "starts where it stood";
            // Scaled by the speed, 60 ms at 1 and 30 ms at 2, to look at the same point of the
            // movement each time.
            desktop.advance(std::chrono::milliseconds(int(60 / speed)));
            EXPECT_LT(control.pressScale(), 1);
            // The 0.02 leaves room for the spring to swing slightly past its target.
            EXPECT_GT(control.pressScale(), PagedDockControl::pressedScale - 0.02) << "on its way";
        }
        desktop.advance(1s);
        EXPECT_NEAR(control.pressScale(), PagedDockControl::pressedScale, 1e-6);
        EXPECT_NEAR(control.transform().m11(), PagedDockControl::pressedScale, 1e-6);
        control.pointerEvent(pointer(DockPointerEvent::Kind::release));
        desktop.advance(1s);
        EXPECT_NEAR(control.pressScale(), 1, 1e-6);
        EXPECT_TRUE(control.transform().isIdentity());
    }
}

// Compact: 0.55 of the icon along the dock with a 0.32 × 0.54 symbol frame; square (and a square symbol frame)
// when icon styling shows an item's custom picture; the tooltip follows no magnification slot of its own.
TEST_F(PagedDockControlTest, the_compact_form_narrows_the_control_and_its_symbol_unless_a_custom_picture_is_styled) {
    PagedDockControl::Inputs in = inputs(2);
    in.compact = true;
    PagedDockControl control(desktop.platform(), in);
    // 0.55 × 48 = 26.4 along the dock; the size across it stays at 48.
    EXPECT_EQ(control.frame().size(), QSizeF(26.4, 48));
    // 0.32 × 48 = 15.36 and 0.54 × 48 = 25.92. The symbol's side is the smaller of the two, so the
    // symbol fits the narrow form.
    const QSizeF symbol = PagedDockControl::symbolFrame(48, DockPosition::bottom, true);
    EXPECT_NEAR(symbol.width(), 15.36, 1e-9);
    EXPECT_NEAR(symbol.height(), 25.92, 1e-9);
    EXPECT_NEAR(control.symbolSide(), 15.36, 1e-9);
    const QSizeF square = PagedDockControl::symbolFrame(48, DockPosition::left, false);
    EXPECT_NEAR(square.width(), 25.92, 1e-9);
    EXPECT_NEAR(square.height(), 25.92, 1e-9);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("item.png"));
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(220, 40, 40));
    ASSERT_TRUE(picture.save(path));
    // Given to the second item while the first is current, to show that one styled picture makes
    // the control square whichever item it displays.
    in.items[1].customIconPath = path;
    control.setInputs(in);
    EXPECT_EQ(control.frame().size(), QSizeF(26.4, 48)) << "without icon styling the picture is drawn plain";
    // Written after the control was built and without new inputs, so the control has to pick up
    // the change by itself once the desktop settles.
    SettingsStore::write(SettingsKeys::profileButtonIconStyling(), true);
    desktop.settle();
    EXPECT_EQ(control.frame().size(), QSizeF(48, 48)) << "square for every item, also the one showing a symbol";
    EXPECT_EQ(control.displayedIndex(), 0);
    EXPECT_NEAR(control.symbolSide(), 25.92, 1e-9);

    control.pointerEvent(pointer(DockPointerEvent::Kind::enter));
    desktop.advance(100ms);
    const std::optional<TooltipData> tip = control.tooltipRequest();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->anchorId.isEmpty());
    EXPECT_EQ(tip->name, in.items[0].name);
}

// The points are in the coordinates of a 48 × 48 control. `fixed` lies on the side that touches
// the screen edge and `far` on the opposite one.
struct StretchAnchor {
    DockPosition position;
    QPointF fixed;    // stays where it is under the stretch
    QPointF far;      // moves
    bool scalesWidth; // across the dock
};

// WithParamInterface and not TestWithParam, because the fixture is already a ::testing::Test and a
// second such base would be ambiguous.
class PagedDockControlStretch : public PagedDockControlTest, public ::testing::WithParamInterface<StretchAnchor> {};

TEST_P(PagedDockControlStretch, scales_across_the_dock_from_the_screen_edge) {
    const StretchAnchor& c = GetParam();
    PagedDockControl control(desktop.platform(), inputs(3, c.position));
    // Moved to the origin at its own size, so the anchor points can be used as they are.
    control.setFrame(QRectF(QPointF(0, 0), control.frame().size()));
    hover(control, true);
    router.overlayHandler()(input(Device::wheel, 1, 1)); // 1.03
    EXPECT_DOUBLE_EQ(control.scrollStretch(), 1.03);
    const QTransform t = control.transform();
    EXPECT_EQ(t.map(c.fixed), c.fixed);
    EXPECT_NE(t.map(c.far), c.far);
    EXPECT_DOUBLE_EQ(c.scalesWidth ? t.m11() : t.m22(), 1.03);
    EXPECT_DOUBLE_EQ(c.scalesWidth ? t.m22() : t.m11(), 1.0);
    // Longer than the return delay, so the stretch has gone back to rest.
    desktop.advance(200ms);
    EXPECT_DOUBLE_EQ(control.scrollStretch(), 1.0);
}

// For the bottom edge, (24, 48) stays put and (24, 0) goes to 48 - 48 × 1.03 = -1.44, so the
// control grows away from the edge. Top, left and right do the same from their own side, the last
// two in width.
INSTANTIATE_TEST_SUITE_P(Edges, PagedDockControlStretch,
                         ::testing::Values(StretchAnchor{DockPosition::bottom, {24, 48}, {24, 0}, false},
                                           StretchAnchor{DockPosition::top, {24, 0}, {24, 48}, false},
                                           StretchAnchor{DockPosition::left, {0, 24}, {48, 24}, true},
                                           StretchAnchor{DockPosition::right, {48, 24}, {0, 24}, true}));

// Two steps a second apart advance two items and keep the picker up until 1.5 s after the second; the last item
// steps to the first; a dock on another display does not step.
TEST_F(PagedDockControlTest, cycle_steps_advance_with_wrap_and_keep_the_picker_until_a_moment_after_the_last) {
    PagedDockControl::Inputs in = inputs(3);
    in.showsPanel = true;
    current = 1;
    PagedDockControl control(desktop.platform(), in);
    control.setFrame({10, 10, 48, 48});
    cycle(control, in);
    // A step commits at once, without the idle delay that a wheel paging waits for.
    EXPECT_EQ(commits, std::vector<int>({2}));
    EXPECT_TRUE(pickerShows());
    EXPECT_TRUE(control.pager().isActive());
    EXPECT_EQ(control.pager().currentIndex(), 2) << "the picker highlights the step's item";
    desktop.advance(1000ms);
    cycle(control, in);
    EXPECT_EQ(commits, std::vector<int>({2, 0}));
    // 2.4 s after the first step but 1.4 s after the second, so the picker is still up only
    // because the second step restarted the wait. The next 150 ms take it past 1.5 s.
    desktop.advance(1400ms);
    EXPECT_TRUE(pickerShows());
    desktop.advance(150ms);
    EXPECT_FALSE(pickerShows());
    EXPECT_FALSE(control.pager().isActive());

    desktop.displays().setPointerLocation({-500, 300});
    cycle(control, in);
    EXPECT_EQ(commits, std::vector<int>({2, 0})) << "the pointer is on no display of this dock";
    in.screenIdentifier.clear();
    // The pointer goes back onto the display first, so that the missing identifier alone can be
    // what prevents the step.
    desktop.displays().setPointerLocation({300, 300});
    cycle(control, in);
    EXPECT_EQ(commits, std::vector<int>({2, 0})) << "a control that knows no display does not step";
}

// The stored 2.0 is cut to 1.5 and 0.2 is raised to 0.5. A path without an entry, or no path at
// all, gives 1.
TEST_F(PagedDockControlTest, a_plain_custom_picture_keeps_its_stored_scale_within_half_and_one_and_a_half) {
    const QString path = QStringLiteral("/icons/a.png");
    const SettingsKeys::CustomIconScales scales = {{path, 2.0}, {QStringLiteral("/icons/b.png"), 0.2}};
    EXPECT_DOUBLE_EQ(PagedDockControl::customImageScale(scales, path), 1.5);
    EXPECT_DOUBLE_EQ(PagedDockControl::customImageScale(scales, QStringLiteral("/icons/b.png")), 0.5);
    EXPECT_DOUBLE_EQ(PagedDockControl::customImageScale(scales, QStringLiteral("/icons/c.png")), 1);
    EXPECT_DOUBLE_EQ(PagedDockControl::customImageScale(scales, std::nullopt), 1);
}

// The strip reads the bar's frame store; a store that has gone is seen as none.
TEST_F(PagedDockControlTest, a_strip_whose_frame_store_went_first_draws_without_it) {
    // Held by pointer so that the test can destroy it while the control still exists.
    auto store = std::make_unique<DockFrameStore>();
    store->update(QRectF(0, 0, 600, 60));
    PagedDockControl::Inputs in = inputs(3);
    in.dockFrameStore = store.get();
    PagedDockControl control(desktop.platform(), in);
    control.setFrame({0, 0, 48, 48});
    store.reset();
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Painting is the point where the strip would read the store, so it must see that the store
    // has gone and do without it.
    control.paintTree(painter);
    EXPECT_FALSE(control.indicator()->inputs().dockFrameStore);
}

} // namespace
} // namespace quayline
