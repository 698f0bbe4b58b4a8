#include "MagnificationBarFixture.h"

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace quayline {
namespace {

class MagnificationPointerInputTest : public test::MagnificationBarFixture {};

// A position handed to the coordinator, with the bar prepared first; engaged when it follows the pointer.
struct FilterCase {
    const char* name;
    QPointF point;
    std::optional<double> position; // along the row; none when it does not engage
    bool live = false;              // magnification already follows the pointer from (224, 160)
    std::function<void(MagnificationCoordinator&)> prepare = {};
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class MagnificationPointerFilters : public test::MagnificationBarFixture,
                                    public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MagnificationPointerFilters, a_position_engages_magnification_only_where_the_dock_takes_the_pointer) {
    const FilterCase& c = GetParam();
    ASSERT_TRUE(desktop.advance(1s)); // past the slots' arrival
    if (c.prepare) c.prepare(*coordinator);
    if (c.live) {
        coordinator->handlePointer(false, {224, 160});
        ASSERT_EQ(contentPosition(), 124);
        magnify(2, 1.57);
    }
    coordinator->handlePointer(false, c.point);
    if (c.position) {
        EXPECT_EQ(contentPosition(), c.position);
        EXPECT_FALSE(pointer().isMouseExitPending());
    } else {
        EXPECT_EQ(contentPosition(), c.live ? std::optional<double>(124) : std::nullopt);
    }
}

const auto activeFrom150 = [](MagnificationCoordinator& c) { c.setActiveContentFrame({150, 111.2, 250, 76.8}); };
const auto showsHalf = [](MagnificationCoordinator& c) { c.setContentViewportFrame({100, 111.2, 150, 76.8}); };

INSTANTIATE_TEST_SUITE_P(
    Filters, MagnificationPointerFilters,
    ::testing::Values(FilterCase{"the_band_above_the_icons_waits_for_the_row", {224, 120}, std::nullopt},
                      FilterCase{"the_row_itself_engages", {224, 160}, 124},
                      FilterCase{"the_edge_strip_below_the_row_engages", {224, 189}, 124},
                      FilterCase{"a_disabled_edge_strip_does_not",
                                 {224, 189},
                                 std::nullopt,
                                 false,
                                 [](auto& c) { c.pointerInput().setEdgeZoneDisabled(true); }},
                      FilterCase{"past_the_edge_strip_is_outside", {224, 218}, std::nullopt},
                      FilterCase{"beside_a_resting_row_is_outside", {95, 160}, std::nullopt},
                      FilterCase{"beside_a_live_row_within_the_end_tolerance_follows", {405, 160}, 305, true},
                      FilterCase{"past_the_end_tolerance_is_outside", {425, 160}, std::nullopt, true},
                      FilterCase{"over_a_magnified_icon_above_the_row_follows", {230, 100}, 130, true},
                      FilterCase{"above_the_overflow_is_outside", {230, 80}, std::nullopt, true},
                      // At three times the size the last icon is drawn past the row's end.
                      FilterCase{"over_the_last_icon_grown_past_the_row_end_follows",
                                 {420, 100},
                                 320,
                                 true,
                                 [](auto& c) {
                                     c.configure({.iconSize = 48, .maxScale = 3, .effectDistance = 150});
                                     c.pointerInput().setHoverEnteredFromContent(true);
                                 }},
                      FilterCase{"the_leading_dead_zone_is_outside", {140, 160}, std::nullopt, false, activeFrom150},
                      FilterCase{"after_the_leading_dead_zone_engages", {160, 160}, 60, false, activeFrom150},
                      FilterCase{"beyond_the_hover_spans_is_outside", {395, 160}, std::nullopt},
                      FilterCase{"a_suppressed_dead_zone_takes_it",
                                 {395, 160},
                                 295,
                                 false,
                                 [](auto& c) { c.pointerInput().setDeadZoneSuppressedUntil(c.now() + 1); }},
                      FilterCase{"scrolled_out_content_is_hidden", {300, 160}, std::nullopt, false, showsHalf},
                      FilterCase{"the_visible_content_engages", {200, 160}, 100, false, showsHalf},
                      FilterCase{"magnification_off_takes_nothing",
                                 {224, 160},
                                 std::nullopt,
                                 false,
                                 [](auto& c) { c.configure({.iconSize = 48, .maxScale = 1.6, .enabled = false}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagnificationPointerInputTest, within_a_moment_of_slots_arriving_scrolled_out_content_is_not_hidden) {
    coordinator->setContentViewportFrame({100, 111.2, 150, 76.8});
    coordinator->handlePointer(false, {300, 160});
    EXPECT_EQ(contentPosition(), 200);
}

TEST_F(MagnificationPointerInputTest, a_move_of_less_than_half_a_point_along_the_dock_changes_nothing) {
    coordinator->handlePointer(false, {224, 160});
    coordinator->handlePointer(false, {224.4, 175});
    EXPECT_EQ(contentPosition(), 124);
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), 124);
    coordinator->handlePointer(false, {224.6, 175});
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), 124.6);
    EXPECT_EQ(contentPosition(), 124) << "handed on, below the two points that publish a position";
    coordinator->handlePointer(false, {227, 175});
    EXPECT_EQ(contentPosition(), 127);
    // A probe keeps the books and hands nothing on.
    coordinator->handlePointer(true, {250, 160});
    EXPECT_EQ(contentPosition(), 127);
    EXPECT_DOUBLE_EQ(pointer().lastInputPosition(), 150);
}

TEST_F(MagnificationPointerInputTest, leaving_and_coming_back_within_the_exit_delay_keeps_magnification) {
    move({224, 160});
    magnify(2, 1.5);
    move({224, 20});
    EXPECT_TRUE(pointer().isMouseExitPending());
    ASSERT_TRUE(desktop.advance(50ms));
    move({226, 160});
    EXPECT_FALSE(pointer().isMouseExitPending());
    ASSERT_TRUE(desktop.advance(200ms));
    EXPECT_EQ(contentPosition(), 126);

    // Gone for good: after 0.09 s the icons go back to rest.
    move({226, 20});
    ASSERT_TRUE(desktop.advance(89ms));
    EXPECT_TRUE(contentPosition());
    ASSERT_TRUE(desktop.advance(1ms));
    EXPECT_FALSE(contentPosition());
    EXPECT_FALSE(pointer().hoverEnteredFromContent());
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_DOUBLE_EQ(lastScales[2], 1);
}

TEST_F(MagnificationPointerInputTest, the_exit_check_finds_the_cursor_back_over_the_row_and_follows_it) {
    move({224, 160});
    cursorAt({224, 20});
    tracker->pointerExited(QPointF(224, 20));
    // The window's report was late: the cursor is over the row again.
    cursorAt({240, 160});
    ASSERT_TRUE(desktop.advance(90ms));
    EXPECT_EQ(contentPosition(), 140);
}

TEST_F(MagnificationPointerInputTest, slots_that_move_under_a_magnified_dock_follow_the_cursor_where_it_is_now) {
    ASSERT_TRUE(desktop.advance(1s));
    move({224, 160});
    ASSERT_TRUE(desktop.advance(2s));
    ASSERT_FALSE(coordinator->isDisplayLinkRunning());
    ASSERT_EQ(contentPosition(), 124);
    // Over another icon now, with no event that said so; then a slot of the row moves.
    cursorAt({284, 160});
    coordinator->updateSlotCenter(QStringLiteral("icon-4"), owner, 270);
    EXPECT_EQ(contentPosition(), 184);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_GT(lastScales[3], 1.5);
}

// What a user sees once the pointer has gone: every icon at rest, and nothing left running or checking.
void expectRestingAndIdle(const MagnificationCoordinator& coordinator, const double (&lastScales)[5]) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(lastScales[i], 1) << "icon " << i;
        EXPECT_DOUBLE_EQ(coordinator.slotTransform(QStringLiteral("icon-%1").arg(i))->scale, 1) << "icon " << i;
    }
    EXPECT_FALSE(coordinator.isDisplayLinkRunning());
    EXPECT_FALSE(coordinator.hasVisualActivity());
    EXPECT_FALSE(coordinator.pointerInput().isCheckingCursorWhileStill());
}

