/*
 * Checks how frameLessBands cuts reserved bands out of a display's visible frame. Each row gives
 * the bands and the frame expected for the left of two displays. The origin is at the bottom left,
 * so a bottom band raises y as well as reducing the height.
 */
#include "platform/Displays.h"

#include <gtest/gtest.h>

using platform::DisplayInfo;
using platform::Displays;
using platform::ReservedBand;
using Edge = ReservedBand::Edge;

namespace {

// Two 1280 x 800 displays side by side (bottom-left origin), the left one with a tray of 24 along its top.
DisplayInfo display(double x) {
    DisplayInfo info;
    info.frame = QRectF(x, 0, 1280, 800);
    // Only the display at x 0 has the tray: 800 - 24 leaves a height of 776.
    info.visibleFrame = x == 0 ? QRectF(0, 0, 1280, 776) : info.frame;
    return info;
}

struct BandCase {
    const char* name;
    QList<ReservedBand> bands;
    QRectF expected; // of the left display
};

class DisplaysWindowFrame : public ::testing::TestWithParam<BandCase> {};

TEST_P(DisplaysWindowFrame, leaves_out_the_bands_on_the_display_from_their_edge) {
    EXPECT_EQ(Displays::frameLessBands(display(0), GetParam().bands), GetParam().expected);
}

// The bottom band of 62 moves y to 62 and leaves 776 - 62 = 714. The top band starts at 790, above
// the visible frame's end at 776, so it takes nothing more. In the last row the left band ends at
// 700 and the right one starts at 600, so no width is left and the visible frame comes back whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplaysWindowFrame,
    ::testing::Values(
        BandCase{"no_band_keeps_the_visible_frame", {}, QRectF(0, 0, 1280, 776)},
        BandCase{
            "a_bottom_band_raises_the_lower_edge", {{Edge::bottom, QRectF(0, 0, 1280, 62)}}, QRectF(0, 62, 1280, 714)},
        BandCase{"a_left_band_moves_the_left_edge", {{Edge::left, QRectF(0, 0, 70, 800)}}, QRectF(70, 0, 1210, 776)},
        BandCase{
            "a_right_band_moves_the_right_edge", {{Edge::right, QRectF(1210, 0, 70, 800)}}, QRectF(0, 0, 1210, 776)},
        BandCase{"a_top_band_within_the_tray_changes_nothing",
                 {{Edge::top, QRectF(0, 790, 1280, 10)}},
                 QRectF(0, 0, 1280, 776)},
        BandCase{"a_band_on_the_other_display_is_not_this_ones",
                 {{Edge::bottom, QRectF(1280, 0, 1280, 62)}},
                 QRectF(0, 0, 1280, 776)},
        BandCase{"bands_that_would_leave_nothing_are_ignored",
                 {{Edge::left, QRectF(0, 0, 700, 800)}, {Edge::right, QRectF(600, 0, 680, 800)}},
                 QRectF(0, 0, 1280, 776)}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

} // namespace
