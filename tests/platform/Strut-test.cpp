#include "platform/Strut.h"

#include <gtest/gtest.h>

using platform::Strut;

namespace {

const QSizeF desktop(4000, 1440);

TEST(Strut, reads_the_twelve_partial_values_and_gives_plain_struts_whole_edges) {
    EXPECT_EQ(Strut::fromPartial({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), std::nullopt);
    EXPECT_EQ(Strut::fromPartial({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
              (Strut{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Strut::fromEdges({0, 0, 30}, desktop), std::nullopt);
    EXPECT_EQ(Strut::fromEdges({0, 0, 30, 0}, desktop),
              (Strut{.top = 30, .leftEndY = 1439, .rightEndY = 1439, .topEndX = 3999, .bottomEndX = 3999}));
}

// The window manager's own panel shows only in the work area: a toolbar 20 high along the bottom of a 1600 x 900
// screen, and beside it a tray's strut of 30 along the top.
struct WorkAreaCase {
    const char* name;
    QRectF monitor;
    QRectF area; // what the struts leave
    QRectF workArea;
    qsizetype monitors;
    QRectF expected;
};

class StrutWorkArea : public ::testing::TestWithParam<WorkAreaCase> {};

TEST_P(StrutWorkArea, bounds_the_visible_area_only_where_it_tells_of_the_monitor) {
    const WorkAreaCase& c = GetParam();
    EXPECT_EQ(Strut::withinWorkArea(c.area, c.monitor, c.workArea, c.monitors), c.expected);
}

const QRectF wide(0, 0, 1600, 900);
const QRectF leftHalf(0, 0, 800, 900);

INSTANTIATE_TEST_SUITE_P(
    Cases, StrutWorkArea,
    ::testing::Values(WorkAreaCase{"one_monitor_keeps_off_the_managers_toolbar", wide, wide, QRectF(0, 0, 1600, 880), 1,
                                   QRectF(0, 0, 1600, 880)},
                      WorkAreaCase{"with_a_strut_both_count", wide, QRectF(0, 30, 1600, 870), QRectF(0, 30, 1600, 850),
                                   1, QRectF(0, 30, 1600, 850)},
                      WorkAreaCase{"a_strut_the_work_area_missed_still_counts", wide, QRectF(0, 30, 1600, 870), wide, 1,
                                   QRectF(0, 30, 1600, 870)},
                      WorkAreaCase{"several_monitors_a_work_area_across_them_is_left_to_the_struts", leftHalf, leftHalf,
                                   QRectF(0, 0, 1600, 880), 2, leftHalf},
                      WorkAreaCase{"several_monitors_a_work_area_within_this_one_bounds_it", leftHalf, leftHalf,
                                   QRectF(0, 0, 800, 880), 2, QRectF(0, 0, 800, 880)},
                      WorkAreaCase{"a_work_area_beside_the_area_is_ignored", leftHalf, leftHalf,
                                   QRectF(900, 0, 700, 900), 1, leftHalf},
                      WorkAreaCase{"an_empty_work_area_is_ignored", wide, wide, QRectF(0, 0, 0, 0), 1, wide}),
    [](const ::testing::TestParamInfo<WorkAreaCase>& info) { return std::string(info.param.name); });

} // namespace
