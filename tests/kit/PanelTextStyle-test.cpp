/*
 * Checks that a default text style has scale 1 and no colour, and that a missing colour or one
 * differing channel makes styles unequal.
 */
#include "kit/PanelTextStyle.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

TEST(PanelStyleEqualityTest, compares_scale_and_colour) {
    EXPECT_EQ(PanelTextStyle{}, (PanelTextStyle{1.0, std::nullopt}));
    EXPECT_NE((PanelTextStyle{1.0, CodableColor{1, 0, 0}}), PanelTextStyle{});
    EXPECT_NE((PanelTextStyle{1.0, CodableColor{1, 0, 0}}), (PanelTextStyle{1.0, CodableColor{1, 0, 0.5}}));
}

} // namespace
} // namespace quayline
