/*
 * Checks how a compact preview row's two text styles and its height follow from the text size
 * setting and the item size. Expected text heights are measured from the current platform's fonts
 * through lineHeight, not written in as numbers. A row is as tall as the larger of its icon and
 * its text, plus a padding that depends on the item size.
 */
#include "settings/store/PreviewCompactItemSize.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>

namespace {

using namespace quayline;
using Style = PreviewCompactTextStyle;
using TextSize = PreviewCompactTextSize;
using ItemSize = PreviewCompactItemSize;

double lineHeight(Style style) {
    const QFontMetricsF metrics(preferredFont(style));
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
}

TEST(PreviewCompactTextStyles, follow_the_text_size_unless_it_is_automatic) {
    EXPECT_EQ(compactTextStyles(TextSize::automatic, ItemSize::large),
              (PreviewCompactTextStyles{Style::headline, Style::callout}));
    EXPECT_EQ(compactTextStyles(TextSize::automatic, ItemSize::xSmall),
              (PreviewCompactTextStyles{Style::caption1, Style::caption2}));
    EXPECT_EQ(compactTextStyles(TextSize::small, ItemSize::xLarge),
              (PreviewCompactTextStyles{Style::callout, Style::caption1}));
    EXPECT_EQ(compactTextStyles(TextSize::extraLarge, ItemSize::xSmall),
              (PreviewCompactTextStyles{Style::title3, Style::body}));
    EXPECT_EQ(compactTextStyles(TextSize::medium, ItemSize::small),
              (PreviewCompactTextStyles{Style::body, Style::caption1}));
}

TEST(PreviewCompactRowHeight, is_the_icon_plus_padding_when_the_icon_is_taller_than_the_text) {
    // Stops the test where the platform's fonts make the text taller than the icon, since the
    // fixed totals below hold only while the icon decides.
    ASSERT_LT(lineHeight(Style::title3) + lineHeight(Style::body) + 1, 64);
    // The padding is 24 for xLarge, giving 64 + 24 = 88, and 10 for xSmall, giving 74.
    EXPECT_EQ(rowHeight(true, TextSize::automatic, ItemSize::xLarge, 64), 88);
    EXPECT_EQ(rowHeight(false, TextSize::automatic, ItemSize::xSmall, 64), 74);
}

TEST(PreviewCompactRowHeight, adds_the_subtitle_line_and_one_point_before_comparing_with_the_icon) {
    const double title = lineHeight(Style::headline);
    const double subtitle = lineHeight(Style::callout);
    EXPECT_EQ(rowHeight(false, TextSize::automatic, ItemSize::large, 0), title + 20);
    EXPECT_EQ(rowHeight(true, TextSize::automatic, ItemSize::large, 0), title + subtitle + 1 + 20);
    // An icon between the two text heights counts only for the row without a subtitle.
    const double icon = title + 0.5;
    EXPECT_EQ(rowHeight(false, TextSize::automatic, ItemSize::large, icon), icon + 20);
    // The same icon has no effect here, because subtitle + 1 exceeds its lead of 0.5 over the
    // title.
    EXPECT_EQ(rowHeight(true, TextSize::automatic, ItemSize::large, icon), title + subtitle + 1 + 20);
}

} // namespace
