/*
 * Checks how struts, the bands that panels reserve along the edges of the whole desktop, shrink
 * the visible frame of each display. Two coordinate systems meet here: frames have a bottom-left
 * origin with y growing upwards, while strut ranges count from the top left of the rectangle
 * around all displays with y growing downwards. A table of cases sets the struts and compares the
 * visible frames, and a last test checks that a scripted visible frame survives them.
 */
#include "platform/sim/SimDisplays.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using platform::DisplayInfo;
using platform::Strut;
using platform::sim::SimDisplays;

namespace {

DisplayInfo display(const QString& name, const QRectF& frame, const QRectF& visibleFrame) {
    DisplayInfo display;
    display.name = name;
    display.frame = frame;
    display.visibleFrame = visibleFrame;
    return display;
}

// The main display on the left, a taller one on the right, their top edges level: the whole desktop is
// 4000 x 1440 with the main display's top left at its origin, as X's root window.
class SimDisplayStruts : public ::testing::Test {
protected:
    void SetUp() override {
        m_displays.addDisplay(display(QStringLiteral("Built-in"), {0, 0, 1440, 900}, {0, 0, 1440, 900}));
        m_displays.addDisplay(display(QStringLiteral("External"), {1440, -540, 2560, 1440}, {1440, -540, 2560, 1440}));
    }

    // Gives the first display of that name. An unknown name yields an empty rectangle, which then
    // fails the comparison in the test.
    QRectF visibleFrame(const QString& name) const {
        for (const DisplayInfo& display : m_displays.displays())
            if (display.name == name) return display.visibleFrame;
        return {};
    }