// An exit the window system did not report is caught by the cursor check: every 0.25 s in the frames while the
// icons move, and on its own once a resting pointer has let the frames stop.
struct UnreportedExitCase {
    const char* name;
    std::chrono::milliseconds restFirst;
    bool framesStopped;
};

void PrintTo(const UnreportedExitCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreportedExits : public test::MagnificationBarFixture,
                        public ::testing::WithParamInterface<UnreportedExitCase> {};

TEST_P(UnreportedExits, are_caught_by_the_cursor_check_and_the_icons_go_back_to_rest) {
    const UnreportedExitCase& c = GetParam();
    ASSERT_TRUE(desktop.advance(1s));
    move({224, 160});
    ASSERT_TRUE(desktop.advance(c.restFirst));
    ASSERT_GT(lastScales[2], 1.01);
    EXPECT_EQ(coordinator->isDisplayLinkRunning(), !c.framesStopped);
    EXPECT_EQ(pointer().isCheckingCursorWhileStill(), c.framesStopped);
    cursorAt({224, 20}); // gone, without an event
    ASSERT_TRUE(desktop.advance(400ms));
    EXPECT_FALSE(contentPosition());
    EXPECT_FALSE(tracker->hoverLatched());
    ASSERT_TRUE(desktop.advance(2s));
    expectRestingAndIdle(*coordinator, lastScales);
    // At rest nothing is checked.
    const double rested = pointer().lastCursorReconcileTime();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_DOUBLE_EQ(pointer().lastCursorReconcileTime(), rested);
}

// Once the cursor cannot be read under a still, magnified bar, the check stops rather than waking for nothing.
enum class CursorLoss { noPointer, noTracker };

class UnreadableCursors : public test::MagnificationBarFixture, public ::testing::WithParamInterface<CursorLoss> {};

TEST_P(UnreadableCursors, stop_the_still_pointer_check) {
    ASSERT_TRUE(desktop.advance(1s));
    move({224, 160});
    ASSERT_TRUE(desktop.advance(2s));
    ASSERT_FALSE(coordinator->isDisplayLinkRunning());
    ASSERT_TRUE(pointer().isCheckingCursorWhileStill());
    if (GetParam() == CursorLoss::noPointer)
        desktop.input().clearPointerPosition();
    else
        tracker.reset();
    ASSERT_TRUE(desktop.advance(300ms));
    EXPECT_FALSE(pointer().isCheckingCursorWhileStill());
    const double last = pointer().lastCursorReconcileTime();
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_DOUBLE_EQ(pointer().lastCursorReconcileTime(), last);
}

INSTANTIATE_TEST_SUITE_P(Checks, UnreadableCursors, ::testing::Values(CursorLoss::noPointer, CursorLoss::noTracker),
                         [](const auto& info) {
                             return std::string(info.param == CursorLoss::noPointer
                                                    ? "when_the_server_reports_no_pointer"
                                                    : "when_the_tracker_is_gone");
                         });

INSTANTIATE_TEST_SUITE_P(Checks, UnreportedExits,
                         ::testing::Values(UnreportedExitCase{"while_the_icons_move", 100ms, false},
                                           UnreportedExitCase{"once_the_frames_have_stopped", 2s, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pass that enters afresh starts the springs gently, so icons are still growing when the exit check comes:
// they spring back to rest all the same. A slide of the row (a click that rebuilds it) forgets the pointer, so
// the sweep that goes on after it enters afresh.
struct QuickPassCase {
    const char* name;
    bool slideFirst;
};

void PrintTo(const QuickPassCase& c, std::ostream* os) {
    *os << c.name;
}

class QuickPasses : public test::MagnificationBarFixture, public ::testing::WithParamInterface<QuickPassCase> {};

TEST_P(QuickPasses, icons_still_growing_when_the_pointer_leaves_spring_back_to_rest_and_the_frames_stop) {
    ASSERT_TRUE(desktop.advance(1s));
    if (GetParam().slideFirst) {
        move({204, 160});
        ASSERT_TRUE(desktop.advance(1s));
        coordinator->beginStructuralSlide(0.45);
        ASSERT_TRUE(desktop.advance(450ms));
        ASSERT_FALSE(coordinator->isPaused());
    }
    move({224, 160});
    ASSERT_TRUE(desktop.advance(32ms));
    move({244, 160});
    ASSERT_TRUE(desktop.advance(16ms));
    move({244, 20});
    ASSERT_TRUE(desktop.advance(89ms));
    const auto& slots = coordinator->slots();
    ASSERT_TRUE(std::any_of(slots.begin(), slots.end(), [](const auto& slot) { return slot.hasSpring; }))
        << "still on their way when the exit check comes";
    ASSERT_TRUE(desktop.advance(1ms));
    EXPECT_FALSE(contentPosition());
    ASSERT_TRUE(desktop.advance(2s));
    expectRestingAndIdle(*coordinator, lastScales);
}

INSTANTIATE_TEST_SUITE_P(Passes, QuickPasses,
                         ::testing::Values(QuickPassCase{"entering", false},
                                           QuickPassCase{"after_a_slide_of_the_row", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagnificationPointerInputTest, magnified_and_bounced_icons_are_where_the_window_must_draw_beyond_its_bar) {
    EXPECT_TRUE(pointer().displayedIconRects().empty());
    coordinator->setScrollOffset(10);
    coordinator->deliverSlotUpdate(QStringLiteral("icon-2"), 1.5, 4, 0, true);
    coordinator->deliverBounce(QStringLiteral("icon-4"), 7, 0);
    const std::vector<QRectF> rects = pointer().displayedIconRects();
    ASSERT_EQ(rects.size(), 2u);
    // Standing on the row's bottom edge (188), centred where the icon shows along the dock.
    EXPECT_EQ(rects[0], QRectF(100 + 144 + 4 - 10 - 36, 188 - 72, 72, 72));
    EXPECT_EQ(rects[1], QRectF(100 + 264 - 10 - 24, 188 - 55, 48, 55));
}

} // namespace
} // namespace quayline
