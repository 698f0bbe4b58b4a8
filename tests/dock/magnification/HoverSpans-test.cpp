/*
 * Pins down the arithmetic that decides where the pointer counts as hovering and how much a row
 * grows beneath it, using rows whose centres and extents can be worked out by hand. Slots go in
 * through the fixture, the coordinator owns the span object, and the tests query that object by a
 * coordinate along the dock. Unless a test says otherwise, icons are 48 points, stand 52 apart and
 * reach 150 points. Answers for a whole row may be kept between calls, so one test moves and adds
 * slots between queries.
 */
#include "MagnificationFixture.h"

#include <cmath>
#include <numbers>

namespace quayline {
namespace {

class HoverSpansTest : public test::MagnificationFixture, public ::testing::Test {
protected:
    HoverSpans& spans() { return m_coordinator.hoverSpans(); }
    void SetUp() override { configure(); }
};

TEST_F(HoverSpansTest, without_wide_slots_the_distance_is_the_plain_one_and_one_icon_has_no_pitch) {
    addSlot(QStringLiteral("a"), 24);
    EXPECT_DOUBLE_EQ(spans().rowPitch(), 48) << "no gap: the icon size";
    addSlot(QStringLiteral("b"), 76);
    EXPECT_DOUBLE_EQ(spans().wideSlotGap(1, 0), 0);
    // 150 points reach, plain icons: the growth of each is 14.4 x f(d).
    const auto f = [](double d) { return (1 + std::cos(std::numbers::pi * d / 150)) / 2; };
    // The pointer at 48 is 24 points from the centre of a and 28 from that of b.
    EXPECT_NEAR(spans().totalGrowth(48), 14.4 * (f(24) + f(28)), 1e-9);
}

TEST_F(HoverSpansTest, wide_slots_between_pointer_and_slot_count_a_third_towards_the_distance) {
    addSlot(QStringLiteral("a"), 24);
    addSlot(QStringLiteral("stack"), 130, 52);
    addSlot(QStringLiteral("b"), 236);
    // From x = 0 to b the stack's whole extra width [78, 182] lies between: 104 x 0.65.
    EXPECT_NEAR(spans().wideSlotGap(2, 0), 0.65 * 104, 1e-9);
    // Looking back from x = 100, the way to slot 0 crosses [78, 100] of the stack, 22 points. The
    // gap is the share left out, so 0.35 of the wide part still counts as distance.
    EXPECT_NEAR(spans().wideSlotGap(0, 100), 0.65 * 22, 1e-9);
    EXPECT_DOUBLE_EQ(spans().wideSlotGap(1, 0), 0) << "a slot's own width is not a gap";
}

TEST_F(HoverSpansTest, the_gaps_of_the_whole_row_are_each_slots_own) {
    // The pointer runs from -30 to 893, before, inside and after the extra widths. The comparison
    // is exact, so the whole-row pass has to round just as the single-slot query does.
    const auto expectEachSlotsOwn = [this](const char* row) {
        for (double x = -30; x < 900; x += 13) {
            const std::vector<double> gaps = spans().wideSlotGaps(x);
            // A size mismatch leaves the lambda here, before the loop can index past the end of
            // gaps.
            ASSERT_EQ(gaps.size(), m_coordinator.slots().size());
            for (int i = 0; i < int(gaps.size()); ++i)
                ASSERT_EQ(gaps[size_t(i)], spans().wideSlotGap(i, x)) << row << ", slot " << i << " at " << x;
        }
    };
    addRow(4);
    // The third argument widens both halves: 282 with 52 has the extra width [230, 334] and, with
    // half an icon on each side, covers [206, 358].
    addSlot(QStringLiteral("stack"), 282, 52);
    addSlot(QStringLiteral("stack2"), 442, 28);
    for (int i = 0; i < 4; ++i)
        addSlot(QStringLiteral("j%1").arg(i), 522 + 52 * i);
    addSlot(QStringLiteral("hiddenStack"), 800, 52);
    // The centre at 780 lies inside the extra width [748, 852] of the stack added just before, so
    // slots of two regions share one stretch.
    addSlot(QStringLiteral("trash"), 780, 0, Region::trailingAccessory);
    expectEachSlotsOwn("apart");
    // Kept for the next call at the same x only while no slot moves.
    spans().wideSlotGaps(300);
    const QUuid owner = slot(3).ownerID;
    m_coordinator.updateSlotCenter(QStringLiteral("i3"), owner, 240); // from 180 into the stack's extra width
    // From 240 to 300 the way crosses 60 points of the stack's extra width. From 180 it crossed
    // 70, so an answer kept from before the move would be 6.5 too large for this slot.
    const std::vector<double> moved = spans().wideSlotGaps(300);
    for (int i = 0; i < int(moved.size()); ++i)
        EXPECT_EQ(moved[size_t(i)], spans().wideSlotGap(i, 300)) << "after a move, slot " << i;
    // Moved past the next one, the icon stays out of order until the deferred re-sort; so does the stack.
    m_coordinator.updateSlotCenter(QStringLiteral("i1"), slot(1).ownerID, 150);
    m_coordinator.updateSlotCenter(QStringLiteral("stack"), slot(4).ownerID, 300);
    // Confirms that 150 still stands before 128 in slot order. Had the re-sort already run, the
    // next check would cover a sorted row.
    ASSERT_GT(slot(1).centerAxis, slot(2).centerAxis);
    expectEachSlotsOwn("out of order");
    // Its extra width [290, 370] shares [290, 352] with that of the moved stack, so two wide parts
    // cover the same points.
    addSlot(QStringLiteral("overlapping"), 330, 40);
    expectEachSlotsOwn("overlapping");
}

TEST_F(HoverSpansTest, a_scale_of_one_grows_nothing) {
    // Replaces the configuration from SetUp; fields not named here keep their defaults.
    configure({.maxScale = 1});
    addRow(8);
    EXPECT_DOUBLE_EQ(spans().totalGrowth(200), 0);
    EXPECT_DOUBLE_EQ(spans().steadyGrowth(200), 0);
    // Running the frames until idle checks the nudges stored on the slots as well as the two sums.
    m_coordinator.updatePointerPosition(200);
    framesUntilIdle();
    for (const IconSlot& s : m_coordinator.slots())
        EXPECT_DOUBLE_EQ(s.lastNudge, 0);
}

TEST_F(HoverSpansTest, real_growth_at_the_span_ends_and_steady_growth_one_effect_distance_in) {
    addRow(20); // content span [0, 1036]
    const double nearEnd = 24;
    EXPECT_DOUBLE_EQ(spans().blendedGrowth(5, nearEnd), 5) << "within half an icon of the end";
    const double deep = 24 + 150;
    EXPECT_NEAR(spans().blendedGrowth(5, deep), spans().steadyGrowth(deep), 1e-9);
    const double between = 24 + 75;
    // 75 of the 150 points in, the weight is a half, so the result is the mean of 5 and the steady
    // growth.
    EXPECT_NEAR(spans().blendedGrowth(5, between), 5 + (spans().steadyGrowth(between) - 5) * 0.5, 1e-9);
}

TEST_F(HoverSpansTest, steady_growth_is_the_ideal_row_under_the_pointer) {
    addRow(20);
    // Pitch 52: icons at 52, 104 on either side of the pointer within 150 points.
    double ideal = 14.4;
    // The shares at 52 and 104 are about 0.73 and 0.21, which makes 14.4 + 28.8 x 0.946, about
    // 41.65.
    for (double a = 52; a < 150; a += 52)
        ideal += 2 * 14.4 * (1 + std::cos(std::numbers::pi * a / 150)) / 2;
    // 500 is 8 points past the icon centre at 492, so the result must not depend on how the
    // pointer sits between icons.
    EXPECT_NEAR(spans().steadyGrowth(500), ideal, 1e-9);
}

TEST_F(HoverSpansTest, the_longest_effect_distance_sums_the_ideal_row_in_closed_form) {
    constexpr double reach = MagnificationCoordinator::largestEffectDistance;
    static_assert(reach > 52 * 50);
    configure({.effectDistance = reach});
    addRow(3);
    double walked = 14.4;
    for (double a = 52; a < reach; a += 52)
        walked += 2 * 14.4 * (1 + std::cos(std::numbers::pi * a / reach)) / 2;
    // The three real icons supply the pitch and the ideal row runs on beyond them. The tolerance
    // is relative because the sum grows with the reach.
    EXPECT_NEAR(spans().steadyGrowth(76), walked, 1e-6 * walked);
}

TEST_F(HoverSpansTest, close_spans_merge_and_a_still_end_makes_a_dead_boundary_with_its_grace) {
    addSlot(QStringLiteral("gear"), -40, 0, Region::leadingAccessory); // [-64, -16]
    addRow(3);                                                         // [0, 152]
    // The extra of -19 narrows the half icon of 24 to 5 points, and the last argument makes this a
    // slot that does not magnify.
    addSlot(QStringLiteral("sep"), 170, -19, Region::content, false);  // still: [165, 175]
    // The gear ends 16 points before the row, within the merge gap of 24: one span, cut at the last slot that
    // magnifies, its grace reaching to the separator.
    const std::vector<MergedHoverSpan>& merged = spans().mergedHoverSpans();
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_DOUBLE_EQ(merged[0].min, -64);
    EXPECT_DOUBLE_EQ(merged[0].max, 152);
    EXPECT_FALSE(merged[0].minIsDeadBoundary);
    EXPECT_TRUE(merged[0].maxIsDeadBoundary);
    EXPECT_DOUBLE_EQ(merged[0].maxDeadGrace, 165 - 152);
    EXPECT_TRUE(spans().isInHoverSpan(152 + 10, 20)) << "the grace is less than the tolerance";
    EXPECT_FALSE(spans().isInHoverSpan(152 + 14, 20)) << "never more than the grace at a dead boundary";
    EXPECT_FALSE(spans().isInHoverSpan(152 + 10, 5)) << "nor more than the tolerance asked for";
    EXPECT_TRUE(spans().isInHoverSpan(-64 - 15, 20)) << "a live end takes the whole tolerance";
}

TEST_F(HoverSpansTest, spans_further_apart_than_the_merge_gap_face_each_other_with_dead_boundaries) {
    addSlot(QStringLiteral("gear"), 24, 0, Region::leadingAccessory);
    addSlot(QStringLiteral("profile"), 76, 0, Region::leadingAccessory); // [0, 100]
    addSlot(QStringLiteral("a"), 224);
    addSlot(QStringLiteral("b"), 276); // [200, 300]
    // The facing ends at 100 and 200 are 100 points apart, against a merge gap of 24. The outer
    // ends have no neighbour and stay live.
    const auto& merged = spans().mergedHoverSpans();
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_FALSE(merged[0].minIsDeadBoundary);
    EXPECT_TRUE(merged[0].maxIsDeadBoundary);
    EXPECT_TRUE(merged[1].minIsDeadBoundary);
    EXPECT_FALSE(merged[1].maxIsDeadBoundary);
    EXPECT_FALSE(spans().isInHoverSpan(150, 20)) << "the gap between them is no hover span";
    // 50 lies in the 4-point gap between the two accessories, which belongs to their span like the
    // icons themselves.
    EXPECT_TRUE(spans().isOverAccessorySpan(50));
    EXPECT_FALSE(spans().isOverAccessorySpan(250));
}

TEST_F(HoverSpansTest, hidden_content_is_what_the_scrolled_row_does_not_show) {
    addRow(20); // content [0, 1036]
    m_coordinator.setViewportFrame(QRectF(100, 0, 400, 60), 0.0);
    m_coordinator.setContentViewportFrame(QRectF(100, 0, 400, 60));
    m_coordinator.setScrollOffset(200);
    const auto visible = spans().visibleContentRange();
    ASSERT_TRUE(visible);
    // The viewport is 400 points wide and scrolled by 200, so it shows [200, 600]. The queries
    // below use these content coordinates.
    EXPECT_DOUBLE_EQ(visible->first, 200);
    EXPECT_DOUBLE_EQ(visible->second, 600);
    EXPECT_TRUE(spans().isOverHiddenContent(100));
    EXPECT_FALSE(spans().isOverHiddenContent(300));
    EXPECT_TRUE(spans().isOverHiddenContent(800));
    EXPECT_FALSE(spans().isOverHiddenContent(1100)) << "past the content";
}

} // namespace
} // namespace quayline
