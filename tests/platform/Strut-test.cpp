/*
 * Checks how reserved screen edges are read from number lists and how a monitor's usable area is
 * cut by the window manager's work area. The first test covers the two list forms. The rest is a
 * table in which an edge of the work area counts against a monitor unless a strut, or a window
 * found on another monitor, accounts for it.
 */
#include "platform/Strut.h"

#include <gtest/gtest.h>

using platform::Strut;

namespace {

const QSizeF desktop(4000, 1440);

TEST(Strut, reads_the_twelve_partial_values_and_gives_plain_struts_whole_edges) {
    // Eleven values are one too few and give nothing; with twelve, the values fill the strut's
    // fields in order.
    EXPECT_EQ(Strut::fromPartial({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), std::nullopt);
    EXPECT_EQ(Strut::fromPartial({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
              (Strut{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Strut::fromEdges({0, 0, 30}, desktop), std::nullopt);
    // The four values are left, right, top and bottom. The ranges include their last pixel, so a
    // whole edge ends at 4000 - 1 = 3999 across and 1440 - 1 = 1439 down. Edges of width 0 get
    // their full range as well.
    EXPECT_EQ(Strut::fromEdges({0, 0, 30, 0}, desktop),
              (Strut{.top = 30, .leftEndY = 1439, .rightEndY = 1439, .topEndX = 3999, .bottomEndX = 3999}));
}

// The window manager's own panel shows only in the work area: a toolbar 20 high along the bottom of a 1600 x 900
// screen, and beside it a tray's strut of 30 along the top. With a second monitor of 800 x 600 to the right the root is
// 2400 x 900, and the work area one rectangle across both.
struct WorkAreaCase {
    const char* name;
    // Already cut by the struts: under a tray of 30, a monitor 900 high enters as y = 30 with
    // height 870.
    QRectF area; // what the struts leave of the monitor
    // One rectangle for the whole root, so by itself it cannot tell which monitor an edge belongs
    // to.
    QRectF workArea;
    QSizeF root;
    QList<Strut> struts;
    QRectF expected;
    // Empty by default, so cases that do not depend on windows leave it out.
    QList<QRectF> windows = {}; // the root's shown windows
};

class StrutWorkArea : public ::testing::TestWithParam<WorkAreaCase> {};

TEST_P(StrutWorkArea, cuts_each_monitor_by_the_edges_no_strut_explains) {
    const WorkAreaCase& c = GetParam();
    // The result is the part of the area inside the work area's unexplained edges. With the tray,
    // top 30 and bottom 880 leave a height of 850. If the work area misses the tray, the area
    // keeps its own 870, so a cut is never undone.
    EXPECT_EQ(Strut::withinWorkArea(c.area, c.workArea, c.root, c.struts, c.windows), c.expected);
}

const QSizeF one(1600, 900);
const QSizeF two(2400, 900);
const QRectF wide(0, 0, 1600, 900);
// Ends at y = 600, well above a toolbar edge at 880, so that edge takes nothing from it. It begins
// at x = 1600, one past the tray's last column 1599, so the tray explains the work area's top of
// 30 without cutting this monitor.
const QRectF small(1600, 0, 800, 600);
const QRectF leftHalf(0, 0, 800, 900);
// Two monitors of the same height side by side, and the toolbar under the first one.
const QSizeF pair(3200, 900);
// Ends at 900 like its neighbour, so its height cannot show that a toolbar lies under the first
// monitor; the window list has to.
const QRectF right(1600, 0, 1600, 900);
// Spans exactly the strip from 880 to 900 that the work area leaves out, which makes it the
// explanation for that edge, and for the first monitor alone.
const QRectF toolbar(0, 880, 1600, 20);
// A tray along the top of the first monitor only.
const Strut tray{.top = 30, .topStartX = 0, .topEndX = 1599};

// A window explains an edge when it fills the strip left out there. Of the three that explain
// nothing, one begins at 899, one stops at 890 short of the root's bottom, and one covers just 890
// to 900 of the 880 to 900 strip; so the edge cuts the right monitor to 880 as well. The panel
// case leaves 1600 - 40 = 1560. A work area that would leave nothing of a monitor, being empty or
// wholly beside it, is ignored and the area returned whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrutWorkArea,
    ::testing::Values(
        WorkAreaCase{"one_monitor_keeps_off_the_managers_toolbar",
                     wide,
                     QRectF(0, 0, 1600, 880),
                     one,
                     {},
                     QRectF(0, 0, 1600, 880)},
        WorkAreaCase{"with_a_strut_both_count",
                     QRectF(0, 30, 1600, 870),
                     QRectF(0, 30, 1600, 850),
                     one,
                     {tray},
                     QRectF(0, 30, 1600, 850)},
        WorkAreaCase{"a_strut_the_work_area_missed_still_counts",
                     QRectF(0, 30, 1600, 870),
                     wide,
                     one,
                     {tray},
                     QRectF(0, 30, 1600, 870)},
        WorkAreaCase{"the_toolbar_under_the_first_of_two_monitors_cuts_it",
                     wide,
                     QRectF(0, 0, 2400, 880),
                     two,
                     {},
                     QRectF(0, 0, 1600, 880)},
        WorkAreaCase{"the_toolbars_edge_below_a_shorter_monitor_leaves_it_whole",
                     small,
                     QRectF(0, 0, 2400, 880),
                     two,
                     {},
                     small},
        WorkAreaCase{"a_strut_over_one_monitor_leaves_the_other_to_the_struts",
                     small,
                     QRectF(0, 30, 2400, 870),
                     two,
                     {tray},
                     small},
        WorkAreaCase{"a_work_area_of_the_first_monitor_alone_leaves_the_second_whole",
                     small,
                     QRectF(0, 0, 1600, 880),
                     two,
                     {},
                     small},
        WorkAreaCase{"the_toolbar_found_under_one_monitor_cuts_it",
                     wide,
                     QRectF(0, 0, 3200, 880),
                     pair,
                     {},
                     QRectF(0, 0, 1600, 880),
                     {toolbar}},
        WorkAreaCase{"the_toolbar_found_under_one_monitor_leaves_its_neighbour_of_the_same_height_whole",
                     right,
                     QRectF(0, 0, 3200, 880),
                     pair,
                     {},
                     right,
                     {toolbar, QRectF(1700, 100, 600, 400)}},
        WorkAreaCase{"a_panel_along_the_left_edge_cuts_the_monitor_it_stands_on",
                     wide,
                     QRectF(40, 0, 3160, 900),
                     pair,
                     {},
                     QRectF(40, 0, 1560, 900),
                     {QRectF(0, 0, 40, 900)}},
        WorkAreaCase{"windows_that_do_not_reach_the_edge_explain_nothing_and_the_edge_cuts_every_monitor",
                     right,
                     QRectF(0, 0, 3200, 880),
                     pair,
                     {},
                     QRectF(1600, 0, 1600, 880),
                     {QRectF(0, 899, 3200, 1), QRectF(100, 500, 700, 390), QRectF(1600, 890, 1600, 10)}},
        WorkAreaCase{"a_work_area_beside_the_area_is_ignored", leftHalf, QRectF(900, 0, 700, 900), one, {}, leftHalf},
        WorkAreaCase{"an_empty_work_area_is_ignored", wide, QRectF(0, 0, 0, 0), one, {}, wide}),
    [](const ::testing::TestParamInfo<WorkAreaCase>& info) { return std::string(info.param.name); });

} // namespace
