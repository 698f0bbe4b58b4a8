/*
 * Pins down how a scroll position becomes the edge state of a dock row, and how that state is
 * published. Offset, view length and content length go through DockScrollMetrics::at into
 * resolve(), which also takes the previous edges because an end's on state depends on its history.
 * The store then signals when a value differs from the one it holds.
 */
#include "dock/bar/DockScrollEdges.h"

#include "dock/bar/DockScrollEdgeStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Below 16 a length passes unchanged, so the result jumps from 15.9 to 32. From there it is the
// next multiple of 32: 33 needs two steps and gives 64, while 64 is already a multiple and stays.
TEST(DockScrollEdgesTest, hidden_lengths_round_up_to_multiples_of_32_from_16_points_on) {
    EXPECT_DOUBLE_EQ(DockScrollEdges::roundedHiddenLength(15.9), 15.9);
    EXPECT_DOUBLE_EQ(DockScrollEdges::roundedHiddenLength(16), 32);
    EXPECT_DOUBLE_EQ(DockScrollEdges::roundedHiddenLength(33), 64);
    EXPECT_DOUBLE_EQ(DockScrollEdges::roundedHiddenLength(64), 64);
}

struct HysteresisCase {
    double hiddenLeading;
    bool wasOn;
    bool isOn;
};

class DockScrollEdgesHysteresis : public ::testing::TestWithParam<HysteresisCase> {};

TEST_P(DockScrollEdgesHysteresis, an_end_turns_on_past_2_points_and_off_at_half_a_point) {
    const HysteresisCase& c = GetParam();
    DockScrollEdges previous;
    previous.canScrollLeading = c.wasOn;
    // 100 of content in a 50-point view, scrolled so that `hiddenLeading` lies before the visible part.
    const DockScrollEdges edges = DockScrollEdges::resolve(DockScrollMetrics::at(c.hiddenLeading, 50, 100), previous);
    EXPECT_EQ(edges.canScrollLeading, c.isOn);
    EXPECT_DOUBLE_EQ(edges.leadingRemaining, c.isOn ? c.hiddenLeading : 0);
}

// The length 1.5 appears with both histories because between the two thresholds the old state
// wins. The pair 0.6 and 0.5 fixes the lower limit: exactly half a point already turns the end
// off.
INSTANTIATE_TEST_SUITE_P(Ends, DockScrollEdgesHysteresis,
                         ::testing::Values(HysteresisCase{1.5, true, true}, HysteresisCase{1.5, false, false},
                                           HysteresisCase{2.5, false, true}, HysteresisCase{0.6, true, true},
                                           HysteresisCase{0.5, true, false}));

// Less than one point past the end counts as nothing; beyond that the pull is rounded up to a
// multiple of 4, so 1 gives 4 and 4.1 gives 8.
TEST(DockScrollEdgesTest, overscroll_counts_in_steps_of_4_points_past_each_end) {
    const auto leading = [](double offset) {
        return DockScrollEdges::resolve(DockScrollMetrics::at(offset, 50, 100), {}).leadingOverscroll;
    };
    EXPECT_DOUBLE_EQ(leading(-0.9), 0);
    EXPECT_DOUBLE_EQ(leading(-1), 4);
    EXPECT_DOUBLE_EQ(leading(-4.1), 8);
    // With 100 of content in a view of 50 the largest regular offset is 50, so 51 is one point
    // past the end.
    EXPECT_DOUBLE_EQ(DockScrollEdges::resolve(DockScrollMetrics::at(51, 50, 100), {}).trailingOverscroll, 4);
}

TEST(DockScrollEdgesTest, a_row_with_half_a_point_to_scroll_has_no_edges_even_while_pulled) {
    // Content of 50.5 in a view of 50 leaves 0.5 to scroll, too little to count as scrollable, so
    // even the pull of 10 before the start yields no overscroll.
    const DockScrollEdges pulled = DockScrollEdges::resolve(DockScrollMetrics::at(-10, 50, 50.5), {});
    EXPECT_EQ(pulled, DockScrollEdges{});
    EXPECT_FALSE(DockScrollMetrics::at(-10, 50, 50.5).isScrollable());
}

TEST(DockScrollEdgesTest, the_store_announces_only_a_different_value) {
    DockScrollEdgeStore store;
    int changes = 0;
    QObject::connect(&store, &DockScrollEdgeStore::edgesChanged, [&] { ++changes; });
    // A new store already holds the default value, so setting it again is silent; of the two equal
    // calls after it, the first alone signals.
    store.setEdges({});
    store.setEdges({false, true, 0, 32, 0, 0});
    store.setEdges({false, true, 0, 32, 0, 0});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(store.edges().canScrollTrailing);
}

} // namespace
} // namespace quayline
