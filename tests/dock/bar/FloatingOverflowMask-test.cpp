#include "dock/bar/FloatingOverflowMaskView.h"

#include "dock/bar/DockScrollEdgeStore.h"
#include "dock/magnification/DockMagnificationState.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace quayline {
namespace {

// A bottom row of 48-point icons, 400 by 60, with a 4-point gap to fixed content.
OverflowFeatherMask bottomRow() {
    OverflowFeatherMask mask;
    mask.dockPosition = DockPosition::bottom;
    mask.iconSize = 48;
    mask.fixedContentGap = 4;
    return mask;
}

OverflowFeatherMask magnified(OverflowFeatherMask mask) {
    mask.enableMagnification = true;
    mask.magnificationScale = 1.6;
    return mask;
}

DockScrollEdges trailingOnly() {
    return {false, true, 0, 100, 0, 0};
}

struct RectCase {
    const char* name;
    std::function<OverflowFeatherMask()> mask;
    QRectF expected;
};

class OverflowMaskRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(OverflowMaskRect, reaches_beyond_the_row_where_icons_grow_and_fades_where_content_continues) {
    const RectCase& c = GetParam();
    const QRectF rect = c.mask().maskRect(QSizeF(400, 60));
    EXPECT_NEAR(rect.x(), c.expected.x(), 1e-9);
    EXPECT_NEAR(rect.y(), c.expected.y(), 1e-9);
    EXPECT_NEAR(rect.width(), c.expected.width(), 1e-9);
    EXPECT_NEAR(rect.height(), c.expected.height(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverflowMaskRect,
                         ::testing::Values(
                             // Nothing to scroll, no extras: the row itself.
                             RectCase{"resting", [] { return bottomRow(); }, {0, 0, 400, 60}},
                             // Upwards by bounce and magnification, downwards by the reflection (grown 1.6 times with
                             // the icons) and the dots; the trailing end reaches one fade length further.
                             RectCase{"grows",
                                      [] {
                                          OverflowFeatherMask m = magnified(bottomRow());
                                          m.bounceOverflow = 7.2;
                                          m.outwardOverflow = 3;
                                          m.reservesDotIndicatorSpace = true;
                                          m.scrollEdges = trailingOnly();
                                          return m;
                                      },
                                      {0, -36, 409.6, 105.8}},
                             // Without magnification the reflection reaches its floor and no further.
                             RectCase{"reflectionAtRest",
                                      [] {
                                          OverflowFeatherMask m = bottomRow();
                                          m.outwardOverflow = 17;
                                          m.magnificationScale = 2;
                                          return m;
                                      },
                                      {0, 0, 400, 77}},
                             // A wave reaches 0.35 of an icon higher.
                             RectCase{"wave",
                                      [] {
                                          OverflowFeatherMask m = magnified(bottomRow());
                                          m.magnificationStyle = MagnificationStyle::wave;
                                          return m;
                                      },
                                      {0, -45.6, 400, 105.6}},
                             // Leading extras on a row that scrolls only towards its trailing end: the free leading end
                             // keeps room for a magnified icon (0.5 × 48 × 0.6 + 40).
                             RectCase{"allowance",
                                      [] {
                                          OverflowFeatherMask m = magnified(bottomRow());
                                          m.hasLeadingExtras = true;
                                          m.scrollEdges = trailingOnly();
                                          return m;
                                      },
                                      {-54.4, -28.8, 464, 88.8}},
                             // Pulled past the leading end, the allowance shrinks by the overscroll.
                             RectCase{"overscroll",
                                      [] {
                                          OverflowFeatherMask m = magnified(bottomRow());
                                          m.hasLeadingExtras = true;
                                          m.scrollEdges = trailingOnly();
                                          m.scrollEdges.leadingOverscroll = 20;
                                          return m;
                                      },
                                      {-34.4, -28.8, 444, 88.8}},
                             // Scrolling both ways: both ends stop a gap short.
                             RectCase{"bothWays",
                                      [] {
                                          OverflowFeatherMask m = magnified(bottomRow());
                                          m.hasLeadingExtras = true;
                                          m.hasTrailingExtras = true;
                                          m.scrollEdges = {true, true, 100, 100, 0, 0};
                                          return m;
                                      },
                                      {-4, -28.8, 408, 88.8}},
                             // Scale 1 allows nothing, even with the leading end free.
                             RectCase{"scaleOne",
                                      [] {
                                          OverflowFeatherMask m = magnified(bottomRow());
                                          m.magnificationScale = 1;
                                          m.hasLeadingExtras = true;
                                          m.scrollEdges = trailingOnly();
                                          return m;
                                      },
                                      {-4, 0, 413.6, 60}},
                             // Unpushed extras with an inner occlusion beyond the gap: the mask starts inside the row.
                             RectCase{"occluded",
                                      [] {
                                          OverflowFeatherMask m = bottomRow();
                                          m.hasLeadingExtras = true;
                                          m.leadingInnerOcclusion = 10;
                                          return m;
                                      },
                                      {6, 0, 394, 60}},
                             // Pushed extras move aside with the live expansion.
                             RectCase{"pushed",
                                      [] {
                                          OverflowFeatherMask m = magnified(bottomRow());
                                          m.hasLeadingExtras = true;
                                          m.pushesLeadingExtras = true;
                                          m.lateralLeading = 12;
                                          m.scrollEdges = trailingOnly();
                                          return m;
                                      },
                                      {-16, -28.8, 425.6, 88.8}},
                             // However far the start is pushed, the mask stays a point long.
                             RectCase{"pushedToTheEnd",
                                      [] {
                                          OverflowFeatherMask m = bottomRow();
                                          m.hasLeadingExtras = true;
                                          m.leadingInnerOcclusion = 1000;
                                          return m;
                                      },
                                      {399, 0, 1, 60}},
                             // Vertical docks reach across the other way: a right dock grows to the left.
                             RectCase{"right",
                                      [] {
                                          OverflowFeatherMask m = magnified(bottomRow());
                                          m.dockPosition = DockPosition::right;
                                          m.outwardOverflow = 2;
                                          return m;
                                      },
                                      {-28.8, 0, 432, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OverflowFeatherMaskTest, an_end_fades_only_where_content_continues_and_no_further_than_its_limit) {
    OverflowFeatherMask mask = bottomRow();
    mask.scrollEdges = {false, true, 0, 5, 0, 0};
    std::optional<OverflowFeatherMask::Drawn> drawn = mask.resolve(QSizeF(400, 60));
    ASSERT_TRUE(drawn);
    EXPECT_DOUBLE_EQ(*drawn->mask.leadingFadeDistance, 0);
    EXPECT_DOUBLE_EQ(drawn->mask.leadingFadeOpacity, 0);
    EXPECT_DOUBLE_EQ(*drawn->mask.trailingFadeDistance, 5);
    EXPECT_DOUBLE_EQ(drawn->mask.trailingFadeOpacity, 1);
    // Next to fixed content the fade may run an icon further (F + B).
    mask.hasTrailingExtras = true;
    mask.scrollEdges.trailingRemaining = 100;
    drawn = mask.resolve(QSizeF(400, 60));
    EXPECT_DOUBLE_EQ(*drawn->mask.trailingFadeDistance, 0.2 * 48 + 48);
    // An area under a point in either direction gets no mask at all.
    EXPECT_FALSE(mask.resolve(QSizeF(0.5, 60)));
    EXPECT_FALSE(mask.resolve(QSizeF(400, 0.9)));
}

TEST(OverflowFeatherMaskTest, a_change_of_the_scroll_edges_eases_quickly_and_a_new_ease_session_slowly) {
    EXPECT_EQ(FloatingOverflowMaskView::changeResponse(true, true, 1), 0.15);
    EXPECT_EQ(FloatingOverflowMaskView::changeResponse(false, true, 1), 0.28);
    EXPECT_EQ(FloatingOverflowMaskView::changeResponse(false, true, 2), 0.14);
    EXPECT_FALSE(FloatingOverflowMaskView::changeResponse(false, false, 1));
    EXPECT_FALSE(FloatingOverflowMaskView::changeResponse(true, false, 3.99));
}

TEST(FloatingOverflowMaskViewTest, follows_the_live_expansion_at_once_and_eases_new_scroll_edges) {
    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    DockMagnificationState state;
    DockScrollEdgeStore edges;
    FloatingOverflowMaskView::Fields fields;
    fields.iconSize = 48;
    FloatingOverflowMaskView view(desktop.platform(), fields, &state, &edges);
    int changes = 0;
    view.setOnChange([&] { ++changes; });
    const QSizeF size(400, 60);
    ASSERT_EQ(view.drawn(size)->live, QRectF(0, 0, 400, 60));

    // The magnification widens the row: no animation without a new ease session.
    state.setLeadingExpansion(20);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(view.drawn(size)->live, QRectF(-20, 0, 420, 60));
    EXPECT_EQ(view.drawn(size)->rest, QRectF(0, 0, 400, 60));

    // Content now continues past the trailing end: the fade grows in over a short spring.
    edges.setEdges({false, true, 0, 64, 0, 0});
    EXPECT_TRUE(view.isAnimating());
    ASSERT_TRUE(desktop.advance(50ms));
    const double midway = *view.drawn(size)->mask.trailingFadeDistance;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 9.6);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(view.isAnimating());
    EXPECT_DOUBLE_EQ(*view.drawn(size)->mask.trailingFadeDistance, 9.6);
    EXPECT_GT(changes, 3); // repainted on the way
}

} // namespace
} // namespace quayline
