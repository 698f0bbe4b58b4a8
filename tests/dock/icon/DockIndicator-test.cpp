/*
 * Checks how the running-app indicator is shaped, placed and animated. DockIndicator::geometry
 * turns a set of inputs into lengths, opacities, colour role and dot counts without needing an
 * indicator object, so its rules are tested as tables. DockIconIndicatorLayout then stacks the
 * indicator's strip with the icon for each screen edge. The last tests build a live indicator on a
 * simulated desktop, change its inputs through setInputs and advance virtual time to see the
 * animation start, settle and stop.
 */
#include "dock/icon/DockIconIndicatorLayout.h"
#include "dock/icon/DockIndicator.h"
#include "platform/sim/SimDesktop.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using Kind = DockIconState;
using Style = DockIndicator::Style;
using Role = DockIndicator::ColorRole;

// One row of inputs followed by the geometry expected from them. Rows are filled by position, so a
// field inserted or moved here shifts the meaning of the values in the table below.
struct GeometryCase {
    const char* name;
    Style style;
    bool isHovered;
    Kind state;
    qint64 windowCount;
    bool focusedAppHandleBar;
    // Expected.
    bool showsHandle;
    // Measured along the screen edge for an icon size of 40. The focused handle bar at rest is
    // 0.42 × 40 = 16.8 and a hovered handle is 22. Three dots take 18, which fits 3 × 4 plus two
    // gaps of 3; the plus and its gap bring six windows to 27.
    double length;
    // Separate from showsHandle: the idle app with one window has a handle when hovered, yet its
    // opacity stays 0 and its role is clear.
    double opacity;
    Role role;
    // Running and focused rows count their windows, with one dot standing in when there are none.
    // Six windows still report 6, although the length only makes room for three dots and the plus.
    // Idle, selected and launching rows report 0.
    int dotCount;
    double dotSize;
    // Goes with a window count of 0: such dots are outlined and 5 points wide, while dots for open
    // windows are filled and 4 wide.
    bool outlined;
};

class DockIndicatorGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(DockIndicatorGeometry, follows_style_state_windows_and_hover) {
    const GeometryCase& c = GetParam();
    // Size and edge stay fixed, because the lengths in the table hold for 40 only; the other edges
    // are covered by the offset test.
    const auto g = DockIndicator::geometry(
        {c.style, c.isHovered, c.state, c.windowCount, 40, DockPosition::bottom, c.focusedAppHandleBar});
    EXPECT_EQ(g.showsHandle, c.showsHandle);
    EXPECT_DOUBLE_EQ(g.length, c.length);
    EXPECT_DOUBLE_EQ(g.opacity, c.opacity);
    EXPECT_EQ(g.colorRole, c.role);
    EXPECT_EQ(g.dotCount, c.dotCount);
    EXPECT_DOUBLE_EQ(g.dotSize, c.dotSize);
    EXPECT_EQ(g.dotsOutlined, c.outlined);
    // Handle and dots exclude each other, and the choice follows showsHandle rather than the
    // overall opacity.
    EXPECT_DOUBLE_EQ(g.barOpacity, c.showsHandle ? 1 : 0);
    EXPECT_DOUBLE_EQ(g.dotsOpacity, c.showsHandle ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockIndicatorGeometry,
    ::testing::Values(GeometryCase{"IdlePinnedAtRest", Style::hoverHandle, false, Kind::idle, 0, false, false, 4, 0,
                                   Role::secondary, 0, 5, true},
                      GeometryCase{"IdlePinnedHovered", Style::hoverHandle, true, Kind::idle, 0, false, true, 22, 1,
                                   Role::secondary, 0, 5, true},
                      GeometryCase{"IdleRunningOnlyHovered", Style::windowIndicator, true, Kind::idle, 1, false, true,
                                   22, 0, Role::clear, 0, 4, false},
                      GeometryCase{"RunningNoWindows", Style::windowIndicator, false, Kind::running, 0, false, false, 4,
                                   1, Role::secondary, 1, 5, true},
                      GeometryCase{"RunningOneWindow", Style::windowIndicator, false, Kind::running, 1, false, false, 4,
                                   1, Role::secondary, 1, 4, false},
                      // Three dots and the plus.
                      GeometryCase{"RunningSixWindows", Style::windowIndicator, false, Kind::running, 6, false, false,
                                   27, 1, Role::secondary, 6, 4, false},
                      GeometryCase{"FocusedHandleBar", Style::windowIndicator, false, Kind::focused, 2, true, true,
                                   16.8, 1, Role::accent, 2, 4, false},
                      GeometryCase{"FocusedHandleBarHovered", Style::hoverHandle, true, Kind::focused, 2, true, true,
                                   22, 1, Role::accent, 2, 4, false},
                      GeometryCase{"SelectedAtRest", Style::hoverHandle, false, Kind::selected, 1, false, false, 4, 0,
                                   Role::accent, 0, 4, false},
                      GeometryCase{"SelectedHoveredHandle", Style::hoverHandle, true, Kind::selected, 1, false, true,
                                   22, 1, Role::accent, 0, 4, false},
                      GeometryCase{"LaunchingThreeWindows", Style::windowIndicator, false, Kind::launching, 3, false,
                                   false, 18, 1, Role::accent, 0, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockIndicatorTest, launching_pulse_has_no_dots_while_hovered) {
    const auto rest =
        DockIndicator::geometry({Style::hoverHandle, false, Kind::launching, 2, 40, DockPosition::bottom, false});
    const auto hovered =
        DockIndicator::geometry({Style::hoverHandle, true, Kind::launching, 2, 40, DockPosition::bottom, false});
    EXPECT_TRUE(rest.launching);
    // Launching leaves dotCount at 0 in the table above; its dots are counted here instead, one
    // for each of the two windows.
    EXPECT_EQ(rest.pulseDotCount, 2);
    EXPECT_EQ(hovered.pulseDotCount, 0);
}

struct OffsetCase {
    DockPosition position;
    QPointF rest;
    QPointF hovered;
    QSizeF frame;
};

class DockIndicatorOffset : public ::testing::TestWithParam<OffsetCase> {};

// The y axis grows downwards, so at the bottom edge +0.5 moves towards the screen edge and -1 away
// from it. Top reverses the signs, and left and right apply the same rule to x.
TEST_P(DockIndicatorOffset, moves_half_a_point_to_the_edge_or_one_point_away_while_hovered) {
    const OffsetCase& c = GetParam();
    const auto rest = DockIndicator::geometry({Style::hoverHandle, false, Kind::running, 1, 40, c.position, false});
    const auto hovered = DockIndicator::geometry({Style::hoverHandle, true, Kind::running, 1, 40, c.position, false});
    EXPECT_EQ(rest.offset, c.rest);
    EXPECT_EQ(hovered.offset, c.hovered);
    // The strip runs 40 along the screen edge and 6 across it, so width and height swap for the
    // left and right docks.
    EXPECT_EQ(rest.frameSize, c.frame);
}

INSTANTIATE_TEST_SUITE_P(Positions, DockIndicatorOffset,
                         ::testing::Values(OffsetCase{DockPosition::bottom, {0, 0.5}, {0, -1}, {40, 6}},
                                           OffsetCase{DockPosition::top, {0, -0.5}, {0, 1}, {40, 6}},
                                           OffsetCase{DockPosition::left, {-0.5, 0}, {1, 0}, {6, 40}},
                                           OffsetCase{DockPosition::right, {0.5, 0}, {-1, 0}, {6, 40}}));

struct StackCase {
    DockPosition position;
    QRectF content;
    QRectF indicator;
};

class DockIconIndicatorLayoutOrder : public ::testing::TestWithParam<StackCase> {};

// The icon moves only where the strip comes first: at the top and left it starts at 6, while at
// the bottom and right it stays at 0 and the strip starts at 40. Either way the thicknesses add up
// to 40 + 6 = 46 across the edge.
TEST_P(DockIconIndicatorLayoutOrder, puts_the_indicator_between_icon_and_screen_edge) {
    const StackCase& c = GetParam();
    const bool horizontal = isHorizontal(c.position);
    const auto result =
        DockIconIndicatorLayout::layout(c.position, {40, 40}, horizontal ? QSizeF(40, 6) : QSizeF(6, 40));
    EXPECT_EQ(result.content, c.content);
    EXPECT_EQ(result.indicator, c.indicator);
    EXPECT_EQ(result.size, horizontal ? QSizeF(40, 46) : QSizeF(46, 40));
}

INSTANTIATE_TEST_SUITE_P(Positions, DockIconIndicatorLayoutOrder,
                         ::testing::Values(StackCase{DockPosition::bottom, {0, 0, 40, 40}, {0, 40, 40, 6}},
                                           StackCase{DockPosition::top, {0, 6, 40, 40}, {0, 0, 40, 6}},
                                           StackCase{DockPosition::left, {6, 0, 40, 40}, {0, 0, 6, 40}},
                                           StackCase{DockPosition::right, {0, 0, 40, 40}, {40, 0, 6, 40}}));

TEST(DockIndicatorTest, hover_animates_the_handle_and_then_stops_ticking) {
    platform::sim::SimDesktop desktop;
    DockIndicator indicator(desktop.platform(),
                            {Style::hoverHandle, false, Kind::idle, 0, 40, DockPosition::bottom, false},
                            {Qt::red, Qt::gray});
    EXPECT_TRUE(indicator.isHidden()); // an idle pinned app shows nothing at rest
    // A copy that is edited and handed back, so the later switch to not hovered changes that one
    // input and nothing else.
    auto in = indicator.inputs();
    in.isHovered = true;
    indicator.setInputs(in);
    // Visible as soon as the input changes, before any time passes; otherwise the fade-in would
    // have nothing to draw.
    EXPECT_FALSE(indicator.isHidden());
    // Stops partway through the animation, to show that the progress moves gradually instead of
    // jumping to 1.
    desktop.advance(50ms);
    EXPECT_GT(indicator.hoverProgress(), 0.1);
    EXPECT_LT(indicator.hoverProgress(), 1.0);
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(indicator.hoverProgress(), 1.0);
    // Reaching the end must also stop the ticking, or a resting pointer would keep the indicator
    // working for nothing.
    EXPECT_FALSE(indicator.isAnimating());

    // The bar: 0.55 × 40 = 22 points long, 3 thick, one point above the strip's middle, in the secondary colour.
    QImage image(40, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    indicator.paintTree(painter);
    painter.end();
    // The strip's middle is y = 3, so the raised bar is centred on y = 2 and spans 0.5 to 3.5. Row
    // 2 is fully covered and row 5 stays black.
    EXPECT_EQ(image.pixelColor(20, 2), QColor(Qt::gray));
    EXPECT_EQ(image.pixelColor(20, 5), QColor(Qt::black));
    // Centred on x = 20, a bar 22 long spans 9 to 31, which puts pixel 12 inside and pixel 7
    // outside.
    EXPECT_EQ(image.pixelColor(12, 2), QColor(Qt::gray));
    EXPECT_EQ(image.pixelColor(7, 2), QColor(Qt::black));

    in.isHovered = false;
    indicator.setInputs(in);
    desktop.advance(1s);
    // Hiding is checked only after the second has passed, which leaves the handle time to animate
    // out.
    EXPECT_TRUE(indicator.isHidden());
    EXPECT_FALSE(indicator.isAnimating());
}

// The pulse has no end of its own, unlike the hover animation, so the change of state has to stop
// it.
TEST(DockIndicatorTest, a_launching_indicator_pulses_only_while_launching) {
    platform::sim::SimDesktop desktop;
    DockIndicator indicator(desktop.platform(),
                            {Style::windowIndicator, false, Kind::launching, 1, 40, DockPosition::bottom, false},
                            {Qt::red, Qt::gray});
    desktop.advance(200ms);
    EXPECT_TRUE(indicator.isAnimating());
    auto in = indicator.inputs();
    in.state = Kind::running;
    indicator.setInputs(in);
    desktop.advance(100ms);
    EXPECT_FALSE(indicator.isAnimating());
}

} // namespace
