/*
 * Checks how spacing, menu width and row radius follow from the stored settings, by writing a
 * setting and then reading the metrics again. Widths are compared with each other, not with fixed
 * numbers, because the width of the measured title depends on the font.
 */
#include "kit/PanelSpacingMetrics.h"

#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

namespace K = SettingsKeys;

class PanelSpacingMetricsTest : public testing::Test {
protected:
    test::TemporarySettingsStore m_store;
};

TEST_F(PanelSpacingMetricsTest, defaults_use_native_menus_with_room_for_the_longest_title) {
    const PanelSpacingMetrics metrics = PanelSpacingMetrics::current();
    EXPECT_EQ(metrics.spacing, 8.0);
    EXPECT_TRUE(metrics.isNativeMenu);
    EXPECT_FALSE(metrics.reservesIconColumn);
    ASSERT_TRUE(metrics.menuMaxWidth);
    // Equal to its own ceiling, so the width is a whole number of points.
    EXPECT_EQ(*metrics.menuMaxWidth, std::ceil(*metrics.menuMaxWidth));
    EXPECT_GT(*metrics.menuMaxWidth, 108.0); // 108 points plus the title's width
    EXPECT_EQ(metrics.rowCornerRadius(), 8.0);
}

TEST_F(PanelSpacingMetricsTest, cards_menus_are_twelve_points_wider_with_rounder_rows) {
    // Read before the style is written, since `current()` goes by the style in force when it is
    // called.
    const double native = *PanelSpacingMetrics::current().menuMaxWidth;
    SettingsStore::write(K::rightClickMenuStyle(), RightClickMenuStyle::cards);
    const PanelSpacingMetrics cards = PanelSpacingMetrics::current();
    EXPECT_FALSE(cards.isNativeMenu);
    EXPECT_EQ(*cards.menuMaxWidth, native + 12.0);
    EXPECT_EQ(cards.rowCornerRadius(), 12.0);
}

TEST_F(PanelSpacingMetricsTest, row_corner_radius_never_falls_below_its_floor) {
    SettingsStore::write(K::panelCornerRadius(), 4.0);
    PanelSpacingMetrics native;
    native.spacing = 8;
    EXPECT_EQ(native.rowCornerRadius(), 4.0); // max(4 - 8 - 2, 6) - 4 = 2, floored at 4
    PanelSpacingMetrics cards = native;
    cards.isNativeMenu = false;
    // The same max(4 - 8 - 2, 6) = 6, but card rows do not take off the further 4.
    EXPECT_EQ(cards.rowCornerRadius(), 6.0);
}

TEST_F(PanelSpacingMetricsTest, wider_text_and_spacing_widen_the_menu) {
    EXPECT_GT(PanelSpacingMetrics::measureMenuMaxWidth(true, 1.5, 8),
              PanelSpacingMetrics::measureMenuMaxWidth(true, 1.0, 8));
    EXPECT_EQ(PanelSpacingMetrics::measureMenuMaxWidth(false, 1.0, 10),
              PanelSpacingMetrics::measureMenuMaxWidth(false, 1.0, 8) + 12.0); // 2 × (2 + 4)
}

// A width on one side only makes the metrics unequal; the same width on both makes them equal
// again.
TEST(PanelSpacingMetricsEqualityTest, compares_the_optional_width) {
    PanelSpacingMetrics a;
    PanelSpacingMetrics b = a;
    b.menuMaxWidth = 120;
    EXPECT_NE(a, b);
    a.menuMaxWidth = 120;
    EXPECT_EQ(a, b);
}

} // namespace
} // namespace quayline