    SimDisplays m_displays;
};

// One row of the table: the struts to set and the visible frame expected for each display. Rows
// without a third display leave the last two members at their defaults.
struct StrutCase {
    const char* name;
    QList<Strut> struts;
    QRectF builtIn; // bottom-left origin, as the product reads it
    QRectF external;
    // A third display, and its visible frame under the struts.
    std::optional<QRectF> beside = std::nullopt;
    QRectF besideVisible = {};
};

// The rectangle around the two displays of SetUp: 1440 + 2560 = 4000 wide, and from -540 up to
// 900, so 1440 high. These three constants must stay in step with that layout.
const QSizeF desktop(4000, 1440);
const QRectF builtIn(0, 0, 1440, 900);
const QRectF external(1440, -540, 2560, 1440);

class SimDisplayStrutTable : public SimDisplayStruts, public ::testing::WithParamInterface<StrutCase> {};

TEST_P(SimDisplayStrutTable, each_display_loses_only_the_bands_over_it) {
    // Added before the spy exists, so the one change counted below belongs to the struts.
    if (const std::optional<QRectF> beside = GetParam().beside)
        m_displays.addDisplay(display(QStringLiteral("Beside"), *beside, *beside));
    QSignalSpy changed(&m_displays, &platform::Displays::displaysChanged);
    m_displays.setStruts(GetParam().struts);
    // One notice for the whole list, also in the row that sets three struts at once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(visibleFrame(QStringLiteral("Built-in")), GetParam().builtIn);
    EXPECT_EQ(visibleFrame(QStringLiteral("External")), GetParam().external);
    if (GetParam().beside) EXPECT_EQ(visibleFrame(QStringLiteral("Beside")), GetParam().besideVisible);
}

// Strut ranges include both ends, so 0 to 899 spans a height of 900. Depths count from the
// desktop's edge, not the display's: a bottom strut of 580 less the 540 below the built-in cuts 40
// from it, and a left strut of 1490 cuts 1490 - 1440 = 50 from the external. In the last row the
// root starts 180 above the main display, so a top strut of 210 takes 210 - 180 = 30 and leaves
// 870; its range 1920 to 3359 is exactly the main display's width.
INSTANTIATE_TEST_SUITE_P(
    Struts, SimDisplayStrutTable,
    ::testing::Values(
        StrutCase{"left_edge_panel", {{.left = 50, .leftStartY = 0, .leftEndY = 899}}, {50, 0, 1390, 900}, external},
        StrutCase{"right_edge_panel", {*Strut::fromEdges({0, 60, 0, 0}, desktop)}, builtIn, {1440, -540, 2500, 1440}},
        StrutCase{"top_panel_over_the_external_only",
                  {{.top = 30, .topStartX = 1440, .topEndX = 3999}},
                  builtIn,
                  {1440, -540, 2560, 1410}},
        StrutCase{"top_strut_along_the_whole_edge",
                  {*Strut::fromEdges({0, 0, 30, 0}, desktop)},
                  {0, 0, 1440, 870},
                  {1440, -540, 2560, 1410}},
        // The built-in's bottom edge lies 540 above the desktop's: its panel reserves from there down, under its
        // own width only.
        StrutCase{"bottom_panel_of_the_shorter_display",
                  {{.bottom = 580, .bottomStartX = 0, .bottomEndX = 1439}},
                  {0, 40, 1440, 860},
                  external},
        StrutCase{"bottom_strut_along_the_whole_edge_misses_the_shorter_display",
                  {*Strut::fromEdges({0, 0, 0, 40}, desktop)},
                  builtIn,
                  {1440, -500, 2560, 1400}},
        StrutCase{"partial_strut_over_part_of_an_edge_cuts_that_side",
                  {{.left = 50, .leftStartY = 100, .leftEndY = 399}},
                  {50, 0, 1390, 900},
                  external},
        StrutCase{"partial_strut_beside_the_display_leaves_it",
                  {{.left = 50, .leftStartY = 950, .leftEndY = 1439}},
                  builtIn,
                  external},
        StrutCase{"panel_at_the_inner_edge_of_the_external",
                  {{.left = 1490, .leftStartY = 0, .leftEndY = 1439}},
                  builtIn,
                  {1490, -540, 2510, 1440}},
        StrutCase{"struts_of_several_panels_add_up",
                  {{.left = 50, .leftStartY = 0, .leftEndY = 899},
                   {.top = 30, .topStartX = 0, .topEndX = 3999},
                   {.right = 70, .rightStartY = 0, .rightEndY = 1439}},
                  {50, 0, 1390, 870},
                  {1440, -540, 2490, 1410}},
        // A display left of the main one and reaching above it: the root's origin is the top left of all three,
        // (-1920, -180) from the main display's, and the struts count from there.
        StrutCase{"a_display_left_of_and_above_the_main_moves_the_roots_origin",
                  {{.left = 50, .leftStartY = 0, .leftEndY = 1079}, {.top = 210, .topStartX = 1920, .topEndX = 3359}},
                  {0, 0, 1440, 870},
                  external,
                  QRectF(-1920, 0, 1920, 1080),
                  {-1870, 0, 1870, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimDisplayStruts, a_scripted_visible_frame_keeps_its_own_insets_under_struts) {
    // The same name as in SetUp, now with 25 kept back at the top. The lookup takes the first
    // match, so this display has to stand in for the earlier one.
    m_displays.addDisplay(display(QStringLiteral("Built-in"), builtIn, {0, 0, 1440, 875}));
    m_displays.setStruts({{.left = 50, .leftStartY = 0, .leftEndY = 899}});
    // The strut takes 50 from the left and the scripted inset stays: 1440 - 50 = 1390 wide and
    // still 875 high.
    EXPECT_EQ(visibleFrame(QStringLiteral("Built-in")), QRectF(50, 0, 1390, 875));
    QSignalSpy changed(&m_displays, &platform::Displays::displaysChanged);
    m_displays.setStruts({{.left = 50, .leftStartY = 0, .leftEndY = 899}});
    EXPECT_EQ(changed.count(), 0) << "the same struts again change nothing";
    // Clearing the struts must bring back the scripted 875, not the full 900, so the scripted
    // frame has to be kept apart from the reduced one.
    m_displays.setStruts({});
    EXPECT_EQ(visibleFrame(QStringLiteral("Built-in")), QRectF(0, 0, 1440, 875));
}

} // namespace
