/*
 * Checks, from a table of slots, which text style replaces a given one as the slot's length
 * changes.
 */
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

struct TextScaleCase {
    const char* name;
    WidgetTextStyle style;
    double length;
    WidgetTextStyle expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TextScaleCase& row, std::ostream* os) {
    *os << row.name;
}

class ScaledWidgetTextStyleTest : public ::testing::TestWithParam<TextScaleCase> {};

TEST_P(ScaledWidgetTextStyleTest, grows_with_the_slot_to_the_nearest_style) {
    EXPECT_EQ(scaledWidgetTextStyle(GetParam().style, GetParam().length), GetParam().expected);
}

using S = WidgetTextStyle;
// Body and large title are unchanged at 42; 63 is one and a half times that length and 84 twice.
// Footnote becomes callout even at 42, so that length does not return every style as it was.
// Shorter slots and NaN leave the style alone, and large title is the upper end.
INSTANTIATE_TEST_SUITE_P(
    Slots, ScaledWidgetTextStyleTest,
    ::testing::Values(TextScaleCase{"CalloutIn63GrowsToTitle2", S::callout, 63, S::title2},
                      TextScaleCase{"BodyIn42StaysBody", S::body, 42, S::body},
                      TextScaleCase{"HeadlineIn84IsLargeTitle", S::headline, 84, S::largeTitle},
                      TextScaleCase{"SmallSlotsNeverShrink", S::caption, 30, S::caption},
                      TextScaleCase{"TieGoesToTheEarlierRow", S::caption2, 63, S::body},
                      TextScaleCase{"FootnoteCountsAs13", S::footnote, 42, S::callout},
                      TextScaleCase{"NotANumberCountsAsFactorOne", S::title3, std::nan(""), S::title3},
                      TextScaleCase{"HugeSlotsStopAtLargeTitle", S::caption2, 4200, S::largeTitle},
                      TextScaleCase{"LargeTitleStaysAt42", S::largeTitle, 42, S::largeTitle}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
